#pragma once

#include <QFont>

namespace Dormiscope {

/// The application font `size` device-independent pixels tall (the layouts' points) at `weight`.
QFont appFont(int size, QFont::Weight weight = QFont::Normal);

}  // namespace Dormiscope
