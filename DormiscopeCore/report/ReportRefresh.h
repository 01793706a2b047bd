#pragma once

#include <exception>
#include <optional>
#include <variant>

#include "DormiscopeCore/log/Instant.h"
#include "DormiscopeCore/report/LogReport.h"

namespace DormiscopeCore {

/// Which report is on screen, and whether a read is running or has failed.
class ReportState {
public:
    enum class Case {
        /// A read is running; the report shown is the one on screen when it started, if any.
        reading,
        /// The last read succeeded.
        loaded,
        /// The last read failed; the report shown is the one still on screen, if any.
        failed,
        /// Nothing has been read yet.
        noReport
    };

    static ReportState reading(std::optional<LogReport> previous) {
        return {Case::reading, std::move(previous)};
    }
    static ReportState loaded(LogReport report) { return {Case::loaded, std::move(report)}; }
    static ReportState failed(std::optional<LogReport> previous) {
        return {Case::failed, std::move(previous)};
    }
    static ReportState noReport() { return {Case::noReport, std::nullopt}; }

    Case kind() const { return case_; }
    /// The report to show: the loaded one, or the previous one of a running or failed read.
    const LogReport* shown() const { return report_ ? &*report_ : nullptr; }

private:
    ReportState(Case kind, std::optional<LogReport> report)
        : case_(kind), report_(std::move(report)) {}

    friend class ReportRefresh;

    Case case_;
    std::optional<LogReport> report_;
};

/// When the log is read again. Reads no clock and starts nothing: the caller passes `now`, asks
/// before every read and reports every outcome.
class ReportRefresh {
public:
    enum class Trigger { launch, wake, opened, manual };

    /// How long after the last allowed read an `opened` trigger reads nothing, in seconds.
    static constexpr double maxAge = 3600.0;

    /// The outcome of a read: a report, or the error it failed with.
    using Outcome = std::variant<LogReport, std::exception_ptr>;

    const ReportState& state() const { return state_; }

    /// Whether to start a read now. Never while one runs; for `opened` not within `maxAge` of the
    /// last allowed read (a clock set back counts as within). When it answers true the state is
    /// already `reading`, keeping the report on screen, and the attempt is stamped with `now`.
    bool shouldRead(Trigger trigger, Instant now);
    /// Records the outcome of the read: a report is loaded; a failure keeps the report shown.
    void finished(Outcome outcome);

private:
    ReportState state_ = ReportState::noReport();
    std::optional<Instant> lastAttempt_;
};

}  // namespace DormiscopeCore
