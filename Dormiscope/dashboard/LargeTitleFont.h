#pragma once

#include <QFont>

namespace Dormiscope {

/// The dashboard's large title: 26 pixels, bold, letters drawn half a pixel closer.
QFont largeTitleFont();

}  // namespace Dormiscope
