#include "DormiscopeCore/log/PowerLog.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "DormiscopeCore/log/LogLexer.h"
#include "DormiscopeCore/log/OpenHolds.h"
#include "DormiscopeCore/log/StretchBuilder.h"
#include "DormiscopeCore/system/PageAdvice.h"

namespace DormiscopeCore {

std::string_view rawValue(PowerState state) {
    switch (state) {
        case PowerState::awake:
            return "awake";
        case PowerState::darkWake:
            return "darkWake";
        case PowerState::asleep:
            return "asleep";
    }
    return {};
}

std::optional<PowerState> powerState(std::string_view rawValue) {
    for (auto state : {PowerState::awake, PowerState::darkWake, PowerState::asleep}) {
        if (DormiscopeCore::rawValue(state) == rawValue) return state;
    }
    return std::nullopt;
}

namespace {

using namespace parser;

/// The power event that `line` makes, or nothing: Sleep lines that enter a state, and DarkWake,
/// Wake, Start and SleepAborted lines make one. `lastLine` is the latest time of the lines before.
std::optional<Event> eventOf(const LogLine& line, double lastLine, Decoder& decode) {
    const auto [time, domain, message] = line;
    // A reason is a piece of its line's message, decoded as an assertion's pieces are.
    const auto decoded = [&](std::optional<std::string_view> piece) {
        if (piece) {
            decode.message(line.message);
            piece = decode(*piece);
        }
        return piece;
    };
    // The domain names are ASCII, so comparing the raw bytes matches comparing decoded text.
    if (domain == "Sleep") {
        if (startsWith(message, "Entering Sleep state")) {
            return Event{EventKind::state, PowerState::asleep, time, decoded(line.sleepReason()),
                         lastLine};
        }
        if (startsWith(message, "Entering DarkWake state")) {
            return Event{EventKind::state, PowerState::darkWake, time, decoded(line.sleepReason()),
                         lastLine};
        }
    } else if (domain == "DarkWake") {
        return Event{EventKind::state, PowerState::darkWake, time, decoded(line.wakeReason()),
                     lastLine};
    } else if (domain == "Wake") {
        return Event{EventKind::state, PowerState::awake, time, decoded(line.wakeReason()),
                     lastLine};
    } else if (domain == "Start") {
        return Event{EventKind::start, PowerState::awake, time, std::nullopt, lastLine};
    } else if (domain == "SleepAborted") {
        return Event{EventKind::sleepAborted, PowerState::awake, time, std::nullopt, lastLine};
    }
    return std::nullopt;
}

/// The stretches of a log whose events are not in time order: its lines are read once more for
/// their events alone, which are then put in order, those at equal times in text order.
std::vector<Stretch> stretchesOutOfOrder(std::string_view text, Instant readAt,
                                         StringTable& strings) {
    LogLexer lines(text, readAt.secondsSinceUnixEpoch());
    Decoder decode;
    std::vector<Event> events;
    double lastLine = -std::numeric_limits<double>::infinity();
    while (const auto line = lines.next()) {
        if (const auto event = eventOf(*line, lastLine, decode)) events.push_back(*event);
        lastLine = std::max(lastLine, line->time);
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& a, const Event& b) { return a.time < b.time; });
    StretchBuilder builder(readAt, events.size(), strings);
    for (const auto& event : events) builder.add(event);
    return builder.finish(readAt);
}

}  // namespace

namespace parser {

/// What a parse has gathered from the lines read so far.
struct ParseState {
    /// Room is made for `capacity` records and stretches at once, so that the lists are not moved
    /// as they grow; pages never written cost nothing.
    ParseState(Instant readAt, std::size_t capacity) : builder(readAt, capacity, strings) {
        assertions.reserve(capacity);
        PageAdvice::preferHugePages(assertions.data(), assertions.capacity() * sizeof(Assertion));
    }

    /// Reads the lines of `text`, skipping those later than `latest` (seconds since 1970).
    void read(std::string_view text, double latest) {
        LogLexer lines(text, std::numeric_limits<double>::infinity());
        while (const auto line = lines.next()) {
            if (line->time > latest) {
                skippedLater = true;
                continue;
            }
            if (const auto event = eventOf(*line, lastLine, decode)) {
                if (event->kind == EventKind::start) closeOpenHolds(holds, strings, assertions);
                inTimeOrder = inTimeOrder && event->time >= lastEvent;
                lastEvent = event->time;
                // A log is nearly always in time order: its events then make stretches as they
                // come, and none is kept.
                if (inTimeOrder) builder.add(*event);
            } else if (line->domain == "Assertions") {
                if (const auto parsed = PowerLog::parseAssertion(line->message)) {
                    applyAssertion(line->message, *parsed, line->time, decode, holds, strings,
                                   assertions);
                }
            }
            lastLine = std::max(lastLine, line->time);
        }
    }

    /// The log of `stretches` and the records, the holds still open closed.
    PowerLog finish(std::vector<Stretch> stretches) {
        PowerLog log{std::move(stretches), std::move(assertions)};
        closeOpenHolds(holds, strings, log.assertions);
        return log;
    }

    Decoder decode;
    OpenHolds holds;
    StringTable strings;
    std::vector<Assertion> assertions;
    StretchBuilder builder;
    /// The latest time of the lines taken so far.
    double lastLine = -std::numeric_limits<double>::infinity();
    double lastEvent = -std::numeric_limits<double>::infinity();
    bool inTimeOrder = true;
    /// Whether a line was skipped as later than the time its piece was read with.
    bool skippedLater = false;
};

}  // namespace parser

PowerLog PowerLog::parse(std::string_view text, Instant readAt) {
    // A few hundred bytes of lines come with each record.
    ParseState state(readAt, text.size() / 256);
    state.read(text, readAt.secondsSinceUnixEpoch());
    return state.finish(state.inTimeOrder ? state.builder.finish(readAt)
                                          : stretchesOutOfOrder(text, readAt, state.strings));
}

PowerLog::Parser::Parser()
    : state_(std::make_unique<ParseState>(
          Instant::sinceUnixEpoch(std::numeric_limits<double>::infinity()), 0)) {}

PowerLog::Parser::~Parser() = default;

void PowerLog::Parser::read(std::string_view lines, double latest) {
    state_->read(lines, latest);
}

std::optional<PowerLog> PowerLog::Parser::finish(Instant readAt) {
    auto& state = *state_;
    if (state.skippedLater || !(state.lastLine < readAt.secondsSinceUnixEpoch()) ||
        !state.inTimeOrder) {
        return std::nullopt;
    }
    return state.finish(state.builder.finish(readAt));
}

}  // namespace DormiscopeCore
