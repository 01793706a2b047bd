/*
 * Turns journal entries, fed one at a time in the journal's order, into a power-log history. add
 * groups consecutive entries of one boot into runs and collects the records. finish walks those
 * runs back from the newest to fix the boots, then passes the records through keptFromState.
 * keptFromState trims the records with recordsFrom and sorts them.
 */
#include "power-log-journal/HistoryBuilder.h"

#include <set>

#include "power-log-journal/PowerLogLines.h"

namespace DormiscopePowerLog {

std::optional<Microseconds> recordsFrom(const std::vector<Boot>& boots,
                                        std::optional<Microseconds> lastSleepAtOrBefore,
                                        Microseconds cutoff) {
    std::optional<Microseconds> from;
    // The first boot counts only when it was already running at the cutoff.
    if (!boots.empty() && boots.front().first <= cutoff) from = boots.front().first;
    if (lastSleepAtOrBefore)
        from = std::max(from.value_or(*lastSleepAtOrBefore), *lastSleepAtOrBefore);
    // Worked example: boot started at 100, cutoff 150, last sleep at 120, so `from` is 120 -
    // reasonBefore.
    if (from) *from -= reasonBefore;
    return from;
}

void sortByTime(std::vector<SleepRecord>& records) {
    std::stable_sort(records.begin(), records.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
}

std::vector<SleepRecord> keptFromState(std::vector<SleepRecord> records,
                                       const std::vector<Boot>& boots,
                                       std::optional<Microseconds> lastSleep, Microseconds cutoff) {
    for (const auto& record : records) {
        if (record.isSleep() && record.time <= cutoff) {
            lastSleep = std::max(lastSleep.value_or(record.time), record.time);
        }
    }
    const auto from = recordsFrom(boots, lastSleep, cutoff);
    // Erasing before sorting is fine, since the test looks at each record alone.
    if (from) std::erase_if(records, [&](const SleepRecord& r) { return r.time < *from; });
    sortByTime(records);
    return records;
}

void HistoryBuilder::add(Microseconds time, std::string_view boot,
                         std::optional<SleepRecord> record) {
    // A boot that comes back after another starts a second run, so `runs_` can hold one id twice.
    if (runs_.empty() || runs_.back().id != boot) {
        runs_.push_back({std::string(boot), time, time});
    } else {
        runs_.back().last = time;
    }
    if (record) records_.push_back(std::move(*record));
}

JournalHistory HistoryBuilder::finish(Microseconds now) const {
    JournalHistory history;
    if (runs_.empty()) return history;
    history.cutoff = std::min(now, runs_.back().last) - historyLength;
    std::set<std::string_view> seen;
    // The `seen` set stops the walk at the first boot id met again.
    for (auto run = runs_.rbegin(); run != runs_.rend() && seen.insert(run->id).second; ++run) {
        history.boots.push_back(*run);
        // The boot is pushed before this test, so the boot running at the cutoff is kept.
        if (run->first <= history.cutoff) break;
    }
    std::reverse(history.boots.begin(), history.boots.end());

    // Every record is in `records_`, so no outside last sleep is needed.
    history.records = keptFromState(records_, history.boots, std::nullopt, history.cutoff);
    return history;
}

}  // namespace DormiscopePowerLog
