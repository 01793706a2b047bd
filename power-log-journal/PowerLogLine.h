#pragma once

#include <string>

#include "power-log-journal/JournalHistory.h"

namespace DormiscopePowerLog {

/// One line of the power log.
struct PowerLogLine {
    Microseconds time = 0;
    /// "Start", "Sleep", "Wake" or "Shutdown".
    std::string domain;
    std::string message;

    /// The line as printed, ending in a newline: "YYYY-MM-DD HH:MM:SS ±hhmm" in the local time
    /// zone with the offset in force at that instant, a space, the domain padded with spaces to 20
    /// characters, a TAB and the message. Fractions of a second are dropped.
    std::string text() const;

    friend bool operator==(const PowerLogLine&, const PowerLogLine&) = default;
};

}  // namespace DormiscopePowerLog
