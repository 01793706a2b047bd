#include <string>

#include <gtest/gtest.h>

#include "DormiscopeCore/log/PowerLog.h"
#include "DormiscopeCore/text/Calendar.h"

using namespace DormiscopeCore;

namespace {

/// The instant of a local clock reading with its UTC offset: "2024-03-31 03:00:00 +0200".
Instant at(const std::string& stamp) {
    return Instant::sinceUnixEpoch(*PowerLog::parseTimestamp(stamp));
}

}  // namespace

TEST(Calendar, DaysAndClockTimesAcrossDaylightSaving) {
    const auto berlin = Calendar::gregorian("Europe/Berlin");
    // Berlin skips 02:00-03:00 on 31 March 2024 and repeats 02:00-03:00 on 27 October 2024.
    EXPECT_EQ(berlin.startOfDay(at("2024-03-31 15:00:00 +0200")), at("2024-03-31 00:00:00 +0100"));
    EXPECT_EQ(berlin.settingTime(2, 30, 0, at("2024-03-31 12:00:00 +0200")),
              at("2024-03-31 03:00:00 +0200"));
    EXPECT_EQ(berlin.settingTime(2, 30, 0, at("2024-10-27 12:00:00 +0100")),
              at("2024-10-27 02:30:00 +0200"));
    EXPECT_EQ(berlin.settingTime(22, 0, 0, at("2024-10-27 00:00:00 +0200")),
              at("2024-10-27 22:00:00 +0100"));
    // A day across the change is 23 hours long, yet adding one keeps the clock time.
    EXPECT_EQ(berlin.addingDays(1, at("2024-03-30 00:00:00 +0100")),
              at("2024-03-31 00:00:00 +0100"));
    EXPECT_EQ(berlin.addingDays(-1, at("2024-04-01 00:00:00 +0200")),
              at("2024-03-31 00:00:00 +0100"));

    const auto newYork = Calendar::gregorian("America/New_York");
    EXPECT_EQ(newYork.startOfDay(at("2024-03-10 12:00:00 -0400")), at("2024-03-10 00:00:00 -0500"));
    EXPECT_EQ(newYork.settingTime(7, 0, 0, at("2024-03-10 00:00:00 -0500")),
              at("2024-03-10 07:00:00 -0400"));
}
