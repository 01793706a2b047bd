#include "power-log-journal/PowerLogLines.h"

#include <algorithm>
#include <initializer_list>
#include <limits>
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
    {"sleep", "Sleep"},
};

/// The reason of a source of `reasons`.
std::string reasonFor(std::string_view source) {
    const auto reason = std::find_if(std::begin(reasons), std::end(reasons),
                                     [&](const Reason& r) { return r.source == source; });
    return std::string(reason->text);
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

/// The kind of sleep as the log names it: one that systemd-sleep writes, or "sleep" for any other
/// `SLEEP` field. Only root writes the field, yet printed as it stands it could forge a line (with
/// a newline) or a reason the analysis gives a meaning to ("Dark Wake Thermal Emergency").
std::string_view kindOf(const SleepRecord& record) {
    constexpr std::string_view kinds[] = {"suspend", "hibernate", "hybrid-sleep",
                                          "suspend-then-hibernate"};
    const auto kind = std::find(std::begin(kinds), std::end(kinds), record.sleep);
    return kind == std::end(kinds) ? "sleep" : *kind;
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
         i-- > 0 && !records[i].isSleep() && records[i].time >= time - reasonBefore;) {
        if (auto reason = take(i)) return reason;
    }
    for (std::size_t i = at + 1;
         i < records.size() && !records[i].isSleep() && records[i].time <= time + after; ++i) {
        if (auto reason = take(i)) return reason;
    }
    return std::nullopt;
}

/// A line with what orders it among those of the same microsecond: the place of its boot in the
/// history (-1 for a record of an older boot), so that a boot ends before the next one starts,
/// and its rank, so that a boot starts before anything else happens in it and ends after
/// everything else.
struct PlacedLine {
    PowerLogLine line;
    std::ptrdiff_t boot;
    int rank;
};

}  // namespace

std::vector<PowerLogLine> powerLogLines(const JournalHistory& history) {
    const auto& boots = history.boots;
    std::vector<PlacedLine> placed;
    // A clock that starts behind (no working clock chip, or a power loss while asleep) stamps a
    // boot's first entries earlier than the last entry of a boot before: the boot starts, and its
    // lines lie, no earlier than that entry. A boot's own first entry is no such bound: a single
    // damaged stamp there would move all its lines.
    std::vector<Microseconds> floors;
    for (std::size_t i = 0; i < boots.size(); ++i) {
        const auto& boot = boots[i];
        const auto place = static_cast<std::ptrdiff_t>(i);
        const Microseconds floor = i == 0 ? std::numeric_limits<Microseconds>::min()
                                          : std::max(floors.back(), boots[i - 1].last);
        floors.push_back(floor);
        placed.push_back({{std::max(boot.first, floor), "Start", "Boot " + boot.id}, place, 0});
        if (i + 1 < boots.size()) {
            placed.push_back(
                {{std::max(boot.last, floor), "Shutdown", "Last journal entry of boot " + boot.id},
                 place,
                 2});
        }
    }
    const auto placeRecord = [&](const SleepRecord& record, std::string domain,
                                 std::string message) {
        const auto boot = std::find_if(boots.begin(), boots.end(),
                                       [&](const Boot& b) { return b.id == record.boot; });
        const auto place = boot == boots.end() ? -1 : boot - boots.begin();
        const Microseconds time =
            place < 0 ? record.time
                      : std::max(record.time, floors[static_cast<std::size_t>(place)]);
        placed.push_back({{time, std::move(domain), std::move(message)}, place, 1});
    };

    const auto& records = history.records;
    std::vector<bool> used(records.size(), false);
    for (std::size_t i = 0; i < records.size(); ++i) {
        const auto& record = records[i];
        const std::string kind(kindOf(record));
        if (record.kind == Kind::sleepStart) {
            const auto reason = takeReason(records, used, i, {Kind::lidClosed, Kind::powerKey}, 0);
            placeRecord(record, "Sleep",
                        "Entering Sleep state due to '" + reason.value_or(reasonFor(kind)) +
                            "':SLEEP=" + kind);
        } else if (record.kind == Kind::sleepStop) {
            const auto reason =
                takeReason(records, used, i, {Kind::lidOpened, Kind::powerKey}, reasonAfterWake);
            placeRecord(record, "Wake",
                        "Wake from " + kind + (reason ? " due to " + *reason : std::string()));
        }
    }

    std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) {
        if (a.line.time != b.line.time) return a.line.time < b.line.time;
        return a.boot != b.boot ? a.boot < b.boot : a.rank < b.rank;
    });

    // Everything from the last state the machine was known to be in at the cutoff on.
    auto keepFrom = placed.begin();
    for (auto at = placed.begin(); at != placed.end() && at->line.time <= history.cutoff; ++at) {
        if (at->line.domain != "Shutdown") keepFrom = at;
    }
    std::vector<PowerLogLine> lines;
    lines.reserve(static_cast<std::size_t>(placed.end() - keepFrom));
    for (auto at = keepFrom; at != placed.end(); ++at) lines.push_back(std::move(at->line));
    return lines;
}

}  // namespace DormiscopePowerLog
