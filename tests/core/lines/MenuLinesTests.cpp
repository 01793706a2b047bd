/*
 * Checks that MenuLines builds the menu's texts from a live status and a report state. The icon,
 * the right-now block and the sleep-set-to-Never warning follow the live status alone, while the
 * status line, the failure reason and the day block follow the report state. Most checks compare
 * the result with the RightNow, NeverWarning, DayStrip and Totals built directly from the same
 * inputs, so they pin what MenuLines passes through rather than re-testing those types. Totals is
 * then tested on its own for rounding, missing time and German units.
 */
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DormiscopeCore/lines/MenuLines.h"
#include "DormiscopeCore/lines/StatusReason.h"

using namespace DormiscopeCore;

namespace {

using S = PowerState;

// Every tick label expected below is a Berlin wall-clock time, so those expectations depend on
// this zone as well as on the offset in readAt.
const auto berlin = Calendar::gregorian("Europe/Berlin");
const icu::Locale american("en_US");
const icu::Locale german("de_DE");

/// The instant of a local clock reading with its UTC offset: "2024-05-02 08:00:00 +0200".
Instant at(const std::string& stamp) {
    // The parsed value is dereferenced unchecked, so each stamp must be in the form the log parser
    // accepts.
    return Instant::sinceUnixEpoch(*PowerLog::parseTimestamp(stamp));
}

// 08:00 at +0200 is 08:00 Berlin time in May, which is why the first tick of the newest window
// reads 8:00 AM.
const Instant readAt = at("2024-05-02 08:00:00 +0200");
// Building MenuLines at this instant makes every report read at readAt five minutes old, giving
// "Read 5 min ago".
const Instant fiveMinutesLater = readAt + 300;

/// A window ending `daysBack` days before the read, asleep for `asleep` minutes of it and awake
/// for the rest.
NightSummary day(int daysBack, double asleep) {
    // With daysBack 0 the window ends exactly at readAt, and with daysBack 1 it ends 86400 s
    // earlier.
    const Instant end = readAt - daysBack * 86400.0;
    NightSummary day;
    day.window = {end - 86400, 86400};
    // The three states add up to 1440 minutes, leaving no time outside the log: asleep 600 gives
    // awake 840.
    day.minutes = {{S::asleep, asleep}, {S::darkWake, 0}, {S::awake, 1440 - asleep}};
    // Awake comes first, then asleep up to the end; with asleep 600 they meet 36000 s before the
    // end.
    day.stretches = {{S::awake, end - 86400, end - asleep * 60, std::nullopt},
                     {S::asleep, end - asleep * 60, end, std::nullopt}};
    return day;
}

/// Ten hours asleep in the newest window, two in the one before.
const LogReport twoDays{readAt, {day(0, 600), day(1, 120)}};
// A read with no windows still has a read time for the status line, but gives no day block.
const LogReport noDays{readAt, {}};

// Holders left as nullopt means the assertions could not be read; an empty vector means they were
// read and nothing holds.
LiveStatus live(std::optional<std::vector<LiveHolder>> holders,
                std::optional<bool> sleepIsNever = std::nullopt) {
    LiveStatus live;
    live.holders = std::move(holders);
    live.sleepIsNever = sleepIsNever;
    return live;
}

// One hold whose only source equals the identity.
const LiveHolder backupd{"backupd", 1, {"backupd"}};

// The expected American labels put a narrow no-break space (U+202F) between the clock and AM or
// PM.
std::string am(const std::string& clock) {
    return clock + "\u202FAM";
}
std::string pm(const std::string& clock) {
    return clock + "\u202FPM";
}

}  // namespace

// Each case varies only the holders and sleepIsNever; besides the literal icon and style, the
// block and the warning must equal what RightNow and NeverWarning build from the same live status.
TEST(MenuLines, IconRightNowAndWarningFollowTheLiveStatus) {
    struct Case {
        const char* title;
        LiveStatus live;
        std::string icon;
        RightNow::Style style;
        bool warns;
    };
    // Only a non-empty holder list changes the icon, and only sleepIsNever set to true brings a
    // warning, whatever the holders.
    const Case cases[] = {
        {"assertions unreadable", live(std::nullopt), "moon.zzz", RightNow::Style::unknown, false},
        {"no holder", live(std::vector<LiveHolder>{}), "moon.zzz", RightNow::Style::calm, false},
        {"one holder", live(std::vector{backupd}), "cup.and.heat.waves", RightNow::Style::keptAwake,
         false},
        {"sleep set to Never", live(std::vector<LiveHolder>{}, true), "moon.zzz",
         RightNow::Style::calm, true},
        {"sleep not set to Never", live(std::vector<LiveHolder>{}, false), "moon.zzz",
         RightNow::Style::calm, false},
    };
    for (const auto& c : cases) {
        // The report side stays at noReport so that only the live status varies.
        const MenuLines lines(c.live, ReportState::noReport(), readAt, berlin, american);
        EXPECT_EQ(lines.icon, c.icon) << c.title;
        EXPECT_EQ(lines.rightNow.style, c.style) << c.title;
        EXPECT_EQ(lines.rightNow, RightNow(c.live, american)) << c.title;
        EXPECT_EQ(lines.warning.has_value(), c.warns) << c.title;
        EXPECT_EQ(lines.warning, NeverWarning::make(c.live, american)) << c.title;
    }
}

// Every report state is checked against a report five minutes old; the day block appears whenever
// a report with at least one window is at hand, even while a new read runs or after one fails.
TEST(MenuLines, StatusAndDayFollowTheReportShown) {
    struct Case {
        const char* title;
        ReportState report;
        std::string status;
        bool hasDay;
    };
    // A failure that still has an earlier report joins the failure text and the read age with a
    // middle dot, while a running read with an earlier report shows only the age.
    const Case cases[] = {
        {"nothing read yet", ReportState::noReport(), "No report yet", false},
        {"first read running", ReportState::reading(std::nullopt), "Reading the power log\u2026",
         false},
        {"first read failed", ReportState::failed(std::nullopt), "Could not read the power log",
         false},
        {"report without windows", ReportState::loaded(noDays), "Read 5 min ago", false},
        {"report loaded", ReportState::loaded(twoDays), "Read 5 min ago", true},
        {"reading with a previous report", ReportState::reading(twoDays), "Read 5 min ago", true},
        {"failed with a previous report", ReportState::failed(twoDays),
         "Could not read the power log \u00B7 read 5 min ago", true},
    };
    for (const auto& c : cases) {
        const MenuLines lines(live(std::nullopt), c.report, fiveMinutesLater, berlin, american);
        EXPECT_EQ(lines.status, c.status) << c.title;
        ASSERT_EQ(lines.day.has_value(), c.hasDay) << c.title;
        // Always the newest window, whatever the state.
        if (lines.day) {
            // The newest window's 600 minutes give "10h 00m"; the older window's 120 would give
            // "2h 00m", so this tells which window was used.
            EXPECT_EQ(lines.day->totals.asleep, "10h 00m") << c.title;
        }
    }
}

// Why the read failed stands beside the status only while the status says it failed. It is outside
// text: shown safe, without the spaces and line ends around it, and cut where it runs long.
TEST(MenuLines, TheReasonOfAFailedReadOnlyWhileItHasFailed) {
    const std::string journal = "No journal found in /var/log/journal";
    // Exactly maxCharacters one-byte characters, which must be shown whole.
    const std::string longest(StatusReason::maxCharacters, 'a');
    std::string tooLong;
    // One character over the limit, each character two bytes in UTF-8.
    for (std::size_t i = 0; i <= StatusReason::maxCharacters; ++i) tooLong += "\u00E9";
    // The limit counts characters, not bytes: with a limit of 3 the shown text would be "ééé…",
    // six bytes and then the ellipsis.
    const std::string cut = tooLong.substr(0, 2 * StatusReason::maxCharacters) + "\u2026";
    struct Case {
        const char* title;
        ReportState report;
        std::string reason;
        std::optional<std::string> shown;
    };
    // A reason shows only in failed states; an empty or whitespace-only reason gives none,
    // surrounding whitespace is trimmed, and the escape byte, the override and the inner line feed
    // each become U+FFFD while the printable rest stays.
    const Case cases[] = {
        {"first read failed", ReportState::failed(std::nullopt), journal, journal},
        {"failed with a previous report", ReportState::failed(twoDays), journal, journal},
        {"failed without a reason", ReportState::failed(std::nullopt), "", std::nullopt},
        {"only spaces and line ends", ReportState::failed(std::nullopt), " \n\t", std::nullopt},
        {"next read running", ReportState::reading(std::nullopt), journal, std::nullopt},
        {"running with a previous report", ReportState::reading(twoDays), journal, std::nullopt},
        {"report loaded", ReportState::loaded(twoDays), journal, std::nullopt},
        {"nothing read yet", ReportState::noReport(), journal, std::nullopt},
        {"line ends around it", ReportState::failed(std::nullopt), "\n " + journal + "\r\n",
         journal},
        {"characters that disguise it", ReportState::failed(std::nullopt),
         "Cannot\x1B[2J read\u202E the\njournal", "Cannot\uFFFD[2J read\uFFFD the\uFFFDjournal"},
        {"as long as is shown", ReportState::failed(std::nullopt), longest, longest},
        {"one character longer, each of two bytes", ReportState::failed(std::nullopt), tooLong,
         cut},
    };
    for (const auto& c : cases) {
        // The reason is the optional sixth argument.
        const MenuLines lines(live(std::nullopt), c.report, fiveMinutesLater, berlin, american,
                              c.reason);
        EXPECT_EQ(lines.statusReason, c.shown) << c.title;
    }
}

TEST(MenuLines, DayBlockOfTheNewestWindow) {
    const MenuLines lines(live(std::nullopt), ReportState::loaded(twoDays), fiveMinutesLater,
                          berlin, american);
    ASSERT_TRUE(lines.day);
    const auto& newest = twoDays.days.front();
    EXPECT_EQ(lines.day->strip, DayStrip(newest, berlin));
    EXPECT_EQ(lines.day->totals, Totals(newest, american));
    // The newest window has no dark-wake minutes, which gives this plain sentence with no strong
    // run.
    EXPECT_EQ(lines.day->sentence, StyledText::plain("Slept, with no dark wake."));

    // Ticks sit at fractions of the 24-hour window from 08:00 the day before to readAt, so each
    // quarter is six hours: 8 AM, 2 PM, 8 PM, 2 AM. The last tick, at fraction 1, is "now" and is
    // the only one flagged.
    const std::vector<DayStrip::Tick> ticks = {
        {0, am("8:00"), false},    {0.25, pm("2:00"), false}, {0.5, pm("8:00"), false},
        {0.75, am("2:00"), false}, {1, "now", true},
    };
    EXPECT_EQ(lines.day->ticks, ticks);

    // German labels use a 24-hour clock and "jetzt" for the tick at the read.
    const MenuLines germanLines(live(std::nullopt), ReportState::loaded(twoDays), fiveMinutesLater,
                                berlin, german);
    ASSERT_TRUE(germanLines.day);
    EXPECT_EQ(germanLines.day->ticks.front().label, "08:00");
    EXPECT_EQ(germanLines.day->ticks.back().label, "jetzt");
}

// Each state's minutes are rounded to whole minutes and written as hours and two-digit minutes, or
// as minutes alone under an hour; a state missing from the table shows "0m", and the line for time
// outside the log appears only when that time rounds to at least one minute.
TEST(Totals, DurationOfEachStateAndTheTimeNotInTheLog) {
    struct Case {
        const char* title;
        std::map<PowerState, double> minutes;
        double unknownMinutes;
        std::string asleep;
        std::string darkWake;
        std::string awake;
        std::optional<std::string> notInLog;
    };
    const double notANumber = std::numeric_limits<double>::quiet_NaN();
    // 44.5 rounds up to "45m", 790.5 to 791 = "13h 11m", and 1439.51 to 1440 = "24h 00m"; 0.49
    // unknown minutes rounds to 0 and shows nothing, while 0.5 rounds to 1 and shows "1m". A NaN
    // unknown time shows no line.
    const Case cases[] = {
        {"all states",
         {{S::asleep, 605}, {S::darkWake, 44.5}, {S::awake, 790.5}},
         0,
         "10h 05m",
         "45m",
         "13h 11m",
         std::nullopt},
        {"a state missing from the table",
         {{S::asleep, 600}, {S::awake, 840}},
         0,
         "10h 00m",
         "0m",
         "14h 00m",
         std::nullopt},
        {"no states", {}, 1440, "0m", "0m", "0m", "Not in the log: 24h 00m"},
        {"0.49 minutes missing", {{S::awake, 1439.51}}, 0.49, "0m", "0m", "24h 00m", std::nullopt},
        {"0.5 minutes missing",
         {{S::awake, 1439.5}},
         0.5,
         "0m",
         "0m",
         "24h 00m",
         "Not in the log: 1m"},
        {"90 minutes missing",
         {{S::awake, 1350}},
         90,
         "0m",
         "0m",
         "22h 30m",
         "Not in the log: 1h 30m"},
        {"missing time not a number",
         {{S::awake, 1440}},
         notANumber,
         "0m",
         "0m",
         "24h 00m",
         std::nullopt},
    };
    for (const auto& c : cases) {
        NightSummary day;
        // Window and stretches stay at their defaults; the expectations depend only on these two
        // fields.
        day.minutes = c.minutes;
        day.unknownMinutes = c.unknownMinutes;
        const Totals totals(day, american);
        EXPECT_EQ(totals.asleep, c.asleep) << c.title;
        EXPECT_EQ(totals.darkWake, c.darkWake) << c.title;
        EXPECT_EQ(totals.awake, c.awake) << c.title;
        EXPECT_EQ(totals.notInLog, c.notInLog) << c.title;
    }
}

// The dark-wake text uses the 30 minutes of the minutes table, not the 90 in darkWakeMinutes.
TEST(Totals, DarkWakeComesFromTheMinutesTable) {
    NightSummary day;
    day.minutes = {{S::darkWake, 30}};
    day.darkWakeMinutes = 90;
    EXPECT_EQ(Totals(day, american).darkWake, "30m");
}

// German puts spaces before the units, writes "min", and labels the missing time "Nicht im
// Protokoll".
TEST(Totals, German) {
    NightSummary day;
    day.minutes = {{S::asleep, 605}};
    day.unknownMinutes = 90;
    const Totals totals(day, german);
    EXPECT_EQ(totals.asleep, "10 h 05 min");
    EXPECT_EQ(totals.notInLog, "Nicht im Protokoll: 1 h 30 min");
}
