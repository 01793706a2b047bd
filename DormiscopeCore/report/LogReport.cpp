#include "DormiscopeCore/report/LogReport.h"

#include "DormiscopeCore/log/PowerLog.h"
#include "DormiscopeCore/report/PowerLogReader.h"

namespace DormiscopeCore {

namespace {

constexpr double day = 86400;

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
    const auto log = PowerLog::parse(text, readAt);
    std::optional<Instant> logStart;
    if (!log.stretches.empty()) logStart = log.stretches.front().start;
    LogReport report{readAt, {}};
    for (const auto& window : windows(readAt, logStart)) report.days.emplace_back(log, window);
    return report;
}

LogReport LogReport::read() {
    const auto read = PowerLogReader::read();
    return build(read.text, read.readAt);
}

}  // namespace DormiscopeCore
