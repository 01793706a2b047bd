#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "DormiscopeCore/report/LogReport.h"

// Both ends of the exchange between the helper program and the application: the envelope the
// helper prints and its JSON form, the status it exits with, running the helper, and the errors of
// running it and reading its output. Its functions are the report's own statics
// (`LogReport::helperOutput`, `LogReport::readInHelper`, `LogReport::runHelper`), declared with
// the report and defined with the envelope in HelperProtocol.cpp.

namespace DormiscopeCore {

struct LogReport::Envelope {
    std::optional<LogReport> report;
    std::optional<std::string> error;
    /// Beside an error: why the power-log command failed, in its own words
    /// (`PowerLogReader::CommandFailed::reason`); absent when it gave none.
    std::optional<std::string> reason{};

    /// Compact JSON, without a trailing newline. Throws EncodingError when a number is not
    /// finite.
    std::string encode() const;
    /// Throws DecodingError for anything but a well-formed envelope, for a document that nests
    /// arrays and objects more than 64 levels deep (told before it is built), and for a report
    /// that holds more than a built one can: more than `LogReport::dayCount` days; days that are
    /// not newest first and touching, the newest ending at the read; a window longer than a day;
    /// an instant (the read, a window's start, a stretch's start or end) outside the years 0000
    /// to 9999 that the log's time stamps can name; a stretch that does not last or does not
    /// overlap its window; minutes (of a state, not in the log, of dark wake, of a holder) that
    /// are negative or longer than the window; a holder's interval outside its window; a
    /// holder's share of the dark wake outside 0 to 1, or a negative count of its assertions.
    /// Windows and intervals get a millisecond to spare for the rounding of their ends, a share
    /// a millionth.
    static Envelope decode(std::string_view json);
};

struct LogReport::EncodingError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct LogReport::DecodingError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct LogReport::HelperFailed : std::runtime_error {
    HelperFailed(std::int32_t status, std::string message);
    HelperFailed(std::int32_t status, std::string message, std::string reason);

    /// The exit status, or the number of the signal that ended the helper.
    std::int32_t status;
    /// The envelope's error text, or empty.
    std::string message;
    /// The envelope's reason: why the power-log command failed, in its own words; or empty.
    std::string reason;

    friend bool operator==(const HelperFailed& a, const HelperFailed& b) {
        return a.status == b.status && a.message == b.message && a.reason == b.reason;
    }
};

struct LogReport::HelperOutput {
    std::int32_t status;
    std::string json;
};

}  // namespace DormiscopeCore
