#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "DormiscopeCore/log/Instant.h"
#include "DormiscopeCore/log/SharedString.h"

namespace DormiscopeCore {

namespace parser {
struct ParseState;
}

/// The three power states of the Mac, in this order.
enum class PowerState { awake, darkWake, asleep };

/// The fixed text that names a state: "awake", "darkWake" or "asleep".
std::string_view rawValue(PowerState state);
/// The state whose raw text is exactly `text` (case-sensitive), or nothing.
std::optional<PowerState> powerState(std::string_view rawValue);

/// One stretch of the log in one power state.
struct Stretch {
    PowerState state = PowerState::awake;
    Instant start;
    Instant end;
    /// The wake or sleep reason the log gave for entering the state. An empty reason is a reason:
    /// it differs from an absent one. A log gives the same few reasons again and again, so the
    /// stretches of a parse share them.
    std::optional<SharedString> reason;

    friend bool operator==(const Stretch&, const Stretch&) = default;
};

/// One sleep-assertion interval taken from the log. A log repeats its few process names, types
/// and names in every record, so its assertions share the texts.
struct Assertion {
    SharedString process;
    /// For instance "PreventUserIdleSystemSleep", or the 16-byte "Kernel Assertion".
    SharedString type;
    /// The assertion's name without its quotes; empty when the log gave none.
    SharedString name;
    Instant start;
    /// When it ended, or when it was last seen held.
    Instant end;

    friend bool operator==(const Assertion&, const Assertion&) = default;
};

/// The parsed power log (the text that `pmset -g log` prints).
///
/// Stretches come in increasing start order, never overlap, are each longer than zero and end no
/// later than the `readAt` they were parsed with; one cut off by the end of the log ends exactly
/// at `readAt`. Consecutive stretches may share a state. Assertions come in the order the log
/// showed them ending or the parser closed them, each ending at or after its start.
struct PowerLog {
    std::vector<Stretch> stretches;
    std::vector<Assertion> assertions;

    /// Parses the log's text. Lines of any other shape, with an invalid time stamp or later than
    /// `readAt`, are skipped; nothing fails. Each text kept is decoded on its own, so a text with
    /// ill-formed UTF-8 gives the log that it gives with those bytes replaced by U+FFFD.
    static PowerLog parse(std::string_view text, Instant readAt);

    /// Parses a log while it is still being read, one piece of whole lines at a time, before the
    /// read time is known. The pieces may hold ill-formed UTF-8: the parse decodes each text it
    /// keeps, so the log is the one the text gives with its ill-formed bytes replaced.
    class Parser {
    public:
        Parser();
        Parser(const Parser&) = delete;
        Parser& operator=(const Parser&) = delete;
        ~Parser();

        /// Parses the next piece of the log: whole lines, each ending in a line feed, but for
        /// the last line of the log. Lines later than `latest` (seconds since 1970), the time
        /// the piece was read by, are skipped. The bytes must stay where they are until the
        /// parsed log is no longer used.
        void read(std::string_view lines, double latest);
        /// The log that `parse` gives for the whole text and `readAt`, or nothing where the pieces
        /// cannot tell it and the whole text is to be parsed: a line was skipped as later than its
        /// piece's time, a line taken is not earlier than `readAt`, or the power events came out
        /// of time order. Ends the parse.
        std::optional<PowerLog> finish(Instant readAt);

    private:
        std::unique_ptr<parser::ParseState> state_;
    };

    // The building blocks of the parser, exposed for testing. Times are seconds since 1970.

    /// The action word of an "Assertions" message, in the order the words are tried.
    enum class AssertionAction {
        created,
        released,
        summary,
        clientDied,
        timedOut,
        turnedOn,
        turnedOff,
        capExpired
    };

    /// A byte range within an "Assertions" message.
    struct Range {
        std::size_t begin = 0;
        std::size_t end = 0;

        std::string_view in(std::string_view message) const {
            return message.substr(begin, end - begin);
        }
        friend bool operator==(const Range&, const Range&) = default;
    };

    /// A parsed "Assertions" message whose action opens, refreshes or closes a hold.
    struct ParsedAssertion {
        AssertionAction action;
        std::int64_t pid;
        /// How long the assertion had been held, in seconds.
        double held;
        Range process;
        Range type;
        Range name;
        Range id;
    };

    /// The UTC time of a line's 25-byte time stamp ("2024-05-01 10:00:00 +0200"), or nothing
    /// when it is not a valid one.
    static std::optional<double> parseTimestamp(std::string_view stamp);
    /// The decimal value of exactly `count` ASCII digits at `offset`, or nothing.
    static std::optional<int> parseDigits(std::string_view bytes, std::size_t offset,
                                          std::size_t count);
    /// Days from 1970-01-01 to a date of the proleptic Gregorian calendar (negative before).
    static std::int64_t daysFromCivil(std::int64_t year, int month, int day);
    /// The seconds of a held time "H:MM:SS" (any number of hour digits), or nothing.
    static std::optional<double> parseDuration(std::string_view heldTime);
    /// The fields of an "Assertions" message, or nothing when it does not parse or its action
    /// ("Created", "TurnedOn") yields nothing.
    static std::optional<ParsedAssertion> parseAssertion(std::string_view message);
};

}  // namespace DormiscopeCore

/// A state hashes like the text that names it.
template <>
struct std::hash<DormiscopeCore::PowerState> {
    std::size_t operator()(DormiscopeCore::PowerState state) const noexcept {
        return std::hash<std::string_view>{}(DormiscopeCore::rawValue(state));
    }
};
