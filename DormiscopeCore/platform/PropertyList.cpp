#include "DormiscopeCore/platform/PropertyList.h"

#include <cmath>

namespace DormiscopeCore {

std::optional<std::int64_t> PropertyList::exactInteger() const {
    if (const auto* integer = std::get_if<std::int64_t>(&value_)) return *integer;
    if (const auto* real = std::get_if<double>(&value_)) {
        // 2^63 is exactly representable as a double and is the first value above the range;
        // -2^63 is the range's lowest value. NaN fails both comparisons.
        constexpr double limit = 9223372036854775808.0;
        if (*real >= -limit && *real < limit && std::trunc(*real) == *real) {
            return static_cast<std::int64_t>(*real);
        }
    }
    return std::nullopt;
}

}  // namespace DormiscopeCore
