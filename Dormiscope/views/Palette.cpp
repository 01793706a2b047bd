/*
 * Turns the declared colours into QColors. An adaptive colour decides between its dark and light
 * variant each time it resolves, from the palette's window and text lightness, and a system colour
 * takes its role from that same palette.
 */
#include "Dormiscope/views/Palette.h"

#include <QGuiApplication>

namespace Dormiscope {

QColor FixedColor::resolve(const QPalette& system) const {
    if (fromSystem) return system.color(role);
    QColor color(red, green, blue);
    // The opacity becomes the alpha channel; 0.12 draws the colour at 12 % coverage.
    color.setAlphaF(static_cast<float>(opacity));
    return color;
}

QColor AdaptiveColor::resolve(const QPalette& appearance) const {
    return Palette::pick(appearance, dark, light);
}

QColor AdaptiveColor::resolve() const {
    return resolve(QGuiApplication::palette());
}

bool Palette::isDark(const QPalette& appearance) {
    // Strictly less: a palette whose window and text are equally light counts as light.
    return appearance.color(QPalette::Window).lightnessF() <
           appearance.color(QPalette::WindowText).lightnessF();
}

QColor Palette::pick(const QPalette& appearance, const FixedColor& dark, const FixedColor& light) {
    return (isDark(appearance) ? dark : light).resolve(appearance);
}

}  // namespace Dormiscope
