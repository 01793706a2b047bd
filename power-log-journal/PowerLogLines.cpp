#include "power-log-journal/PowerLogLines.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string_view>

namespace DormiscopePowerLog {

namespace {

using Kind = SleepRecord::Kind;

/// The reasons the log gives, all in one place: those of logind's messages, and those that stand
/// in for them by the kind of sleep.
struct Reason {
    std::string_view source;
    std::string_view text;
};
constexpr Reason reasons[] = {
    {"lid-closed", "Lid Closed"},
    {"lid-opened", "Lid Opened"},
    {"power-key", "Power Key"},
    {"suspend", "Suspend"},
    {"hibernate", "Hibernate"},
    {"hybrid-sleep", "Hybrid Sleep"},
    {"suspend-then-hibernate", "Suspend then Hibernate"},
};

std::string reasonFor(std::string_view source) {
    for (const auto& reason : reasons) {
        if (reason.source == source) return std::string(reason.text);
    }
    // A kind of sleep that a newer systemd added: its own name says best what it is.
    return std::string(source);
}

std::string_view sourceOf(Kind kind) {
    switch (kind) {
        case Kind::lidClosed:
            return "lid-closed";
        case Kind::lidOpened:
            return "lid-opened";
        case Kind::powerKey:
            return "power-key";
        case Kind::sleepStart:
        case Kind::sleepStop:
            break;
    }
    return {};
}

bool isSleep(const SleepRecord& record) {
    return record.kind == Kind::sleepStart || record.kind == Kind::sleepStop;
}

std::string kindOf(const SleepRecord& record) {
    return record.sleep.empty() ? "sleep" : record.sleep;
}

/// Finds the logind message that explains records[at]: one of `wanted`, not used yet, at most
/// `reasonBefore` earlier or `after` later, with no other sleep start or stop in between. Prefers
/// the nearest earlier one. Marks the message used, so that it explains nothing else.
std::optional<std::string> takeReason(const std::vector<SleepRecord>& records,
                                      std::vector<bool>& used, std::size_t at,
                                      std::initializer_list<Kind> wanted, Microseconds after) {
    const auto take = [&](std::size_t i) -> std::optional<std::string> {
        if (used[i] || std::find(wanted.begin(), wanted.end(), records[i].kind) == wanted.end()) {
            return std::nullopt;
        }
        used[i] = true;
        return reasonFor(sourceOf(records[i].kind));
    };
    const Microseconds time = records[at].time;
    for (std::size_t i = at;
         i-- > 0 && !isSleep(records[i]) && records[i].time >= time - reasonBefore;) {
        if (auto reason = take(i)) return reason;
    }
    for (std::size_t i = at + 1;
         i < records.size() && !isSleep(records[i]) && records[i].time <= time + after; ++i) {
        if (auto reason = take(i)) return reason;
    }
    return std::nullopt;
}

/// Orders lines of the same microsecond: a boot starts before anything else happens in it and
/// ends after everything else.
int rank(const PowerLogLine& line) {
    if (line.domain == "Start") return 0;
    if (line.domain == "Shutdown") return 2;
    return 1;
}

}  // namespace

std::vector<PowerLogLine> powerLogLines(const JournalHistory& history) {
    std::vector<PowerLogLine> lines;
    for (std::size_t i = 0; i < history.boots.size(); ++i) {
        const auto& boot = history.boots[i];
        lines.push_back({boot.first, "Start", "Boot " + boot.id});
        if (i + 1 < history.boots.size()) {
            lines.push_back({boot.last, "Shutdown", "Last journal entry of boot " + boot.id});
        }
    }

    const auto& records = history.records;
    std::vector<bool> used(records.size(), false);
    for (std::size_t i = 0; i < records.size(); ++i) {
        const auto& record = records[i];
        if (record.kind == Kind::sleepStart) {
            const auto reason = takeReason(records, used, i, {Kind::lidClosed, Kind::powerKey}, 0);
            lines.push_back({record.time, "Sleep",
                             "Entering Sleep state due to '" +
                                 reason.value_or(reasonFor(kindOf(record))) +
                                 "':SLEEP=" + kindOf(record)});
        } else if (record.kind == Kind::sleepStop) {
            const auto reason =
                takeReason(records, used, i, {Kind::lidOpened, Kind::powerKey}, reasonAfterWake);
            lines.push_back(
                {record.time, "Wake",
                 "Wake from " + kindOf(record) + (reason ? " due to " + *reason : std::string())});
        }
    }

    std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) {
        return a.time != b.time ? a.time < b.time : rank(a) < rank(b);
    });

    // Everything from the last state the machine was known to be in at the cutoff on.
    auto keepFrom = lines.begin();
    for (auto line = lines.begin(); line != lines.end() && line->time <= history.cutoff; ++line) {
        if (line->domain != "Shutdown") keepFrom = line;
    }
    lines.erase(lines.begin(), keepFrom);
    return lines;
}

}  // namespace DormiscopePowerLog
