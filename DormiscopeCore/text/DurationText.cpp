#include "DormiscopeCore/text/DurationText.h"

#include "DormiscopeCore/text/LocalizedStringResource.h"
#include "DormiscopeCore/text/Rounding.h"

namespace DormiscopeCore::DurationText {

std::string shortForm(double minutes, const icu::Locale& locale) {
    const std::int64_t m = roundedInteger(minutes);
    if (m >= 60 || m <= -60) {
        // Both parts carry the sign of m: -65 minutes read "-1h -5m".
        const std::int64_t hours = m / 60;
        return localized("%lldh %02lldm", locale, {hours, m - 60 * hours});
    }
    return localized("%lldm", locale, {m});
}

}  // namespace DormiscopeCore::DurationText
