#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "DormiscopeCore/log/Instant.h"

namespace DormiscopeBench {

/// What a generated log looks like.
struct LogShape {
    /// About this many bytes.
    std::size_t bytes = 100 << 20;
    /// When the log is read: its last line is written at this second or at most a second before
    /// it, so that every line counts.
    DormiscopeCore::Instant readAt;
    /// How many lines, spread evenly over the log, carry bytes that are not UTF-8: a process name
    /// cut in the middle of a character, or a Latin-1 letter in another domain's message.
    int damagedLines = 0;
    /// Nine lines in ten are assertion traffic (three in four otherwise), with a record for every
    /// two or three of them.
    bool assertionHeavy = false;
    std::uint64_t seed = 1;
};

/// A synthetic power log in the layout pmset writes: repeated nights of sleep, dark wakes with
/// assertion traffic, wakes and the odd restart, interleaved with lines of other domains, headers
/// and long lines. The same shape always gives the same text.
std::string generatePowerLog(const LogShape& shape);

/// The logs the benchmarks read, of about 100 MB each.
enum class BenchmarkLog {
    /// Three lines in four are assertion traffic, all of it UTF-8.
    typical,
    /// The typical log with 400 damaged lines.
    damaged,
    /// The damaged log with its ill-formed bytes already replaced by U+FFFD, as the helper reads
    /// the damaged one.
    repaired,
    /// Nine lines in ten are assertion traffic.
    assertionHeavy,
};

struct GeneratedLog {
    std::string text;
    DormiscopeCore::Instant readAt;
};

/// The log, generated the first time it is asked for to end at that moment, and then kept.
const GeneratedLog& benchmarkLog(BenchmarkLog log);

}  // namespace DormiscopeBench
