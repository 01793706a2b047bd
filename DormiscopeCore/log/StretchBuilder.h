#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "DormiscopeCore/log/Instant.h"
#include "DormiscopeCore/log/PowerLog.h"
#include "DormiscopeCore/log/StringTable.h"

// The parts of `PowerLog::parse`, for its own use. Times are seconds since 1970.
namespace DormiscopeCore::parser {

enum class EventKind { state, start, sleepAborted };

struct Event {
    EventKind kind;
    /// The state entered, for a state event.
    PowerState state;
    double time;
    /// The decoded reason, a view that lasts for the whole parse.
    std::optional<std::string_view> reason;
    /// The latest time of the accepted lines before this event's own line, or minus infinity.
    double lastLine;
};

/// Turns the power events, in time order, into stretches: each event ends the stretch open before
/// it, and a state or a start opens the next. The stretch open after the last event ends at the
/// read time; stretches that would not be longer than zero are dropped.
class StretchBuilder {
public:
    /// Room for `capacity` stretches is made at once; the reasons are looked up in `strings`. A
    /// stretch that an event ends at exactly `readAt` ends at `readAt` itself; a builder that
    /// learns the read time only when it finishes is given one later than every event.
    StretchBuilder(Instant readAt, std::size_t capacity, StringTable& strings);

    void add(const Event& event);
    /// The stretches, the open one ended at `readAt`, no earlier than the last event.
    std::vector<Stretch> finish(Instant readAt);

private:
    struct Open {
        PowerState state;
        double start;
        std::optional<std::string_view> reason;
    };

    /// Appends the open stretch up to `end` when that leaves it longer than zero.
    void close(double end);

    Instant readAt_;
    double readAtSeconds_;
    StringTable& strings_;
    std::optional<Open> open_;
    std::vector<Stretch> stretches_;
};

}  // namespace DormiscopeCore::parser
