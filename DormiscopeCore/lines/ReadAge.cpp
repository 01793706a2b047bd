/*
 * Turns the report state into the status line. With no report shown, the text is fixed for each
 * case. Otherwise it gives the shown report's age in whole minutes, hours or days. A failed read
 * adds the failure prefix to that age, while a running read shows the age alone.
 */
#include "DormiscopeCore/lines/ReadAge.h"

#include <algorithm>

#include "DormiscopeCore/text/LocalizedStringResource.h"

namespace DormiscopeCore::ReadAge {

std::string text(const ReportState& state, Instant now, const icu::Locale& locale) {
    const LogReport* report = state.shown();
    switch (state.kind()) {
        case ReportState::Case::noReport:
            return localized("No report yet", locale);
        case ReportState::Case::reading:
            if (!report) return localized("Reading the power log\u2026", locale);
            // A running read with an earlier report on screen keeps showing that report's age,
            // without any prefix.
            return text(report->readAt, now, false, locale);
        case ReportState::Case::failed:
            if (!report) return localized("Could not read the power log", locale);
            return text(report->readAt, now, true, locale);
        case ReportState::Case::loaded:
            break;
    }
    return text(report->readAt, now, false, locale);
}

std::string text(Instant readAt, Instant now, bool failed, const icu::Locale& locale) {
    double seconds = now - readAt;
    // Negative (read in the future) and not-a-number ages both count as no age at all.
    if (!(seconds >= 0)) seconds = 0;
    // Ages too large for whole minutes in 64 bits are shown as the largest.
    const double minutes = std::min(seconds / 60, 9.2e18);
    // The cast truncates: 119 seconds is 1.98 minutes, which becomes 1 and reads "Read 1 min ago".
    const auto age = static_cast<std::int64_t>(minutes);
    if (age < 1) {
        return localized(
            failed ? "Could not read the power log \u00B7 read just now" : "Read just now", locale);
    }
    if (age < 60) {
        return localized(
            failed ? "Could not read the power log \u00B7 read %lld min ago" : "Read %lld min ago",
            locale, {age});
    }
    // Integer division floors. For example, 150 minutes reads "2 h ago", and 3000 minutes reads "2
    // days ago" because 3000 / 1440 = 2.
    if (age < 1440) {
        return localized(
            failed ? "Could not read the power log \u00B7 read %lld h ago" : "Read %lld h ago",
            locale, {age / 60});
    }
    return localized(
        failed ? "Could not read the power log \u00B7 read %lld days ago" : "Read %lld days ago",
        locale, {age / 1440});
}

}  // namespace DormiscopeCore::ReadAge
