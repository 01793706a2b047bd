#pragma once

#include <QColor>
#include <QPalette>

namespace Dormiscope {

/// A colour that does not depend on the appearance: sRGB channels of 0–255 with an opacity, or
/// a colour of the desktop's own palette (which follows the desktop's settings by itself).
struct FixedColor {
    int red = 0;
    int green = 0;
    int blue = 0;
    double opacity = 1;
    /// When set, the colour is this role of the palette it is resolved against.
    bool fromSystem = false;
    QPalette::ColorRole role = QPalette::NoRole;

    static constexpr FixedColor rgb(int red, int green, int blue, double opacity = 1) {
        return {red, green, blue, opacity, false, QPalette::NoRole};
    }
    static constexpr FixedColor black(double opacity) { return rgb(0, 0, 0, opacity); }
    static constexpr FixedColor clear() { return rgb(0, 0, 0, 0); }
    static constexpr FixedColor system(QPalette::ColorRole role) {
        return {0, 0, 0, 1, true, role};
    }

    /// The colour as drawn: each channel exactly k / 255; a system colour from `system`.
    QColor resolve(const QPalette& system) const;
};

/// A colour with a light and a dark variant; which one is drawn is decided each time it is
/// resolved, so an appearance change shows at the next repaint.
struct AdaptiveColor {
    FixedColor light;
    FixedColor dark;

    /// The variant for `appearance`, with system colours taken from it.
    QColor resolve(const QPalette& appearance) const;
    /// The variant for the application's current palette.
    QColor resolve() const;
};

/// Every colour the application's views draw with, each with a light and a dark variant.
namespace Palette {

constexpr AdaptiveColor adaptive(FixedColor light, FixedColor dark) {
    return {light, dark};
}
/// Whether `appearance` is dark: its window colour is darker than its window text. A
/// palette that is neither (both equally light) counts as light.
bool isDark(const QPalette& appearance);
/// `dark` for a dark appearance, `light` for every other one.
QColor pick(const QPalette& appearance, const FixedColor& dark, const FixedColor& light);

// The desktop's counterparts of the system colours the light variants use.
inline constexpr FixedColor label = FixedColor::system(QPalette::WindowText);
inline constexpr FixedColor secondaryLabel = FixedColor::system(QPalette::PlaceholderText);
inline constexpr FixedColor windowBackground = FixedColor::system(QPalette::Window);
inline constexpr FixedColor controlBackground = FixedColor::system(QPalette::Base);
inline constexpr FixedColor separator = FixedColor::system(QPalette::Mid);
inline constexpr FixedColor quaternaryFill = FixedColor::system(QPalette::AlternateBase);

using F = FixedColor;
inline constexpr AdaptiveColor asleepFill = adaptive(F::rgb(76, 74, 200), F::rgb(143, 140, 255));
inline constexpr AdaptiveColor darkWakeFill = adaptive(F::rgb(242, 154, 31), F::rgb(255, 181, 71));
inline constexpr AdaptiveColor awakeFill = adaptive(F::rgb(199, 199, 204), F::rgb(43, 48, 86));
inline constexpr AdaptiveColor noDataFill = adaptive(F::rgb(255, 255, 255), F::rgb(17, 20, 42));
inline constexpr AdaptiveColor stripStroke = adaptive(F::black(0.12), F::rgb(140, 150, 255, 0.3));
inline constexpr AdaptiveColor nightFill =
    adaptive(F::rgb(76, 74, 200, 0.08), F::rgb(143, 140, 255, 0.22));
inline constexpr AdaptiveColor strongLaneFill =
    adaptive(F::rgb(60, 60, 67, 0.75), F::rgb(221, 225, 255, 0.88));
inline constexpr AdaptiveColor darkWakeShadeFill =
    adaptive(F::rgb(242, 154, 31, 0.16), F::rgb(255, 181, 71, 0.15));
inline constexpr AdaptiveColor laneFill = adaptive(F::rgb(142, 142, 147), F::rgb(61, 67, 112));
inline constexpr AdaptiveColor chipText = adaptive(F::rgb(138, 75, 0), F::rgb(255, 196, 107));
inline constexpr AdaptiveColor chipFill =
    adaptive(F::rgb(255, 241, 220), F::rgb(255, 181, 71, 0.16));
inline constexpr AdaptiveColor warningFill =
    adaptive(F::rgb(255, 244, 229), F::rgb(255, 181, 71, 0.12));
inline constexpr AdaptiveColor warningSymbol = adaptive(F::rgb(178, 94, 0), F::rgb(255, 196, 107));
inline constexpr AdaptiveColor warningTitleText =
    adaptive(F::rgb(107, 58, 0), F::rgb(255, 196, 107));
inline constexpr AdaptiveColor warningBodyText =
    adaptive(F::rgb(107, 74, 31), F::rgb(217, 199, 166));
inline constexpr AdaptiveColor calmFill = adaptive(F::rgb(232, 245, 236), F::rgb(31, 61, 42));
inline constexpr AdaptiveColor calmSymbol = adaptive(F::rgb(30, 122, 60), F::rgb(95, 209, 138));
inline constexpr AdaptiveColor noteFill =
    adaptive(F::rgb(238, 240, 248), F::rgb(143, 140, 255, 0.2));
inline constexpr AdaptiveColor noteSymbol = adaptive(secondaryLabel, F::rgb(181, 179, 255));
inline constexpr AdaptiveColor highlightFill = adaptive(F::rgb(10, 100, 214), F::rgb(10, 132, 255));
inline constexpr AdaptiveColor linkText = adaptive(F::rgb(10, 100, 214), F::rgb(143, 180, 255));
inline constexpr AdaptiveColor primaryText = adaptive(label, F::rgb(238, 240, 255));
inline constexpr AdaptiveColor secondaryText = adaptive(secondaryLabel, F::rgb(154, 160, 195));
inline constexpr AdaptiveColor windowFill = adaptive(windowBackground, F::rgb(14, 17, 32));
inline constexpr AdaptiveColor toolbarFill = adaptive(F::rgb(236, 236, 238), F::rgb(20, 24, 50));
inline constexpr AdaptiveColor cardFill = adaptive(controlBackground, F::rgb(22, 26, 48));
inline constexpr AdaptiveColor cardStroke = adaptive(separator, F::rgb(140, 150, 255, 0.12));
inline constexpr AdaptiveColor laneTrackFill = adaptive(quaternaryFill, F::rgb(17, 20, 42));
inline constexpr AdaptiveColor tileFill = adaptive(F::black(0.07), F::rgb(31, 36, 68));
inline constexpr AdaptiveColor dividerFill = adaptive(F::black(0.08), F::rgb(140, 150, 255, 0.12));
inline constexpr AdaptiveColor menuFill = adaptive(F::clear(), F::rgb(23, 27, 51));
}  // namespace Palette

}  // namespace Dormiscope
