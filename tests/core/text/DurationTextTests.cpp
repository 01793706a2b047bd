/*
 * Checks DurationText::shortForm: it rounds minutes to whole minutes, switches to an
 * hours-and-minutes form from sixty on, and lets the locale choose the spelling.
 */
#include <limits>

#include <gtest/gtest.h>

#include "DormiscopeCore/text/DurationText.h"

using namespace DormiscopeCore;

namespace {

const icu::Locale english("en_US");
}  // namespace

TEST(DurationText, RoundsHalfAwayFromZeroAndSwitchesToHoursAtSixty) {
    struct Case {
        double minutes;
        const char* text;
    };
    // Rounding is half away from zero: 0.49999999999999994 stays 0m while 0.5 gives 1m. 59.5
    // rounds to 60, which already shows as 1h 00m. Negatives carry the sign on both parts, so -65
    // gives -1h -5m, and NaN shows as 0m.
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
    // German spaces the unit and writes min for minutes.
    EXPECT_EQ(DurationText::shortForm(65, icu::Locale("de_DE")), "1 h 05 min");
}
