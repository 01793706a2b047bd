/*
 * Checks ReadAge's status text: how the time since a read falls into just now, minutes, hours or
 * days, how a failed read adds its prefix, and which text each ReportState gives. Both overloads
 * are compared with literal en_US strings.
 */
#include <limits>

#include <gtest/gtest.h>

#include "DormiscopeCore/lines/ReadAge.h"

using namespace DormiscopeCore;

namespace {

const icu::Locale english("en_US");
// Every read time below is set as a number of seconds before this instant.
const Instant now = Instant::sinceReferenceDate(736000000);

LogReport reportReadAt(Instant readAt) {
    return LogReport{readAt, {}};
}

}  // namespace

TEST(ReadAge, AgeBuckets) {
    struct Case {
        double seconds;
        const char* plain;
        const char* failed;
    };
    // Ages are floored inside each unit: under 60 s is "just now", 3599 s is 59 min, 86399 s is 23
    // h, and 47 h 59 min is still 1 day. A negative age, a read after now, and NaN both fall back
    // to "just now".
    const Case cases[] = {
        {59, "Read just now", "Could not read the power log \u00B7 read just now"},
        {60, "Read 1 min ago", "Could not read the power log \u00B7 read 1 min ago"},
        {3599, "Read 59 min ago", "Could not read the power log \u00B7 read 59 min ago"},
        {3600, "Read 1 h ago", "Could not read the power log \u00B7 read 1 h ago"},
        {86399, "Read 23 h ago", "Could not read the power log \u00B7 read 23 h ago"},
        {86400, "Read 1 days ago", "Could not read the power log \u00B7 read 1 days ago"},
        {47 * 3600 + 59 * 60, "Read 1 days ago",
         "Could not read the power log \u00B7 read 1 days ago"},
        {48 * 3600, "Read 2 days ago", "Could not read the power log \u00B7 read 2 days ago"},
        {-600, "Read just now", "Could not read the power log \u00B7 read just now"},
        {std::numeric_limits<double>::quiet_NaN(), "Read just now",
         "Could not read the power log \u00B7 read just now"},
    };
    for (const auto& c : cases) {
        const auto readAt = now - c.seconds;
        EXPECT_EQ(ReadAge::text(readAt, now, false, english), c.plain) << c.seconds;
        EXPECT_EQ(ReadAge::text(readAt, now, true, english), c.failed) << c.seconds;
    }
    // An age of 1e30 seconds, far past the range of a 64-bit integer, must still give a text that
    // begins "Read ".
    EXPECT_EQ(ReadAge::text(now - 1e30, now, false, english).substr(0, 5), "Read ");
}

TEST(ReadAge, StatusLineByState) {
    const auto twoHoursOld = reportReadAt(now - 7200);
    const auto fiveMinutesOld = reportReadAt(now - 300);
    struct Case {
        ReportState state;
        const char* text;
    };
    // States without a report give fixed texts; reading with an earlier report shows only its age,
    // and failing with one joins both.
    const Case cases[] = {
        {ReportState::noReport(), "No report yet"},
        {ReportState::reading(std::nullopt), "Reading the power log\u2026"},
        {ReportState::failed(std::nullopt), "Could not read the power log"},
        {ReportState::loaded(fiveMinutesOld), "Read 5 min ago"},
        {ReportState::reading(twoHoursOld), "Read 2 h ago"},
        {ReportState::failed(fiveMinutesOld), "Could not read the power log \u00B7 read 5 min ago"},
    };
    for (const auto& c : cases) EXPECT_EQ(ReadAge::text(c.state, now, english), c.text);
}
