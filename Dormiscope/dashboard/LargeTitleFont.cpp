/*
 * Returns the app font at 26 pixels, bold, with letter spacing tightened by half a pixel.
 */
#include "Dormiscope/dashboard/LargeTitleFont.h"

#include "Dormiscope/views/Fonts.h"

namespace Dormiscope {

QFont largeTitleFont() {
    QFont font = appFont(26, QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, -0.5);
    return font;
}

}  // namespace Dormiscope
