#include <string>

#include <gtest/gtest.h>

#include "DormiscopeCore/log/PowerLog.h"
#include "DormiscopeCore/text/Calendar.h"
#include "DormiscopeCore/text/DateText.h"

using namespace DormiscopeCore;

namespace {

/// The instant of a local clock reading with its UTC offset: "2024-05-01 22:05:00 +0200".
Instant at(const std::string& stamp) {
    return Instant::sinceUnixEpoch(*PowerLog::parseTimestamp(stamp));
}

}  // namespace

TEST(DateText, ClockTimesInTheLocalesOwnLayout) {
    const auto berlin = Calendar::gregorian("Europe/Berlin");
    const auto evening = at("2024-05-01 22:05:00 +0200");
    struct Case {
        const char* locale;
        const char* clock;
        const char* dayAndClock;
    };
    const Case cases[] = {
        // ICU puts a narrow no-break space before the am/pm marker.
        {"en_US", "10:05\u202FPM", "Wed, May 1, 10:05\u202FPM"},
        {"en_GB", "22:05", "Wed, 1 May, 22:05"},
        {"de_DE", "22:05", "Mi., 1. Mai, 22:05"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DateText::clock(evening, berlin, icu::Locale(c.locale)), c.clock) << c.locale;
        EXPECT_EQ(DateText::dayAndClock(evening, berlin, icu::Locale(c.locale)), c.dayAndClock)
            << c.locale;
    }
    // The calendar's time zone decides the clock.
    EXPECT_EQ(
        DateText::clock(evening, Calendar::gregorian("America/New_York"), icu::Locale("en_US")),
        "4:05\u202FPM");
}
