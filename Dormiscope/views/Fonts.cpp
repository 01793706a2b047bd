/*
 * Copies the application font, keeping its family, and sets a pixel size and a weight on the copy.
 */
#include "Dormiscope/views/Fonts.h"

#include <QGuiApplication>

namespace Dormiscope {

QFont appFont(int size, QFont::Weight weight) {
    QFont font = QGuiApplication::font();
    font.setPixelSize(size);
    font.setWeight(weight);
    return font;
}

}  // namespace Dormiscope
