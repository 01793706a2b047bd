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
    return builder.finish();
}

}  // namespace

PowerLog PowerLog::parse(std::string_view text, Instant readAt) {
    LogLexer lines(text, readAt.secondsSinceUnixEpoch());
    Decoder decode;
    OpenHolds holds;
    StringTable strings;
    double lastLine = -std::numeric_limits<double>::infinity();
    // Room for more records than a log of this size holds (a few hundred bytes of lines come with
    // each), so that the lists are not moved as they grow; pages never written cost nothing.
    std::vector<Assertion> assertions;
    assertions.reserve(text.size() / 256);
    PageAdvice::preferHugePages(assertions.data(), assertions.capacity() * sizeof(Assertion));
    // A log is nearly always in time order: its events then make stretches as they come, and
    // none is kept.
    StretchBuilder builder(readAt, text.size() / 256, strings);
    double lastEvent = -std::numeric_limits<double>::infinity();
    bool inTimeOrder = true;

    while (const auto line = lines.next()) {
        if (const auto event = eventOf(*line, lastLine, decode)) {
            if (event->kind == EventKind::start) closeOpenHolds(holds, strings, assertions);
            inTimeOrder = inTimeOrder && event->time >= lastEvent;
            lastEvent = event->time;
            if (inTimeOrder) builder.add(*event);
        } else if (line->domain == "Assertions") {
            if (const auto parsed = parseAssertion(line->message)) {
                applyAssertion(line->message, *parsed, line->time, decode, holds, strings,
                               assertions);
            }
        }
        lastLine = std::max(lastLine, line->time);
    }

    PowerLog log{inTimeOrder ? builder.finish() : stretchesOutOfOrder(text, readAt, strings),
                 std::move(assertions)};
    closeOpenHolds(holds, strings, log.assertions);
    return log;
}

}  // namespace DormiscopeCore
