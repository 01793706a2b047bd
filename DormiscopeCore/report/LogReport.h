#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "DormiscopeCore/log/DateInterval.h"
#include "DormiscopeCore/log/Instant.h"
#include "DormiscopeCore/log/PowerLog.h"
#include "DormiscopeCore/report/NightSummary.h"
#include "DormiscopeCore/system/ChildProcess.h"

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
    /// Cuts the windows of a log parsed with `readAt` and summarises each.
    static LogReport build(PowerLog log, Instant readAt);
    /// Runs the power-log command in this process and builds the report from its output, parsed
    /// while it comes: the helper program's read. Blocks while the command runs; fails as
    /// `PowerLogReader::read`.
    static LogReport read();

    // The helper protocol: the helper program prints an envelope and the application turns it
    // back into a report. Only declared here, as C++ adds no members to a type from elsewhere;
    // the types, the code and the envelope's JSON are in HelperProtocol.h and HelperProtocol.cpp.
    // Each call blocks the calling thread.

    /// The document the helper program prints: a report, or an error text with the power-log
    /// command's reason when it gave one.
    struct Envelope;
    /// A number that JSON cannot carry (not finite) was to be written.
    struct EncodingError;
    /// The helper's output is not an envelope.
    struct DecodingError;
    /// The helper ran but gave no report.
    struct HelperFailed;
    /// What the helper prints and the status it exits with.
    struct HelperOutput;

    /// The limits of the helper's run. It limits its power-log command already
    /// (`PowerLogReader::commandLimits`), so these guard against a helper that hangs or runs wild.
    /// Time: twice the command's, which leaves the helper as long again for its analysis of at
    /// most 2 GiB of log. Output: 256 MiB, where a week's report takes a few megabytes at most.
    /// Grace: longer than the helper's grace for its command, so that a helper told to end ends its
    /// command first. Should the application die, the helper gets SIGTERM, on which it ends its
    /// command's whole group, then itself.
    static const ChildLimits helperLimits;

    /// Runs `read` and turns its outcome into the helper's output: status 0 with a report
    /// envelope; status 1 with an error envelope when the read or the encoding failed; status 1
    /// and nothing at all when even the error cannot be encoded. Never throws.
    static HelperOutput helperOutput(const std::function<LogReport()>& read);
    /// Runs the helper program of the main bundle ("Contents/Helpers/dormiscope-read") within
    /// `helperLimits` and decodes its report.
    static LogReport readInHelper();
    /// Runs a helper program and decodes its report. Throws std::system_error when it cannot be
    /// started or its output not read, ChildStopped when it passes one of `limits` or this process
    /// ends its children, DecodingError when a helper that exited 0 printed no envelope, and
    /// HelperFailed when it exited otherwise or gave no report.
    static LogReport runHelper(const std::filesystem::path& executable,
                               const std::vector<std::string>& arguments,
                               const ChildLimits& limits = helperLimits);
};

}  // namespace DormiscopeCore
