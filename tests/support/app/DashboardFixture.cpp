/*
 * Builds the dashboard fixtures. window() makes one synthetic NightSummary for a 24-hour window
 * ending a whole number of days before fixtureReadAt. The summary has awake, asleep and dark-wake
 * stretches that meet end to end, minute totals per state, and a chosen number of holders sorted
 * by minutes. dashboardReport stacks dayCount such windows, newest first. dashboardLines wraps
 * that report, a fixed live status, a Berlin Gregorian calendar and a clock 300 s after the read
 * time into DashboardLines.
 */
#include "DashboardFixture.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <unicode/locid.h>

#include "DormiscopeCore/text/Calendar.h"
#include "MenuFixtures.h"

namespace DormiscopeTest {

using namespace DormiscopeCore;

namespace {

// Seconds per hour; stretch offsets are in hours and are multiplied by this before being added to
// Instants.
constexpr double hour = 3600;

/// Who held the dark wakes: an identity (as the holder names table gives it), the keys its
/// assertions were filed under, and how many assertions were counted.
struct HolderSpec {
    const char* name;
    std::vector<std::string> sources;
    std::int64_t assertions;
};

// A function-local static, built on first call and shared by every window.
const std::vector<HolderSpec>& knownHolders() {
    static const std::vector<HolderSpec> holders = {
        {"Spotlight indexing", {"mds_stores", "com.apple.corespotlight.receiver"}, 1284},
        {"iCloud sync", {"cloudd"}, 37},
        {"Photos analysis", {"mediaanalysisd", "photoanalysisd"}, 12},
        {"Push notifications", {"apsd"}, 9},
        {"Mail refresh", {"com.apple.mail.refresh"}, 4},
        {"Background downloads", {"nsurlsessiond"}, 2},
    };
    return holders;
}

// Attached as the reason of each night's first dark wake.
const std::string powerNapWake = "DarkWake from Deep Idle [CDNP] : due to RTC/SleepService";

/// Dark wakes of every night, in hours after the window's start (8:00 the morning before).
const std::vector<std::pair<double, double>> darkWakes = {
    {16.5, 17.25}, {18.75, 19.5}, {20.5, 20.75}, {21.5, 21.6}};

NightSummary window(int daysBack, int holderCount) {
    NightSummary day;
    // daysBack 0 ends at the read time; daysBack 1 ends 24 hours earlier, and so on.
    const Instant end = fixtureReadAt() - daysBack * 24 * hour;
    const Instant start = end - 24 * hour;
    day.window = DateInterval::between(start, end);
    // The newest window lacks its first hours: the log was cleared then.
    const double logStart = daysBack == 0 ? 5 : 0;
    // Later nights start an hour earlier, so the days differ.
    const double sleepAt = 15 - daysBack % 3 * 0.5;
    // Sleep starts at hour 15, 14.5 or 14 as daysBack % 3 is 0, 1 or 2, and ends at 23 or 22.75
    // for even or odd daysBack.
    const double wakeAt = 23 - daysBack % 2 * 0.25;

    auto add = [&](PowerState state, double from, double to,
                   std::optional<std::string> reason = std::nullopt) {
        day.stretches.push_back({state, start + from * hour, start + to * hour, std::move(reason)});
    };
    add(PowerState::awake, logStart, sleepAt);
    // Holds the end of the previous stretch, so each asleep stretch starts exactly where the last
    // dark wake ended.
    double at = sleepAt;
    double darkWakeMinutes = 0;
    std::vector<DateInterval> darkWakeIntervals;
    for (const auto& [from, to] : darkWakes) {
        add(PowerState::asleep, at, from);
        // The first dark wake of a night is one that Power Nap scheduled.
        add(PowerState::darkWake, from, to,
            at == sleepAt ? std::optional<std::string>(powerNapWake) : std::nullopt);
        darkWakeIntervals.push_back(DateInterval::between(start + from * hour, start + to * hour));
        darkWakeMinutes += (to - from) * 60;
        at = to;
    }
    add(PowerState::asleep, at, wakeAt);
    add(PowerState::awake, wakeAt, 24);

    // For daysBack 0: (23 − 15) × 60 = 480 minutes, minus dark wakes of 45 + 45 + 15 + 6 = 111,
    // gives 369 asleep. Unknown is 300 and awake is 1440 − 369 − 111 − 300 = 660.
    const double asleep = (wakeAt - sleepAt) * 60 - darkWakeMinutes;
    day.unknownMinutes = logStart * 60;
    day.darkWakeMinutes = darkWakeMinutes;
    day.minutes = {{PowerState::asleep, asleep},
                   {PowerState::darkWake, darkWakeMinutes},
                   {PowerState::awake, 1440 - asleep - darkWakeMinutes - day.unknownMinutes}};

    // Holder i holds a shrinking part of each dark wake it takes part in.
    const auto& known = knownHolders();
    for (int i = 0; i < holderCount; ++i) {
        Holder holder;
        if (i < static_cast<int>(known.size())) {
            holder.name = known[static_cast<std::size_t>(i)].name;
            holder.sources = known[static_cast<std::size_t>(i)].sources;
            holder.assertionCount = known[static_cast<std::size_t>(i)].assertions;
        } else {
            holder.name = "helper" + std::to_string(i);
            holder.sources = {holder.name};
            holder.assertionCount = 1;
        }
        holder.processes = holder.sources;
        // The share is 0.9 for holder 0, 0.45 for holder 1 and 0.3 for holder 2.
        const double part = 0.9 / (1 + i);
        for (std::size_t k = 0; k < darkWakeIntervals.size(); ++k) {
            // Holder 0 takes every dark wake. Other holders skip any dark wake where k + i is odd:
            // holder 1 takes dark wakes 1 and 3, holder 2 takes 0 and 2.
            if (i > 0 && (k + static_cast<std::size_t>(i)) % 2 == 1) continue;
            const auto& interval = darkWakeIntervals[k];
            // Each interval starts with the dark wake but lasts only part of it.
            holder.intervals.push_back({interval.start, interval.duration * part});
        }
        for (const auto& interval : holder.intervals) holder.minutes += interval.duration / 60;
        // Holder 0 on day 0 gets 0.9 × 111 = 99.9 minutes, a share of 0.9.
        holder.share = holder.minutes / darkWakeMinutes;
        day.holders.push_back(std::move(holder));
    }
    // Stable, so holders with equal minutes keep their index order.
    std::stable_sort(day.holders.begin(), day.holders.end(),
                     [](const Holder& a, const Holder& b) { return a.minutes > b.minutes; });
    return day;
}

}  // namespace

LogReport dashboardReport(int holders) {
    LogReport report;
    report.readAt = fixtureReadAt();
    for (int day = 0; day < LogReport::dayCount; ++day) {
        // The newest day gets holders; day d gets holders − d, but never fewer than one.
        report.days.push_back(window(day, day == 0 ? holders : std::max(holders - day, 1)));
    }
    return report;
}

DashboardLines dashboardLines(int dayIndex, int holders, const icu::Locale& locale) {
    LiveStatus live;
    live.holders = std::vector<LiveHolder>{
        {"caffeinate command", 2, {"caffeinate"}},
        {"Audio playback", 1, {"coreaudiod"}},
    };
    live.displayHold = true;
    live.sleepIsNever = false;
    live.powerNap = true;
    return DashboardLines(live, ReportState::loaded(dashboardReport(holders)), dayIndex,
                          fixtureReadAt() + 300, Calendar::gregorian("Europe/Berlin"), locale);
}

}  // namespace DormiscopeTest
