#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace DormiscopePowerLog {

/// Times are the journal's realtime stamps: microseconds since 1970-01-01 00:00:00 UTC. The
/// journal holds only stamps above 0 and below 2^55 (in the year 3111), so that sums and
/// differences of a few of them never overflow.
using Microseconds = std::int64_t;

/// One boot of the machine, as its entries in the journal show it.
struct Boot {
    /// The boot's id (`_BOOT_ID`), 32 lowercase hexadecimal digits.
    std::string id;
    /// The time of its first entry.
    Microseconds first = 0;
    /// The time of its last entry.
    Microseconds last = 0;

    friend bool operator==(const Boot&, const Boot&) = default;
};

/// One journal message about sleeping: systemd-sleep's start and stop, or a logind event that
/// can explain them.
struct SleepRecord {
    enum class Kind { sleepStart, sleepStop, lidClosed, lidOpened, powerKey };

    Microseconds time = 0;
    Kind kind = Kind::sleepStart;
    /// The `SLEEP` field of a start or stop (suspend, hibernate, hybrid-sleep,
    /// suspend-then-hibernate); empty when the message has none. Written as the journal holds it:
    /// it may be any bytes.
    std::string sleep;
    /// The id of the boot that wrote it, as `Boot::id`; empty when not known.
    std::string boot = {};

    /// A start or stop of systemd-sleep, not a logind message.
    bool isSleep() const { return kind == Kind::sleepStart || kind == Kind::sleepStop; }

    friend bool operator==(const SleepRecord&, const SleepRecord&) = default;
};

/// What the power log is made of: the boots and sleep records from a little before `cutoff` on.
struct JournalHistory {
    /// Oldest first.
    std::vector<Boot> boots;
    /// In time order.
    std::vector<SleepRecord> records;
    /// Lines older than this are left out, except the last sleep, wake or start at or before it,
    /// which tells the state the machine was in at that moment.
    Microseconds cutoff = 0;
};

}  // namespace DormiscopePowerLog
