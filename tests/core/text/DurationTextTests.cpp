#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "DormiscopeCore/lines/ReadAge.h"
#include "DormiscopeCore/text/DurationText.h"

using namespace DormiscopeCore;

namespace {

const icu::Locale english("en_US");
const Instant now = Instant::sinceReferenceDate(736000000);

LogReport reportReadAt(Instant readAt) {
    return LogReport{readAt, {}};
}

}  // namespace

TEST(DurationText, RoundsHalfAwayFromZeroAndSwitchesToHoursAtSixty) {
    struct Case {
        double minutes;
        const char* text;
    };
    const Case cases[] = {
        {0, "0m"},           {0.4, "0m"},       {0.49999999999999994, "0m"},
        {0.5, "1m"},         {59.49, "59m"},    {59.5, "1h 00m"},
        {60, "1h 00m"},      {65, "1h 05m"},    {754.6, "12h 35m"},
        {1439.5, "24h 00m"}, {1440, "24h 00m"}, {-0.5, "-1m"},
        {-45, "-45m"},       {-59.4, "-59m"},   {-59.6, "-1h 00m"},
        {-65, "-1h -5m"},    {-90, "-1h -30m"}, {std::numeric_limits<double>::quiet_NaN(), "0m"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DurationText::shortForm(c.minutes, english), c.text) << c.minutes;
    }
    EXPECT_EQ(DurationText::shortForm(65, icu::Locale("de_DE")), "1 h 05 min");
}

TEST(ReadAge, AgeBuckets) {
    struct Case {
        double seconds;
        const char* plain;
        const char* failed;
    };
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
    EXPECT_EQ(ReadAge::text(now - 1e30, now, false, english).substr(0, 5), "Read ");
}

TEST(ReadAge, StatusLineByState) {
    const auto twoHoursOld = reportReadAt(now - 7200);
    const auto fiveMinutesOld = reportReadAt(now - 300);
    struct Case {
        ReportState state;
        const char* text;
    };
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
