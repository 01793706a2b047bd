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

PowerLog PowerLog::parse(std::string_view text, Instant readAt) {
    using namespace parser;
    LogLexer lines(text, readAt.secondsSinceUnixEpoch());
    Decoder decode(text);
    OpenHolds holds;
    StringTable strings;
    double lastLine = -std::numeric_limits<double>::infinity();
    // Room for more records than a log of this size holds (a few hundred bytes of lines come with
    // each), so that the lists are not moved as they grow; pages never written cost nothing.
    std::vector<Event> events;
    events.reserve(text.size() / 256);
    PageAdvice::preferHugePages(events.data(), events.capacity() * sizeof(Event));
    std::vector<Assertion> assertions;
    assertions.reserve(text.size() / 256);
    PageAdvice::preferHugePages(assertions.data(), assertions.capacity() * sizeof(Assertion));

    // A reason is a piece of its line's message, decoded as an assertion's pieces are.
    const auto decoded = [&](std::string_view message, std::optional<std::string_view> piece) {
        if (piece) {
            decode.message(message);
            piece = decode(*piece);
        }
        return piece;
    };

    while (const auto line = lines.next()) {
        const auto [time, domain, message] = *line;
        // The domain names are ASCII, so comparing the raw bytes matches comparing decoded text.
        if (domain == "Sleep") {
            if (startsWith(message, "Entering Sleep state")) {
                events.push_back({EventKind::state, PowerState::asleep, time,
                                  decoded(message, line->sleepReason()), lastLine});
            } else if (startsWith(message, "Entering DarkWake state")) {
                events.push_back({EventKind::state, PowerState::darkWake, time,
                                  decoded(message, line->sleepReason()), lastLine});
            }
        } else if (domain == "DarkWake") {
            events.push_back({EventKind::state, PowerState::darkWake, time,
                              decoded(message, line->wakeReason()), lastLine});
        } else if (domain == "Wake") {
            events.push_back({EventKind::state, PowerState::awake, time,
                              decoded(message, line->wakeReason()), lastLine});
        } else if (domain == "Start") {
            closeOpenHolds(holds, strings, assertions);
            events.push_back({EventKind::start, PowerState::awake, time, std::nullopt, lastLine});
        } else if (domain == "SleepAborted") {
            events.push_back(
                {EventKind::sleepAborted, PowerState::awake, time, std::nullopt, lastLine});
        } else if (domain == "Assertions") {
            if (const auto parsed = parseAssertion(message)) {
                applyAssertion(message, *parsed, time, decode, holds, strings, assertions);
            }
        }
        lastLine = std::max(lastLine, time);
    }

    // Events at equal times keep their text order. A log is nearly always in time order already.
    const auto earlier = [](const Event& a, const Event& b) { return a.time < b.time; };
    if (!std::is_sorted(events.begin(), events.end(), earlier)) {
        std::stable_sort(events.begin(), events.end(), earlier);
    }
    StretchBuilder builder(readAt, events.size(), strings);
    for (const auto& event : events) builder.add(event);
    PowerLog log{builder.finish(), std::move(assertions)};
    closeOpenHolds(holds, strings, log.assertions);
    return log;
}

}  // namespace DormiscopeCore
