/*
 * Checks DashboardLines, which turns a LiveStatus and a ReportState into the dashboard's text for
 * one chosen 24-hour window. The helpers build NightSummary windows that end whole days before a
 * fixed read time in Berlin and fill them with stretches at given hours. Each test builds a
 * DashboardLines and compares it with literal text in American, British or German English, or with
 * DayStrip, DayStory and Coverage built straight from the same summary. The fields checked are the
 * picker label and navigation, status and failure reason, the day's parts and the ordered checks.
 * The static helpers powerNapWakes, legend and clockTime get their own tests.
 */
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DormiscopeCore/lines/DashboardLines.h"

using namespace DormiscopeCore;

namespace DormiscopeCore {

// Lets gtest print a Kind by name in failure messages. The array is indexed by the enum's integer
// value, so its names must stay in the enum's declaration order.
void PrintTo(DashboardLines::Check::Kind kind, std::ostream* out) {
    constexpr const char* names[] = {"never", "hot", "powerNap", "none"};
    *out << names[static_cast<int>(kind)];
}

}  // namespace DormiscopeCore

namespace {

using S = PowerState;
using Kind = DashboardLines::Check::Kind;

// New York is used where a daylight saving change falls inside a window.
const auto berlin = Calendar::gregorian("Europe/Berlin");
const auto newYork = Calendar::gregorian("America/New_York");
const icu::Locale american("en_US");
const icu::Locale british("en_GB");
const icu::Locale german("de_DE");

/// The instant of a local clock reading with its UTC offset: "2024-05-02 08:00:00 +0200".
Instant at(const std::string& stamp) {
    // The optional is dereferenced unchecked, so every stamp passed here must parse.
    return Instant::sinceUnixEpoch(*PowerLog::parseTimestamp(stamp));
}

// The expected American times carry a narrow no-break space (U+202F) before AM or PM, not a plain
// space.
std::string am(const std::string& clock) {
    return clock + "\u202FAM";
}
std::string pm(const std::string& clock) {
    return clock + "\u202FPM";
}

/// Thursday, 8 in the morning in Berlin.
const Instant readAt = at("2024-05-02 08:00:00 +0200");

/// The window that ends `daysBack` days before `end`, awake throughout but for `stretches`,
/// which lie within it; `unknownMinutes` at its start are not in the log.
NightSummary window(int daysBack, std::vector<Stretch> stretches = {}, double unknownMinutes = 0,
                    Instant end = readAt) {
    // Example: window(1) ends at Wednesday 08:00 Berlin, one day before readAt, and starts Tuesday
    // 08:00. Its minutes stay all awake whatever stretches are added later.
    NightSummary day;
    const Instant windowEnd = end - daysBack * 86400.0;
    day.window = {windowEnd - 86400, 86400};
    day.unknownMinutes = unknownMinutes;
    day.minutes = {{S::asleep, 0}, {S::darkWake, 0}, {S::awake, 1440 - unknownMinutes}};
    // A wholly unknown window gets no awake stretch. Otherwise the awake stretch begins after the
    // unknown part, so 20 unknown minutes start it 1200 seconds into the window.
    if (unknownMinutes < 1440) {
        day.stretches.push_back(
            {S::awake, day.window.start + unknownMinutes * 60, windowEnd, std::nullopt});
    }
    // Added stretches are appended after the awake stretch and overlap it; nothing is split or
    // merged.
    for (auto& stretch : stretches) day.stretches.push_back(std::move(stretch));
    return day;
}

/// A stretch `fromHour` to `toHour` hours into the window that ends `daysBack` days before the
/// read.
Stretch stretch(int daysBack, S state, double fromHour, double toHour,
                std::optional<std::string> reason) {
    // This start equals the start of window(daysBack). Example: stretch(0, darkWake, 3, 3.5, …)
    // runs Wednesday 11:00 to 11:30 in Berlin.
    const Instant start = readAt - (daysBack + 1) * 86400.0;
    return {state, start + fromHour * 3600, start + toHour * 3600, std::move(reason)};
}

// thermal feeds the hot check. sleepService contains the word "RTC/SleepService", which
// powerNapWakes counts.
const std::string thermal = "Dark Wake Thermal Emergency";
const std::string sleepService = "DarkWake from Deep Idle [CDNP] : due to RTC/SleepService";

NightSummary quiet(int daysBack) {
    return window(daysBack);
}
// One half-hour dark wake at hour 3, counted as a Power Nap wake.
NightSummary napping(int daysBack) {
    return window(daysBack, {stretch(daysBack, S::darkWake, 3, 3.5, sleepService)});
}
// Two thermal sleeps and one Power Nap wake, which give the "2 times" and "1 dark wakes" in
// CheckTexts.
NightSummary hotAndNapping(int daysBack) {
    return window(daysBack, {stretch(daysBack, S::asleep, 1, 2, thermal),
                             stretch(daysBack, S::darkWake, 3, 3.5, sleepService),
                             stretch(daysBack, S::asleep, 4, 5, thermal)});
}

LiveStatus live(std::optional<bool> sleepIsNever = std::nullopt,
                std::optional<bool> powerNap = std::nullopt) {
    // Holders are an empty list; the two settings stay unknown unless they are given.
    LiveStatus live;
    live.holders = std::vector<LiveHolder>{};
    live.sleepIsNever = sleepIsNever;
    live.powerNap = powerNap;
    return live;
}

DashboardLines lines(const LiveStatus& live, const ReportState& report, std::int64_t dayIndex = 0,
                     const icu::Locale& locale = american, const Calendar& calendar = berlin) {
    // The read is shown five minutes after readAt, which is where "Read 5 min ago" comes from.
    return DashboardLines(live, report, dayIndex, readAt + 300, calendar, locale);
}

DashboardLines lines(const LiveStatus& live, std::vector<NightSummary> days,
                     std::int64_t dayIndex = 0, const icu::Locale& locale = american) {
    // Every report made here is read at readAt, so window(0) is the newest window.
    return lines(live, ReportState::loaded({readAt, std::move(days)}), dayIndex, locale);
}

std::vector<Kind> kindsOf(const std::vector<DashboardLines::Check>& checks) {
    std::vector<Kind> kinds;
    for (const auto& check : checks) kinds.push_back(check.kind);
    return kinds;
}

// The Never check expected in American English, linking to the energy settings.
DashboardLines::Check neverCheck() {
    return {Kind::never, "Sleep is set to Never",
            "Turn off \"Prevent your Mac from automatically sleeping when the display is off\" "
            "(Battery \u203A Options on a laptop).",
            DashboardLines::Link::energySettings(american)};
}

}  // namespace

// Each report without a window falls back to the same empty day, whatever index is asked for.
TEST(DashboardLines, WithoutAWindow) {
    struct Case {
        const char* title;
        ReportState report;
        std::string status;
    };
    const Case cases[] = {
        {"nothing read yet", ReportState::noReport(), "No report yet"},
        {"first read running", ReportState::reading(std::nullopt), "Reading the power log\u2026"},
        {"first read failed", ReportState::failed(std::nullopt), "Could not read the power log"},
        {"report without windows", ReportState::loaded({readAt, {}}), "Read 5 min ago"},
    };
    for (const auto& c : cases) {
        // Zero, an index past the end and a negative index must all give the same result.
        for (const std::int64_t index : {std::int64_t{0}, std::int64_t{3}, std::int64_t{-1}}) {
            const auto shown = lines(live(false), c.report, index);
            EXPECT_EQ(shown.pickerLabel, "Last 24 hours") << c.title;
            EXPECT_EQ(shown.status, c.status) << c.title;
            EXPECT_FALSE(shown.canGoBack) << c.title;
            EXPECT_FALSE(shown.canGoForward) << c.title;
            EXPECT_FALSE(shown.day) << c.title;
            EXPECT_TRUE(shown.checks.empty()) << c.title;
        }
        // The Never check depends only on the live status, so it appears even without a window.
        EXPECT_EQ(lines(live(true), c.report).checks, std::vector{neverCheck()}) << c.title;
    }
    EXPECT_EQ(lines(live(), ReportState::noReport(), 0, german).pickerLabel, "Letzte 24 Stunden");
}

TEST(DashboardLines, RightNowAndStatus) {
    auto kept = live();
    kept.holders = std::vector<LiveHolder>{{"backupd", 2, {"backupd"}}};
    // A failed read that kept a previous report joins the failure and the report's age in the
    // status, and still shows that report's day.
    const auto report = ReportState::failed(LogReport{readAt, {quiet(0)}});
    const auto shown = lines(kept, report);
    EXPECT_EQ(shown.rightNow, RightNow(kept, american));
    EXPECT_EQ(shown.status, "Could not read the power log \u00B7 read 5 min ago");
    EXPECT_TRUE(shown.day);
}

// The dashboard tells why a read failed as the menu does: only while the status says it failed.
TEST(DashboardLines, TheReasonOfAFailedReadOnlyWhileItHasFailed) {
    const std::string reason = "No journal found in /var/log/journal";
    const LogReport kept{readAt, {quiet(0)}};
    struct Case {
        const char* title;
        ReportState report;
        bool shown;
    };
    const Case cases[] = {
        {"first read failed", ReportState::failed(std::nullopt), true},
        {"failed with a previous report", ReportState::failed(kept), true},
        {"next read running", ReportState::reading(kept), false},
        {"report loaded", ReportState::loaded(kept), false},
    };
    for (const auto& c : cases) {
        // The seventh argument is the failure reason; it appears only in the two failed states.
        const DashboardLines shown(live(), c.report, 0, readAt + 300, berlin, american, reason);
        EXPECT_EQ(shown.statusReason, c.shown ? std::optional(reason) : std::nullopt) << c.title;
    }
    // The escape control character comes back as U+FFFD, and the rest of the reason is kept.
    EXPECT_EQ(DashboardLines(live(), ReportState::failed(kept), 0, readAt + 300, berlin, american,
                             "Cannot\x1B[2J read")
                  .statusReason,
              "Cannot\uFFFD[2J read");
}

TEST(DashboardLines, SelectedWindow) {
    const std::vector<NightSummary> threeDays = {quiet(0), quiet(1), quiet(2)};
    // Index 0 is the newest window and higher indices go back in time. Out-of-range indices are
    // clamped, even at the int64 extremes: index 7 with three windows shows the oldest, and -1
    // shows the newest.
    constexpr auto lowest = std::numeric_limits<std::int64_t>::min();
    constexpr auto highest = std::numeric_limits<std::int64_t>::max();
    struct Case {
        std::int64_t index;
        std::size_t dayCount;
        std::size_t shown;
        bool canGoBack;
        bool canGoForward;
        std::string pickerLabel;
    };
    const Case cases[] = {
        {0, 3, 0, true, false, "Last 24 hours \u00B7 to Thu, May 2, " + am("8:00")},
        {1, 3, 1, true, true, "24 hours to Wed, May 1, " + am("8:00")},
        {2, 3, 2, false, true, "24 hours to Tue, Apr 30, " + am("8:00")},
        {7, 3, 2, false, true, "24 hours to Tue, Apr 30, " + am("8:00")},
        {highest, 3, 2, false, true, "24 hours to Tue, Apr 30, " + am("8:00")},
        {-1, 3, 0, true, false, "Last 24 hours \u00B7 to Thu, May 2, " + am("8:00")},
        {lowest, 3, 0, true, false, "Last 24 hours \u00B7 to Thu, May 2, " + am("8:00")},
        {0, 1, 0, false, false, "Last 24 hours \u00B7 to Thu, May 2, " + am("8:00")},
        {5, 1, 0, false, false, "Last 24 hours \u00B7 to Thu, May 2, " + am("8:00")},
    };
    for (const auto& c : cases) {
        // The first dayCount windows of threeDays, newest first.
        const std::vector<NightSummary> days(threeDays.begin(), threeDays.begin() + c.dayCount);
        const auto shown = lines(live(), days, c.index);
        EXPECT_EQ(shown.pickerLabel, c.pickerLabel) << c.index;
        EXPECT_EQ(shown.canGoBack, c.canGoBack) << c.index;
        EXPECT_EQ(shown.canGoForward, c.canGoForward) << c.index;
        ASSERT_TRUE(shown.day) << c.index;
        EXPECT_EQ(shown.day->strip.window, days[c.shown].window) << c.index;
        // Every window has seven ticks, and only on the newest window is the last tick "now".
        ASSERT_EQ(shown.day->ticks.size(), 7u) << c.index;
        EXPECT_EQ(shown.day->ticks.back().isNow, c.shown == 0) << c.index;
    }

    // German abbreviates the weekday with a period, puts the day before the month and uses a
    // 24-hour clock.
    EXPECT_EQ(lines(live(), threeDays, 0, german).pickerLabel,
              "Letzte 24 Stunden \u00B7 bis Do., 2. Mai, 08:00");
    EXPECT_EQ(lines(live(), threeDays, 1, german).pickerLabel, "24 Stunden bis Mi., 1. Mai, 08:00");
}

TEST(DashboardLines, PickerLabelInTheCalendarsTimeZoneAcrossADaylightSavingChange) {
    // New York moves its clocks forward at 2:00 on Sunday, 10 March 2024; the window before the
    // newest one ends 24 hours earlier, at 7:00 standard time.
    const Instant sundayMorning = at("2024-03-10 08:00:00 -0400");
    // Two windows whose ends are 24 hours apart and straddle the change to daylight time.
    const LogReport report{sundayMorning,
                           {window(0, {}, 0, sundayMorning), window(1, {}, 0, sundayMorning)}};
    const auto state = ReportState::loaded(report);
    EXPECT_EQ(lines(live(), state, 0, american, newYork).pickerLabel,
              "Last 24 hours \u00B7 to Sun, Mar 10, " + am("8:00"));
    EXPECT_EQ(lines(live(), state, 1, american, newYork).pickerLabel,
              "24 hours to Sat, Mar 9, " + am("7:00"));
}

TEST(DashboardLines, DayOfTheSelectedWindow) {
    const std::vector<NightSummary> days = {quiet(0), hotAndNapping(1)};
    // For each index the expected parts are built directly from the same summary. The newest flag
    // given to DayStory and ticks is true only for index 0.
    for (const std::size_t index : {0u, 1u}) {
        const auto& summary = days[index];
        const auto shown = lines(live(), days, static_cast<std::int64_t>(index));
        ASSERT_TRUE(shown.day) << index;
        const DayStrip strip(summary, berlin);
        const DayStory story(summary, index == 0, strip, berlin, american);
        EXPECT_EQ(shown.day->title, story.title) << index;
        EXPECT_EQ(shown.day->breakdown, story.breakdown) << index;
        EXPECT_EQ(shown.day->strip, strip) << index;
        EXPECT_EQ(shown.day->ticks, strip.ticks(7, index == 0, berlin, american)) << index;
        // The night band does not depend on the window chosen, so the legend is the same for both.
        EXPECT_EQ(shown.day->legend, "Orange columns: dark wake \u00B7 tinted band: night (" +
                                         pm("10:00") + "\u2013" + am("7:00") + ")")
            << index;
        EXPECT_EQ(shown.day->table,
                  DashboardLines::table(summary, strip, Coverage(summary, american), american))
            << index;
    }
    // The newest window speaks of "the last 24 hours"; older windows speak of "these 24 hours".
    EXPECT_EQ(lines(live(), days, 0).day->title, "Your Mac didn't sleep in the last 24 hours");
    EXPECT_EQ(lines(live(), days, 1).day->title, "Your Mac didn't sleep in these 24 hours");
}

TEST(DashboardLines, ChecksAndTheirOrder) {
    struct Case {
        const char* title;
        LiveStatus live;
        std::vector<NightSummary> days;
        std::int64_t index;
        std::vector<Kind> kinds;
    };
    // Checks come in the order never, hot, powerNap, and a single none check stands in when none
    // applies. The Power Nap check needs the setting on and wakes in the newest window while it is
    // selected, whereas the hot check also shows on an older window.
    const Case cases[] = {
        {"everything on the newest window",
         live(true, true),
         {hotAndNapping(0)},
         0,
         {Kind::never, Kind::hot, Kind::powerNap}},
        {"Power Nap off", live(true, false), {hotAndNapping(0)}, 0, {Kind::never, Kind::hot}},
        {"Power Nap unknown", live(true), {hotAndNapping(0)}, 0, {Kind::never, Kind::hot}},
        {"Power Nap alone", live(false, true), {napping(0)}, 0, {Kind::powerNap}},
        {"Power Nap wakes on an older window",
         live(std::nullopt, true),
         {quiet(0), napping(1)},
         1,
         {Kind::none}},
        {"Power Nap wakes only on an older window",
         live(std::nullopt, true),
         {quiet(0), napping(1)},
         0,
         {Kind::none}},
        {"hot on an older window", live(), {quiet(0), hotAndNapping(1)}, 1, {Kind::hot}},
        {"Never alone", live(true), {quiet(0)}, 0, {Kind::never}},
        {"nothing", live(false, false), {quiet(0)}, 0, {Kind::none}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kindsOf(lines(c.live, c.days, c.index).checks), c.kinds) << c.title;
    }
}

TEST(DashboardLines, CheckTexts) {
    // The hot detail counts thermal sleeps and the Power Nap detail counts wakes. Only the Never
    // and Power Nap checks carry a link.
    const auto checks = lines(live(true, true), {hotAndNapping(0)}).checks;
    ASSERT_EQ(checks.size(), 3u);
    EXPECT_EQ(checks[0], neverCheck());
    EXPECT_EQ(checks[1],
              (DashboardLines::Check{
                  Kind::hot, "Ran hot with the screen off",
                  "2 times the Mac was put to sleep due to \"Dark Wake Thermal Emergency\".",
                  std::nullopt}));
    EXPECT_EQ(checks[2], (DashboardLines::Check{
                             Kind::powerNap, "Power Nap is on",
                             "The log shows 1 dark wakes for scheduled background tasks in these "
                             "24 hours. Power Nap is in System Settings \u203A Energy (Battery "
                             "\u203A Options on a laptop).",
                             DashboardLines::Link::energySettings(american)}));

    // With Sleep not set to Never, only the hot and Power Nap checks remain.
    const auto germanChecks = lines(live(false, true), {hotAndNapping(0)}, 0, german).checks;
    ASSERT_EQ(germanChecks.size(), 2u);
    EXPECT_EQ(germanChecks[0].title, "Bei ausgeschaltetem Bildschirm hei\u00DF gelaufen");
    EXPECT_EQ(germanChecks[0].detail,
              "2-mal wurde der Mac wegen \u201EDark Wake Thermal Emergency\u201C in den "
              "Ruhezustand versetzt.");
    EXPECT_EQ(germanChecks[1].title, "Power Nap ist aktiviert");
    EXPECT_EQ(germanChecks[1].detail,
              "Das Protokoll zeigt in diesen 24 Stunden 1 Dark Wakes f\u00FCr geplante "
              "Hintergrundaufgaben. Power Nap findest du unter Systemeinstellungen \u203A Energie "
              "(auf einem Laptop unter Batterie \u203A Optionen).");
    EXPECT_EQ(germanChecks[1].link, DashboardLines::Link::energySettings(german));
}

TEST(DashboardLines, NothingToCheckFollowsTheCoverage) {
    struct Case {
        double unknownMinutes;
        const icu::Locale& locale;
        std::string title;
    };
    // 1440 unknown minutes means the window is not covered. Half a minute already counts as a gap,
    // even though 1439.5 covered minutes print as 24h 00m, while 0.4 still reads as full coverage.
    // 20 unknown minutes leave 1420 covered, printed as 23h 40m.
    const Case cases[] = {
        {1440, american, "The power log doesn't cover these 24 hours."},
        {0.5, american, "Nothing to check in the 24h 00m the log covers."},
        {20, american, "Nothing to check in the 23h 40m the log covers."},
        {0.4, american, "Nothing to check in these 24 hours."},
        {0, american, "Nothing to check in these 24 hours."},
        {1440, german, "Das Energieprotokoll deckt diese 24 Stunden nicht ab."},
        {20, german, "Nichts zu pr\u00FCfen in den 23 h 40 min, die das Protokoll abdeckt."},
        {0, german, "Nichts zu pr\u00FCfen in diesen 24 Stunden."},
    };
    for (const auto& c : cases) {
        const auto checks = lines(live(), {window(0, {}, c.unknownMinutes)}, 0, c.locale).checks;
        EXPECT_EQ(checks,
                  (std::vector<DashboardLines::Check>{{Kind::none, c.title, "", std::nullopt}}))
            << c.unknownMinutes << " " << c.locale.getName();
    }
}

TEST(DashboardLines, PowerNapWakes) {
    struct Case {
        const char* title;
        std::vector<Stretch> stretches;
        std::int64_t wakes;
    };
    // A half-hour dark wake starting fromHour hours into the newest window.
    const auto darkWake = [](std::optional<std::string> reason, double fromHour = 3) {
        return stretch(0, S::darkWake, fromHour, fromHour + 0.5, std::move(reason));
    };
    // A stretch counts when it is a dark wake starting inside the window, including at its start
    // but not at its end. Its reason must have a space-separated word with a slash that ends
    // exactly in "/SleepService". Each stretch counts once, even with two matching words, so the
    // last case gives 3 out of 4.
    const Case cases[] = {
        {"the word alone", {darkWake("rtc/SleepService")}, 1},
        {"a word within the reason", {darkWake(sleepService)}, 1},
        {"a word among runs of spaces", {darkWake("  due to  rtc/SleepService  now ")}, 1},
        {"several slashes", {darkWake("a/b/SleepService")}, 1},
        {"an empty piece before the slash", {darkWake("/SleepService")}, 1},
        {"no slash", {darkWake("SleepService")}, 0},
        {"a trailing dot", {darkWake("rtc/SleepService.")}, 0},
        {"lower case", {darkWake("rtc/sleepservice")}, 0},
        {"a tab is no word break", {darkWake("due\trtc/SleepService\tx")}, 0},
        {"something after it", {darkWake("rtc/SleepService/x")}, 0},
        {"an empty reason", {darkWake("")}, 0},
        {"no reason", {darkWake(std::nullopt)}, 0},
        {"not a dark wake",
         {stretch(0, S::awake, 3, 4, "rtc/SleepService"),
          stretch(0, S::asleep, 5, 6, "rtc/SleepService")},
         0},
        {"starting before the window and reaching into it",
         {stretch(0, S::darkWake, -1, 1, "rtc/SleepService")},
         0},
        {"starting at the window's start", {darkWake("rtc/SleepService", 0)}, 1},
        {"starting at the window's end", {darkWake("rtc/SleepService", 24)}, 0},
        {"each wake counted",
         {darkWake("rtc/SleepService", 1), darkWake("x"), darkWake("rtc/SleepService", 5),
          darkWake("a/SleepService b/SleepService", 7)},
         3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DashboardLines::powerNapWakes(window(0, c.stretches)), c.wakes) << c.title;
    }
}

TEST(DashboardLines, Legend) {
    struct Case {
        const char* title;
        Instant end;
        const Calendar& calendar;
        const icu::Locale& locale;
        std::string legend;
    };
    const std::string night = pm("10:00") + "\u2013" + am("7:00");
    // The night band is always 22:00 to 07:00 in the locale's clock style, even when the window
    // ends just after midnight or across a daylight saving change.
    const Case cases[] = {
        {"ending at 8:00", readAt, berlin, american,
         "Orange columns: dark wake \u00B7 tinted band: night (" + night + ")"},
        {"ending at 0:30", at("2024-05-02 00:30:00 +0200"), berlin, american,
         "Orange columns: dark wake \u00B7 tinted band: night (" + night + ")"},
        {"British English", readAt, berlin, british,
         "Orange columns: dark wake \u00B7 tinted band: night (22:00\u201307:00)"},
        {"German", readAt, berlin, german,
         "Orange S\u00E4ulen: Dark Wake \u00B7 get\u00F6ntes Band: Nacht (22:00\u201307:00)"},
        {"New York, the night the clocks go forward", at("2024-03-10 08:00:00 -0400"), newYork,
         american, "Orange columns: dark wake \u00B7 tinted band: night (" + night + ")"},
    };
    for (const auto& c : cases) {
        NightSummary day;
        // legend reads only the window, so no stretches are set.
        day.window = {c.end - 86400, 86400};
        EXPECT_EQ(DashboardLines::legend(day, c.calendar, c.locale), c.legend) << c.title;
    }
}

TEST(DashboardLines, ClockTime) {
    struct Case {
        const char* title;
        int hour;
        Instant day;
        const Calendar& calendar;
        const icu::Locale& locale;
        std::string text;
    };
    // clockTime gives the hour on the calendar day that contains `day`, so 23:59 still names that
    // day. An hour the clocks skip reads as 3:00, and an hour they repeat reads as 1:00.
    const Case cases[] = {
        {"evening", 22, at("2024-05-01 00:00:00 +0200"), berlin, american, pm("10:00")},
        {"any time of the day names that day", 7, at("2024-05-01 23:59:00 +0200"), berlin, american,
         am("7:00")},
        {"24-hour locale", 7, at("2024-05-01 00:00:00 +0200"), berlin, german, "07:00"},
        {"midnight", 0, at("2024-05-01 12:00:00 +0200"), berlin, british, "00:00"},
        {"an hour Berlin skips", 2, at("2024-03-31 00:00:00 +0100"), berlin, american, am("3:00")},
        {"an hour New York skips", 2, at("2024-03-10 00:00:00 -0500"), newYork, american,
         am("3:00")},
        {"an hour New York repeats", 1, at("2024-11-03 00:00:00 -0400"), newYork, american,
         am("1:00")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DashboardLines::clockTime(c.hour, c.day, c.calendar, c.locale), c.text)
            << c.title;
    }
}
