#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "DormiscopeCore/log/DateInterval.h"
#include "DormiscopeCore/log/Instant.h"
#include "DormiscopeCore/report/NightSummary.h"

namespace DormiscopeCore {

/// The result of one log read: up to seven 24-hour windows, newest first, measured back from the
/// moment the log was read.
struct LogReport {
    /// The largest number of windows.
    static constexpr int dayCount = 7;

    /// When the power-log command had exited.
    Instant readAt;
    /// Window i ends `i` days before `readAt` and lasts one day.
    std::vector<NightSummary> days;

    /// The windows of a read, newest first: the last 24 hours, then each earlier day that ends
    /// after `logStart`, the start of the log's first stretch.
    static std::vector<DateInterval> windows(Instant readAt, std::optional<Instant> logStart);
    /// Parses the log text, cuts its windows and summarises each.
    static LogReport build(std::string_view text, Instant readAt);
    /// Runs the power-log command in this process and builds the report from its output.
    static std::future<LogReport> read();

    /// The document the helper program prints: a report or an error text.
    struct Envelope;

    /// A number that JSON cannot carry (not finite) was to be written.
    struct EncodingError : std::runtime_error {
        using std::runtime_error::runtime_error;
    };
    /// The helper's output is not an envelope.
    struct DecodingError : std::runtime_error {
        using std::runtime_error::runtime_error;
    };
    /// The helper ran but gave no report.
    struct HelperFailed : std::runtime_error {
        HelperFailed(std::int32_t status, std::string message);

        /// The exit status, or the number of the signal that ended the helper.
        std::int32_t status;
        /// The envelope's error text, or empty.
        std::string message;

        friend bool operator==(const HelperFailed& a, const HelperFailed& b) {
            return a.status == b.status && a.message == b.message;
        }
    };

    /// What the helper prints and the status it exits with.
    struct HelperOutput {
        std::int32_t status;
        std::string json;
    };

    /// On a worker thread, runs `read` and turns its outcome into the helper's output: status 0
    /// with a report envelope; status 1 with an error envelope when the read or the encoding
    /// failed; status 1 and nothing at all when even the error cannot be encoded.
    static std::future<HelperOutput> helperOutput(std::function<LogReport()> read);
    /// Runs the helper program of the main bundle ("Contents/Helpers/dormiscope-read") and
    /// decodes its report.
    static std::future<LogReport> readInHelper();
    /// Runs a helper program on a worker thread and decodes its report. The future throws
    /// std::system_error when it cannot be started or its output not read, DecodingError when a
    /// helper that exited 0 printed no envelope, and HelperFailed when it exited otherwise or
    /// gave no report.
    static std::future<LogReport> runHelper(std::filesystem::path executable,
                                            std::vector<std::string> arguments);
};

struct LogReport::Envelope {
    std::optional<LogReport> report;
    std::optional<std::string> error;

    /// Compact JSON, without a trailing newline. Throws EncodingError when a number is not
    /// finite.
    std::string encode() const;
    /// Throws DecodingError for anything but a well-formed envelope.
    static Envelope decode(std::string_view json);
};

}  // namespace DormiscopeCore
