/*
 * Tests how a night summary splits a window into minutes per power state and minutes missing from
 * the log, and how it credits dark-wake time to holders of sleep assertions. Assertions are
 * grouped by an identity taken from the process and the assertion name. Their holds are clipped to
 * dark-wake stretches and merged, so shared time counts once, and holders are sorted by minutes,
 * then by name. Idle-only holds are dropped when a sleep began while they were held, judged
 * against the whole log and not only the window. Small helpers place every instant in minutes from
 * a fixed base.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "DormiscopeCore/report/NightSummary.h"

using namespace DormiscopeCore;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The window under test runs from minute 0 to minute 1440.
const Instant base = Instant::sinceReferenceDate(700000000);
// Converts minutes from base to an instant, so negative minutes fall before the window and 1440 is
// its end.
Instant t(double minutes) {
    return base + minutes * 60;
}
// 86400 seconds, minutes 0 to 1440.
const DateInterval window{t(0), 86400};

// Builds a stretch from minute offsets; the reason stays absent unless one is given.
Stretch stretch(PowerState state, double from, double to,
                std::optional<std::string> reason = std::nullopt) {
    return {state, t(from), t(to), std::move(reason)};
}

// Builds an assertion held from minute from to minute to, filling process, type, name, start and
// end in that order.
Assertion held(std::string process, std::string type, double from, double to,
               std::string name = "") {
    return {std::move(process), std::move(type), std::move(name), t(from), t(to)};
}

// An interval between two minute offsets, used for expected holder intervals.
DateInterval span(double from, double to) {
    return DateInterval::between(t(from), t(to));
}

/// What a test looks at in a holder.
struct Expected {
    std::string name;
    // Dark-wake minutes credited after overlapping holds are merged.
    double minutes;
    // Number of assertions grouped into the holder, overlapping ones included.
    std::int64_t count;
    std::vector<std::string> processes;
    // The identifiers the holds were grouped under: a process name, or the last part of a
    // scheduler activity name.
    std::vector<std::string> sources;
};

// Compares holders in order, so the expected list also fixes the sort; a size mismatch stops the
// check before any indexing.
void expectHolders(const std::vector<Holder>& holders, const std::vector<Expected>& expected,
                   const std::string& title) {
    ASSERT_EQ(holders.size(), expected.size()) << title;
    for (std::size_t i = 0; i < holders.size(); ++i) {
        EXPECT_EQ(holders[i].name, expected[i].name) << title;
        EXPECT_DOUBLE_EQ(holders[i].minutes, expected[i].minutes) << title;
        EXPECT_EQ(holders[i].assertionCount, expected[i].count) << title;
        EXPECT_EQ(holders[i].processes, expected[i].processes) << title;
        EXPECT_EQ(holders[i].sources, expected[i].sources) << title;
    }
}

using S = PowerState;
// A type whose dark-wake time counts whatever sleeps happen during the hold.
const std::string keep = "PreventSystemSleep";
// An idle-only type, dropped when a sleep began while it was held.
const std::string idle = "PreventUserIdleSystemSleep";

}  // namespace

TEST(HolderAttribution, CountsDarkWakeHeldByEachIdentity) {
    struct Case {
        const char* title;
        std::vector<Stretch> stretches;
        std::vector<Assertion> assertions;
        std::vector<Expected> holders;
    };
    // Dark wake 60-120, asleep 120-180, dark wake 180-240.
    const std::vector<Stretch> night = {stretch(S::darkWake, 60, 120), stretch(S::asleep, 120, 180),
                                        stretch(S::darkWake, 180, 240)};
    // Under night the dark wake totals 120 minutes and a sleep starts at 120. The idle hold 90-120
    // ends there and keeps its 30 minutes; the one from 120 begins there and is dropped. So a
    // sleep at a hold's first instant counts as during it, but one at its last instant does not.
    const std::vector<Case> cases = {
        {"display-only types never count",
         night,
         {held("WindowServer", "PreventUserIdleDisplaySleep", 0, 300),
          held("WindowServer", "NoDisplaySleepAssertion", 0, 300),
          held("WindowServer", "InternalPreventDisplaySleep", 0, 300)},
         {}},
        {"an idle-only hold during which a sleep began does not count at all",
         night,
         {held("backupd", idle, 90, 150)},
         {}},
        {"other types count for their dark wake regardless of sleeps",
         night,
         {held("backupd", keep, 90, 150)},
         {{"backupd", 30, 1, {"backupd"}, {"backupd"}}}},
        {"an idle-only hold that ends exactly at a sleep start counts",
         night,
         {held("backupd", idle, 90, 120)},
         {{"backupd", 30, 1, {"backupd"}, {"backupd"}}}},
        {"an idle-only hold that starts exactly at a sleep start does not count",
         night,
         {held("backupd", idle, 120, 200)},
         {}},
        {"ending where a dark wake starts, or lasting no time, gives nothing",
         night,
         {held("backupd", keep, 30, 60), held("backupd", keep, 90, 90),
          held("backupd", keep, 100, 95)},
         {}},
        {"overlapping holds of one holder count their common time once",
         night,
         {held("backupd", keep, 60, 100), held("backupd", keep, 80, 110)},
         {{"backupd", 50, 2, {"backupd"}, {"backupd"}}}},
        {"a hold across two dark wakes counts both",
         night,
         {held("backupd", keep, 100, 200)},
         {{"backupd", 40, 1, {"backupd"}, {"backupd"}}}},
        {"scheduler activities are told apart by their identifier",
         night,
         {held("dasd", keep, 60, 70, "DASActivity:alpha:beta"),
          held("dasd", keep, 60, 75, "DASActivity"), held("dasd", keep, 60, 80, "Maintenance:x"),
          held("dasd", keep, 60, 90, "DASActivity:")},
         {{"", 30, 1, {"dasd"}, {""}},
          {"dasd", 20, 2, {"dasd"}, {"dasd"}},
          {"beta", 10, 1, {"dasd"}, {"beta"}}}},
        {"two processes of one identity make one holder",
         night,
         {held("photoanalysisd", keep, 60, 90), held("mediaanalysisd", keep, 80, 100)},
         {{"Photos analysis",
           40,
           2,
           {"mediaanalysisd", "photoanalysisd"},
           {"mediaanalysisd", "photoanalysisd"}}}},
        {"equal minutes sort by name, upper case first",
         night,
         {held("backupd", keep, 60, 90), held("bluetoothd", keep, 60, 90),
          held("cloudd", keep, 60, 100)},
         {{"iCloud sync", 40, 1, {"cloudd"}, {"cloudd"}},
          {"Bluetooth", 30, 1, {"bluetoothd"}, {"bluetoothd"}},
          {"backupd", 30, 1, {"backupd"}, {"backupd"}}}},
        {"no dark wake, no holders",
         {stretch(S::awake, 0, 1440)},
         {held("backupd", keep, 0, 1440)},
         {}},
    };
    // Scheduler case: DASActivity:alpha:beta becomes holder beta (60-70). DASActivity alone and
    // Maintenance:x fall back to dasd, whose 60-75 and 60-80 merge to 20 minutes. DASActivity:
    // with nothing after the colon gives an empty name for 60-90, which sorts first at 30. In the
    // sort case Bluetooth precedes backupd because upper-case letters come first in byte order.
    for (const auto& c : cases) {
        // Each case runs on its own log of the given stretches and assertions over the fixed
        // window.
        const NightSummary summary(PowerLog{c.stretches, c.assertions}, window);
        expectHolders(summary.holders, c.holders, c.title);
    }
}

TEST(HolderAttribution, HolderValues) {
    const std::vector<Stretch> stretches = {
        stretch(S::darkWake, 60, 120), stretch(S::awake, 120, 180), stretch(S::darkWake, 180, 240)};
    // Touching holds merge into one interval; a hold across both dark wakes gives two.
    const NightSummary summary(
        PowerLog{stretches,
                 {held("backupd", keep, 60, 80), held("backupd", keep, 80, 100),
                  held("cloudd", keep, 100, 200)}},
        window);
    // backupd's 60-80 and 80-100 join into 60-100, 40 of the 120 dark-wake minutes, a share of one
    // third. cloudd's 100-200 is split by the awake stretch into 100-120 and 180-200, also 40
    // minutes, so it sorts after backupd by name.
    ASSERT_EQ(summary.holders.size(), 2u);
    EXPECT_EQ(summary.holders[0].intervals, std::vector<DateInterval>{span(60, 100)});
    EXPECT_DOUBLE_EQ(summary.holders[0].share, 40.0 / 120.0);
    EXPECT_EQ(summary.holders[1].intervals,
              (std::vector<DateInterval>{span(100, 120), span(180, 200)}));

    // A holder of the whole of a single dark wake has a share of exactly 1.
    const NightSummary whole(
        PowerLog{{stretch(S::darkWake, 60, 97.3)}, {held("backupd", keep, 0, 1440)}}, window);
    ASSERT_EQ(whole.holders.size(), 1u);
    // Exact equality, not DOUBLE_EQ: a hold covering all of a 37.3-minute dark wake must give a
    // share of exactly 1.
    EXPECT_EQ(whole.holders[0].share, 1.0);
}

TEST(HolderAttribution, SleepsBeforeTheWindowStillCount) {
    // The sleep at minute -100 began while the idle-only hold was held, so its dark wake inside
    // the window does not count either.
    const NightSummary summary(
        PowerLog{{stretch(S::asleep, -100, -50), stretch(S::darkWake, 0, 60)},
                 {held("backupd", idle, -120, 30)}},
        window);
    // The idle-only hold spans the sleep start at minute -100, so the dark wake 0-60 it overlaps
    // brings it no credit.
    EXPECT_THAT(summary.holders, IsEmpty());
    // The asleep stretch outside the window is left out of stretches, though it still decided the
    // attribution.
    EXPECT_THAT(summary.stretches, ElementsAre(stretch(S::darkWake, 0, 60)));
}

TEST(HolderAttribution, UnionMergesTouchingAndOverlappingIntervals) {
    // Input order does not matter: touching 0-10 and 10-20 join, and 5-8 is absorbed into them.
    EXPECT_THAT(Holder::unionOf({}), IsEmpty());
    EXPECT_EQ(Holder::unionOf({span(50, 60), span(0, 10), span(10, 20), span(5, 8), span(30, 40),
                               span(35, 45)}),
              (std::vector<DateInterval>{span(0, 20), span(30, 45), span(50, 60)}));
}

TEST(NightSummary, MinutesPerStateAndNotInTheLog) {
    struct Case {
        const char* title;
        std::vector<Stretch> stretches;
        double awake, darkWake, asleep, unknown;
        std::vector<Stretch> inWindow;
    };
    // Stretches only touching the window are excluded; one over the whole window is kept as is,
    // but its minutes are capped at 1440. In the last case the first 360 minutes come before the
    // log: 430 awake, 10 dark wake and 640 asleep, plus 360 unknown, make 1440.
    const std::vector<Case> cases = {
        {"no stretches", {}, 0, 0, 0, 1440, {}},
        {"stretches that only touch the window",
         {stretch(S::asleep, -60, 0), stretch(S::awake, 1440, 1500)},
         0,
         0,
         0,
         1440,
         {}},
        {"one stretch over the whole window, kept unclipped",
         {stretch(S::asleep, -60, 1500)},
         0,
         0,
         1440,
         0,
         {stretch(S::asleep, -60, 1500)}},
        {"the log begins six hours in",
         {stretch(S::asleep, 360, 1000), stretch(S::darkWake, 1000, 1010),
          stretch(S::awake, 1010, 1440)},
         430,
         10,
         640,
         360,
         {stretch(S::asleep, 360, 1000), stretch(S::darkWake, 1000, 1010),
          stretch(S::awake, 1010, 1440)}},
    };
    for (const auto& c : cases) {
        const NightSummary summary(PowerLog{c.stretches, {}}, window);
        // The minutes table has one entry per state, zeros included.
        EXPECT_EQ(summary.minutes.size(), 3u) << c.title;
        EXPECT_DOUBLE_EQ(summary.minutesIn(S::awake), c.awake) << c.title;
        EXPECT_DOUBLE_EQ(summary.minutesIn(S::darkWake), c.darkWake) << c.title;
        EXPECT_DOUBLE_EQ(summary.minutesIn(S::asleep), c.asleep) << c.title;
        EXPECT_EQ(summary.darkWakeMinutes, summary.minutesIn(S::darkWake)) << c.title;
        EXPECT_DOUBLE_EQ(summary.unknownMinutes, c.unknown) << c.title;
        EXPECT_EQ(summary.stretches, c.inWindow) << c.title;
        EXPECT_EQ(summary.window, window) << c.title;
    }
}

TEST(NightSummary, ShowsUnknownFromHalfAMinute) {
    NightSummary summary;
    for (const auto& [minutes, shows] : std::vector<std::pair<double, bool>>{
             {0.5, true}, {0.49, false}, {0, false}, {360, true}}) {
        summary.unknownMinutes = minutes;
        EXPECT_EQ(summary.showsUnknown(), shows) << minutes;
    }
}

TEST(NightSummary, ThermalSleepsStartInsideTheWindow) {
    const std::string thermal = "Dark Wake Thermal Emergency";
    // Counted are only asleep stretches whose reason matches exactly, case and trailing space
    // included, and which start inside the window: those at minutes 0 and 1439 give 2. Awake and
    // dark-wake stretches with the same reason do not count.
    const NightSummary counted(
        PowerLog{{stretch(S::asleep, 0, 10, thermal), stretch(S::awake, 10, 20, thermal),
                  stretch(S::darkWake, 20, 30, thermal),
                  stretch(S::asleep, 30, 40, "dark wake thermal emergency"),
                  stretch(S::asleep, 40, 50, thermal + " "), stretch(S::asleep, 50, 60),
                  stretch(S::asleep, 1439, 1500, thermal)},
                 {}},
        window);
    EXPECT_EQ(counted.thermalSleeps(), 2);

    // A thermal sleep that began before the window overlaps it but is not counted.
    const NightSummary earlier(PowerLog{{stretch(S::asleep, -10, 5, thermal)}, {}}, window);
    // The earlier sleep is still listed among the stretches because it overlaps the window.
    EXPECT_EQ(earlier.stretches.size(), 1u);
    EXPECT_EQ(earlier.thermalSleeps(), 0);
}
