/*
 * Builds a report and live status whose texts run as long as the menu and dashboard must fit.
 * window lays one day out as timed stretches, then derives the minute totals and each holder's
 * held time from them. longReport stacks two such days, and the Lines builders pair that report,
 * as a failed read that kept it, with longLive five minutes after fixtureReadAt in Berlin's
 * Gregorian calendar.
 */
#include "LongTexts.h"

#include <string>
#include <utility>
#include <vector>

#include "DormiscopeCore/report/ReportRefresh.h"
#include "DormiscopeCore/text/Calendar.h"
#include "MenuFixtures.h"

namespace DormiscopeTest {

using namespace DormiscopeCore;

namespace {

// Instants count seconds, so a number of minutes times this gives an offset from an Instant.
constexpr double minute = 60;

struct HolderSpec {
    const char* name;
    std::vector<std::string> sources;
    std::int64_t assertions;
    /// The part of each dark wake the holder holds.
    double part;
};

const std::vector<HolderSpec>& longHolders() {
    static const std::vector<HolderSpec> holders = {
        {"com.example.SomeExtremelyLongBackgroundHelperServiceName",
         {"com.example.SomeExtremelyLongBackgroundHelperServiceName", "com.example.helper.agent",
          "com.example.helper.xpc"},
         12345,
         1.0},
        {"Spotlight indexing",
         {"com.apple.corespotlight.receiver", "mds_stores", "mdworker_shared"},
         98765,
         0.8},
        {"Browser Helper (Renderer)", {"org.example.browser.helper.renderer"}, 10000, 0.5},
        {"Background downloads", {"nsurlsessiond"}, 4321, 0.3},
    };
    return holders;
}

/// A window ending at `end`: `unknown` minutes missing from the log, half the awake time, then
/// the night (asleep and dark wake taking turns, one sleep forced by heat, the first dark wake
/// scheduled by Power Nap), then the rest of the awake time.
NightSummary window(Instant end, double asleep, double darkWake, double unknown) {
    NightSummary day;
    const Instant start = end - 1440 * minute;
    day.window = DateInterval::between(start, end);
    // Awake takes whatever the other three leave. For longReport(1100, 30, 200) that is 110
    // minutes, laid out as 55 awake, four turns of 220 asleep and 7.5 dark wake, a last 220 asleep
    // and 55 awake, ending at 200 + 1240 = 1440.
    const double awake = 1440 - asleep - darkWake - unknown;
    double at = unknown;
    // Appends one stretch at the running minute `at` and moves `at` past it, so the order of calls
    // is the order in time.
    auto add = [&](PowerState state, double minutes, std::optional<std::string> reason = {}) {
        day.stretches.push_back(
            {state, start + at * minute, start + (at + minutes) * minute, std::move(reason)});
        at += minutes;
    };
    constexpr int darkWakes = 4;
    std::vector<DateInterval> darkWakeIntervals;
    add(PowerState::awake, awake / 2);
    // Five sleeps share the asleep minutes around four dark wakes; only the third sleep carries
    // the thermal reason and only the first dark wake the Power Nap reason.
    for (int i = 0; i < darkWakes; ++i) {
        add(PowerState::asleep, asleep / (darkWakes + 1),
            i == 2 ? std::optional<std::string>("Dark Wake Thermal Emergency") : std::nullopt);
        // Taken before add moves `at`, so each interval starts where its dark wake stretch starts.
        darkWakeIntervals.push_back(DateInterval::between(
            start + at * minute, start + (at + darkWake / darkWakes) * minute));
        add(PowerState::darkWake, darkWake / darkWakes,
            i == 0 ? std::optional<std::string>(
                         "DarkWake from Deep Idle [CDNP] : due to RTC/SleepService")
                   : std::nullopt);
    }
    add(PowerState::asleep, asleep / (darkWakes + 1));
    add(PowerState::awake, awake - awake / 2);

    day.unknownMinutes = unknown;
    day.darkWakeMinutes = darkWake;
    day.minutes = {
        {PowerState::asleep, asleep}, {PowerState::darkWake, darkWake}, {PowerState::awake, awake}};
    for (const auto& spec : longHolders()) {
        Holder holder;
        holder.name = spec.name;
        holder.sources = spec.sources;
        holder.processes = spec.sources;
        holder.assertionCount = spec.assertions;
        // Each holder holds its part of every dark wake from the wake's start; over four wakes
        // that sums to part × darkWake minutes, so share equals part, e.g. 0.8 × 30 = 24 minutes
        // for Spotlight indexing.
        for (const auto& interval : darkWakeIntervals) {
            holder.intervals.push_back({interval.start, interval.duration * spec.part});
            holder.minutes += interval.duration * spec.part / minute;
        }
        holder.share = holder.minutes / darkWake;
        day.holders.push_back(std::move(holder));
    }
    return day;
}

}  // namespace

LiveStatus longLive() {
    LiveStatus live;
    live.holders = std::vector<LiveHolder>{
        {"Browser Helper (Renderer)", 1, {"org.example.browser.helper.renderer"}},
        {"org.freedesktop.SomeExtremelyLongServiceName.Inhibitor",
         12345,
         {"org.freedesktop.SomeExtremelyLongServiceName.Inhibitor"}},
        {"caffeinate command", 2, {"caffeinate"}},
    };
    live.displayHold = true;
    live.sleepIsNever = true;
    live.powerNap = true;
    return live;
}

LogReport longReport(double asleepMinutes, double darkWakeMinutes, double unknownMinutes) {
    LogReport report;
    report.readAt = fixtureReadAt();
    for (int back = 0; back < 2; ++back) {
        report.days.push_back(window(fixtureReadAt() - back * 1440 * minute, asleepMinutes,
                                     darkWakeMinutes, unknownMinutes));
    }
    return report;
}

MenuLines longMenuLines(const icu::Locale& locale) {
    // 610 asleep and 610 dark wake leave 220 awake, so two totals pass ten hours while the three
    // still fill the day.
    return {longLive(), ReportState::failed(longReport(610, 610, 0)), fixtureReadAt() + 300,
            Calendar::gregorian("Europe/Berlin"), locale};
}

DashboardLines longDashboardLines(const icu::Locale& locale) {
    return {longLive(),
            ReportState::failed(longReport(1100, 30, 200)),
            0,
            fixtureReadAt() + 300,
            Calendar::gregorian("Europe/Berlin"),
            locale};
}

}  // namespace DormiscopeTest
