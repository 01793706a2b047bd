#include "DormiscopeCore/report/LogReport.h"

#include <algorithm>
#include <utility>

#include "DormiscopeCore/log/PowerLog.h"
#include "DormiscopeCore/report/PowerLogReader.h"

namespace DormiscopeCore {

namespace {

constexpr double day = 86400;

/// Drops from a parsed log what no summary of a window inside `span` can see, keeping the order of
/// the rest, so that each summary looks through a few days of records rather than the whole log.
/// A summary sees the stretches that reach into its window and the assertions that overlap it;
/// and, of the stretches before, the sleeps that began while one of those assertions was held,
/// since such a sleep shows that the assertion did not keep the Mac awake. What is kept summarises
/// every window exactly as the whole log does.
void keepWhatWindowsSee(PowerLog& log, DateInterval span) {
    const Instant spanEnd = span.end();
    Instant heldSince = span.start;
    std::erase_if(log.assertions, [&](const Assertion& assertion) {
        if (!(assertion.end > assertion.start) || !(assertion.end > span.start) ||
            !(assertion.start < spanEnd)) {
            return true;
        }
        heldSince = std::min(heldSince, assertion.start);
        return false;
    });
    std::erase_if(log.stretches, [&](const Stretch& stretch) {
        return !(stretch.end > span.start) &&
               !(stretch.state == PowerState::asleep && stretch.start >= heldSince);
    });
}

}  // namespace

std::vector<DateInterval> LogReport::windows(Instant readAt, std::optional<Instant> logStart) {
    std::vector<DateInterval> windows;
    for (int i = 0; i < dayCount; ++i) {
        const Instant end = readAt + i * -day;
        const Instant start = end + -day;
        // A window is taken only when the log began before its end; the newest always is.
        if (i >= 1 && (!logStart || !(end > *logStart))) break;
        windows.push_back(DateInterval::between(start, end));
    }
    return windows;
}

LogReport LogReport::build(std::string_view text, Instant readAt) {
    return build(PowerLog::parse(text, readAt), readAt);
}

LogReport LogReport::build(PowerLog log, Instant readAt) {
    std::optional<Instant> logStart;
    if (!log.stretches.empty()) logStart = log.stretches.front().start;
    const auto cut = windows(readAt, logStart);
    keepWhatWindowsSee(log, DateInterval::between(cut.back().start, readAt));
    LogReport report{readAt, {}};
    for (const auto& window : cut) report.days.emplace_back(log, window);
    return report;
}

LogReport LogReport::read() {
    auto read = PowerLogReader::read();
    return build(std::move(read.log), read.readAt);
}

}  // namespace DormiscopeCore
