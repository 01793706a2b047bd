#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace DormiscopeCore {

/// Rounds to the nearest whole number with halves away from zero: 0.5 gives 1, -0.5 gives -1,
/// 12.5 gives 13. Adding the largest double below one half, rather than one half itself, keeps
/// 0.49999999999999994 from rounding up.
inline double roundHalfAwayFromZero(double value) {
    return std::trunc(value + std::copysign(0.49999999999999994, value));
}

/// `roundHalfAwayFromZero` as a 64-bit integer; values beyond its range are clamped to it and a
/// value that is not a number gives 0, so that no input can stop the program.
inline std::int64_t roundedInteger(double value) {
    const double rounded = roundHalfAwayFromZero(value);
    if (std::isnan(rounded)) return 0;
    // 2^63 is the first double above the range.
    if (rounded >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
    if (rounded < -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(rounded);
}

}  // namespace DormiscopeCore
