#include "DormiscopeCore/report/LogReport.h"

#include <utility>

#include "DormiscopeCore/log/PowerLog.h"
#include "DormiscopeCore/report/ChildProcess.h"
#include "DormiscopeCore/report/PowerLogReader.h"
#include "DormiscopeCore/text/MainBundle.h"

namespace DormiscopeCore {

namespace {

constexpr double day = 86400;

std::string describe(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "unknown error";
    }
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
    const auto log = PowerLog::parse(text, readAt);
    std::optional<Instant> logStart;
    if (!log.stretches.empty()) logStart = log.stretches.front().start;
    LogReport report{readAt, {}};
    for (const auto& window : windows(readAt, logStart)) report.days.emplace_back(log, window);
    return report;
}

std::future<LogReport> LogReport::read() {
    return std::async(std::launch::async, [] {
        const auto read = PowerLogReader::read().get();
        return build(read.text, read.readAt);
    });
}

LogReport::HelperFailed::HelperFailed(std::int32_t status, std::string message)
    : std::runtime_error("HelperFailed(status: " + std::to_string(status) + ", message: \"" +
                         message + "\")"),
      status(status),
      message(std::move(message)) {}

std::future<LogReport::HelperOutput> LogReport::helperOutput(std::function<LogReport()> read) {
    return std::async(std::launch::async, [read = std::move(read)]() -> HelperOutput {
        std::exception_ptr failure;
        try {
            return {0, Envelope{read(), std::nullopt}.encode()};
        } catch (...) {
            failure = std::current_exception();
        }
        try {
            return {1, Envelope{std::nullopt, describe(failure)}.encode()};
        } catch (...) {
            return {1, {}};
        }
    });
}

std::future<LogReport> LogReport::readInHelper() {
    return runHelper(MainBundle::main().bundleURL / "Contents/Helpers/dormiscope-read", {});
}

std::future<LogReport> LogReport::runHelper(std::filesystem::path executable,
                                            std::vector<std::string> arguments) {
    return std::async(std::launch::async,
                      [executable = std::move(executable), arguments = std::move(arguments)] {
                          const auto child = runChild(executable, arguments);
                          Envelope envelope;
                          try {
                              envelope = Envelope::decode(child.output);
                          } catch (const DecodingError&) {
                              // A helper that failed may have printed nothing or half a document:
                              // its status is what tells.
                              if (child.status != 0) throw HelperFailed(child.status, {});
                              throw;
                          }
                          if (envelope.report && child.status == 0)
                              return std::move(*envelope.report);
                          throw HelperFailed(child.status, envelope.error.value_or(""));
                      });
}

}  // namespace DormiscopeCore
