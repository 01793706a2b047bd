#include "DormiscopeCore/report/NightSummary.h"

#include <algorithm>
#include <set>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "DormiscopeCore/log/Utf8.h"
#include "DormiscopeCore/report/HolderKey.h"
#include "DormiscopeCore/report/HolderNames.h"

namespace DormiscopeCore {

namespace {

/// Types that keep only the display on: never counted.
const std::unordered_set<std::string_view>& displayOnlyTypes() {
    static const std::unordered_set<std::string_view> types{
        "PreventUserIdleDisplaySleep", "InternalPreventDisplaySleep", "NoDisplaySleepAssertion"};
    return types;
}

/// Types that only hold off idle sleep: not counted when a sleep began while they were held.
const std::unordered_set<std::string_view>& idleOnlyTypes() {
    static const std::unordered_set<std::string_view> types{"PreventUserIdleSystemSleep",
                                                            "UserIsActive", "NoIdleSleepAssertion"};
    return types;
}

struct Accumulator {
    std::set<std::string> processes;
    std::set<std::string> sources;
    std::int64_t count = 0;
    /// Every dark-wake overlap of every counted assertion, in the order found; may overlap.
    std::vector<DateInterval> intervals;
};

std::vector<std::string> sortedStrings(const std::set<std::string>& strings) {
    std::vector<std::string> sorted(strings.begin(), strings.end());
    std::stable_sort(sorted.begin(), sorted.end(), canonicallyLess);
    return sorted;
}

Holder makeHolder(std::string name, const Accumulator& accumulator, double darkWakeMinutes) {
    Holder holder;
    holder.intervals = Holder::unionOf(accumulator.intervals);
    double seconds = 0;
    for (const auto& interval : holder.intervals) seconds += interval.duration;
    holder.minutes = seconds / 60;
    holder.share = holder.minutes / darkWakeMinutes;
    holder.processes = sortedStrings(accumulator.processes);
    holder.sources = sortedStrings(accumulator.sources);
    holder.assertionCount = accumulator.count;
    holder.name = std::move(name);
    return holder;
}

}  // namespace

std::vector<DateInterval> Holder::unionOf(std::vector<DateInterval> intervals) {
    std::stable_sort(
        intervals.begin(), intervals.end(),
        [](const DateInterval& a, const DateInterval& b) { return a.start < b.start; });
    std::vector<DateInterval> merged;
    for (const auto& interval : intervals) {
        // Touching intervals merge too: a start equal to the last end joins it.
        if (!merged.empty() && interval.start <= merged.back().end()) {
            auto& last = merged.back();
            last = DateInterval::between(last.start, std::max(last.end(), interval.end()));
        } else {
            merged.push_back(interval);
        }
    }
    return merged;
}

std::vector<Holder> NightSummary::holdersFrom(const std::vector<Assertion>& assertions,
                                              const std::vector<DateInterval>& darkWakes,
                                              const std::vector<Instant>& sleepStarts,
                                              double darkWakeMinutes) {
    const auto table = HolderNames::entries();
    if (darkWakes.empty()) return {};
    // The dark wakes do not overlap, so the last to start is the last to end.
    const Instant firstDarkWake = darkWakes.front().start;
    const Instant lastDarkWakeEnd = darkWakes.back().end();
    std::unordered_map<std::string, std::string> identities;
    std::unordered_map<std::string, Accumulator> accumulators;
    std::vector<DateInterval> overlaps;

    for (const auto& assertion : assertions) {
        if (!(assertion.end > assertion.start)) continue;

        // Most assertions of a long log lie outside the window: two comparisons, or else the
        // bisection, find that before any text is compared. (The type is tested after them, which
        // skips the same assertions.)
        if (!(assertion.end > firstDarkWake) || !(assertion.start < lastDarkWakeEnd)) continue;
        overlaps.clear();
        auto darkWake = std::upper_bound(
            darkWakes.begin(), darkWakes.end(), assertion.start,
            [](Instant start, const DateInterval& interval) { return start < interval.end(); });
        for (; darkWake != darkWakes.end() && darkWake->start < assertion.end; ++darkWake) {
            const Instant from = std::max(darkWake->start, assertion.start);
            const Instant to = std::min(darkWake->end(), assertion.end);
            if (to > from) overlaps.push_back(DateInterval::between(from, to));
        }
        if (overlaps.empty()) continue;
        if (displayOnlyTypes().contains(assertion.type)) continue;

        if (idleOnlyTypes().contains(assertion.type)) {
            // A sleep that began while the assertion was held shows it did not keep the Mac
            // awake: then none of its dark wake counts.
            const auto sleep =
                std::lower_bound(sleepStarts.begin(), sleepStarts.end(), assertion.start);
            if (sleep != sleepStarts.end() && *sleep < assertion.end) continue;
        }

        auto key = holderKey(assertion.process, assertion.name);
        auto known = identities.find(key);
        if (known == identities.end()) {
            known = identities.emplace(key, HolderNames::identity(key, table)).first;
        }
        auto& accumulator = accumulators[known->second];
        accumulator.processes.emplace(assertion.process.view());
        accumulator.sources.insert(std::move(key));
        accumulator.count += 1;
        accumulator.intervals.insert(accumulator.intervals.end(), overlaps.begin(), overlaps.end());
    }

    std::vector<Holder> holders;
    holders.reserve(accumulators.size());
    for (const auto& [name, accumulator] : accumulators) {
        holders.push_back(makeHolder(name, accumulator, darkWakeMinutes));
    }
    std::stable_sort(holders.begin(), holders.end(), [](const Holder& a, const Holder& b) {
        if (a.minutes != b.minutes) return a.minutes > b.minutes;
        return canonicallyLess(a.name, b.name);
    });
    return holders;
}

NightSummary::NightSummary(const PowerLog& log, DateInterval window) : window(window) {
    std::map<PowerState, double> seconds{
        {PowerState::awake, 0}, {PowerState::darkWake, 0}, {PowerState::asleep, 0}};
    double covered = 0;
    std::vector<DateInterval> darkWakes;
    std::vector<Instant> sleepStarts;
    const Instant windowEnd = window.end();

    for (const auto& stretch : log.stretches) {
        if (stretch.start < windowEnd && stretch.end > window.start) stretches.push_back(stretch);
        // Sleeps before the window count too: an assertion may reach back to them.
        if (stretch.state == PowerState::asleep) sleepStarts.push_back(stretch.start);
        const Instant lower = std::max(window.start, stretch.start);
        const Instant upper = std::min(windowEnd, stretch.end);
        if (upper > lower) {
            const double duration = upper - lower;
            seconds[stretch.state] += duration;
            if (stretch.state == PowerState::darkWake) {
                darkWakes.push_back(DateInterval::between(lower, upper));
            }
            covered += duration;
        }
    }
    const auto byStart = [](const DateInterval& a, const DateInterval& b) {
        return a.start < b.start;
    };
    std::stable_sort(darkWakes.begin(), darkWakes.end(), byStart);
    // The log's stretches come in order of their starts, so the sleeps nearly always do too.
    if (!std::is_sorted(sleepStarts.begin(), sleepStarts.end())) {
        std::stable_sort(sleepStarts.begin(), sleepStarts.end());
    }

    for (const auto& [state, value] : seconds) minutes[state] = value / 60;
    unknownMinutes = std::max(0.0, window.duration - covered) / 60;
    darkWakeMinutes = seconds[PowerState::darkWake] / 60;
    holders = holdersFrom(log.assertions, darkWakes, sleepStarts, darkWakeMinutes);
}

double NightSummary::minutesIn(PowerState state) const {
    const auto entry = minutes.find(state);
    return entry == minutes.end() ? 0 : entry->second;
}

std::int64_t NightSummary::thermalSleeps() const {
    const Instant windowEnd = window.end();
    return std::count_if(stretches.begin(), stretches.end(), [&](const Stretch& stretch) {
        return stretch.state == PowerState::asleep &&
               stretch.reason == "Dark Wake Thermal Emergency" && stretch.start >= window.start &&
               stretch.start < windowEnd;
    });
}

}  // namespace DormiscopeCore
