#pragma once

#include <QApplication>

namespace Dormiscope {

/// The application object, connected to the display. When Qt can open none (no X11 or Wayland
/// session, a DISPLAY whose server does not answer, or a platform that cannot start), the program
/// ends with status 1 and one line on standard error that says so, in place of Qt's messages about
/// it and an abort. The messages of a start that succeeds reach Qt's message handler once the
/// object is made, in their order. `argc` must outlive the object, as for QApplication itself.
QApplication openDisplay(int& argc, char** argv);

}  // namespace Dormiscope
