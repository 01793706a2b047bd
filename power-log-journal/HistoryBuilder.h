#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <systemd/sd-messages.h>
#include <vector>

#include "power-log-journal/JournalHistory.h"

namespace DormiscopePowerLog {

/// How far back the power log reaches: a day more than the seven 24-hour windows it serves.
inline constexpr Microseconds historyLength = 8LL * 86400 * 1'000'000;

/// One of the journal messages the power log is made of, by its MESSAGE_ID.
struct JournalMessage {
    std::string_view id;
    SleepRecord::Kind kind;
};
/// systemd-sleep's start and stop come first; logind's messages only explain them.
inline constexpr JournalMessage journalMessages[] = {
    {SD_MESSAGE_SLEEP_START_STR, SleepRecord::Kind::sleepStart},
    {SD_MESSAGE_SLEEP_STOP_STR, SleepRecord::Kind::sleepStop},
    {SD_MESSAGE_LID_CLOSED_STR, SleepRecord::Kind::lidClosed},
    {SD_MESSAGE_LID_OPENED_STR, SleepRecord::Kind::lidOpened},
    {SD_MESSAGE_POWER_KEY_STR, SleepRecord::Kind::powerKey},
};
inline constexpr std::size_t sleepMessageCount = 2;

/// The record that the entry at `time` of the boot `boot` makes: one of `journalMessages`, written
/// by root (user processes may log any MESSAGE_ID, but not under another user id); nothing for
/// any other entry. `field(name)` gives the value of the entry's field `name`, empty when it has
/// none; it is asked for "SLEEP" only for systemd-sleep's messages.
template <typename Field>
std::optional<SleepRecord> sleepRecord(Microseconds time, std::string_view boot, Field&& field) {
    const std::string id = field("MESSAGE_ID");
    const auto message = std::find_if(std::begin(journalMessages), std::end(journalMessages),
                                      [&](const JournalMessage& m) { return m.id == id; });
    if (message == std::end(journalMessages) || field("_UID") != "0") return std::nullopt;
    const bool isSleep = message < std::begin(journalMessages) + sleepMessageCount;
    return SleepRecord{time, message->kind, isSleep ? field("SLEEP") : std::string(),
                       std::string(boot)};
}

/// Where the records of a history begin: at the state the machine was in at `cutoff`, which the
/// boot running then (the first of `boots`, oldest first, when it started at or before the
/// cutoff) or the last sleep start or stop at or before the cutoff set, whichever came later; a
/// little earlier still, for the logind message that gave that sleep its reason. Nothing (all
/// records) when neither is known.
std::optional<Microseconds> recordsFrom(const std::vector<Boot>& boots,
                                        std::optional<Microseconds> lastSleepAtOrBefore,
                                        Microseconds cutoff);

/// Sorts records by time, keeping the journal's order among those of the same time.
void sortByTime(std::vector<SleepRecord>& records);

/// The records of a history: those of `records` from `recordsFrom` on, sorted by time. The last
/// sleep start or stop at or before `cutoff` is the later of `lastSleep` and the last among
/// `records`, so that records read from further back than needed (an index missed the last sleep)
/// make the history that reading them all makes.
std::vector<SleepRecord> keptFromState(std::vector<SleepRecord> records,
                                       const std::vector<Boot>& boots,
                                       std::optional<Microseconds> lastSleep, Microseconds cutoff);

/// Makes the history of the power log from every entry of a journal, given one at a time in the
/// journal's order: what reading through the journal's indexes finds, for a journal whose indexes
/// cannot be followed.
class HistoryBuilder {
public:
    /// Adds the next entry: its time, the id of its boot and the record it makes, if any.
    void add(Microseconds time, std::string_view boot, std::optional<SleepRecord> record);
    bool empty() const { return runs_.empty(); }

    /// The history of the entries added: its cutoff lies `historyLength` before the newest (the
    /// last added), or before `now` when that is earlier. The boots from the newest back to the
    /// first that started at or before the cutoff, each from its first entry to the entry before
    /// the next boot's first, ending early at a boot seen again after another (a clock set back
    /// interleaves them); the records from `recordsFrom` on.
    JournalHistory finish(Microseconds now) const;

private:
    /// Runs of consecutive entries of one boot, in the journal's order.
    std::vector<Boot> runs_;
    std::vector<SleepRecord> records_;
};

}  // namespace DormiscopePowerLog
