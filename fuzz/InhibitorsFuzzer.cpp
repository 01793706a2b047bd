// Reads arbitrary bytes as logind's list of inhibitor locks and the names of the processes that
// hold them, and builds the live status and the right-now block from them, as the application
// does every few seconds. Any local user can take such a lock under any name and reason. Each lock
// is seven fields, each ended by a NUL byte (which neither the bus nor a process name can hold):
// what, who, why, mode, user id, process id (both decimal) and the process's name, empty when the
// name cannot be read. Every blocking lock of a sleep-preventing kind must be counted once, and
// no name may reach the texts in a form that could disguise it.

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "DormiscopeCore/lines/RightNow.h"
#include "DormiscopeCore/live/LiveStatus.h"
#include "DormiscopeCore/platform/linux/LogindInhibitors.h"
#include "ShownText.h"

using namespace DormiscopeCore;

namespace {

/// Takes the next NUL-ended field off the front of `input`; nothing when no NUL is left.
std::optional<std::string> nextField(std::string_view& input) {
    const auto end = input.find('\0');
    if (end == std::string_view::npos) return std::nullopt;
    std::string field(input.substr(0, end));
    input.remove_prefix(end + 1);
    return field;
}

std::uint32_t number(const std::string& field) {
    std::uint32_t value = 0;
    std::from_chars(field.data(), field.data() + field.size(), value);
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const icu::Locale english("en_US");
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<platform::Inhibitor> inhibitors;
    std::map<std::uint32_t, std::string> names;
    while (true) {
        std::optional<std::string> fields[7];
        for (auto& field : fields) field = nextField(input);
        if (!fields[6]) break;
        const auto pid = number(*fields[5]);
        inhibitors.push_back(
            {*fields[0], *fields[1], *fields[2], *fields[3], number(*fields[4]), pid});
        // A process has one name: the first lock that gives one for it decides.
        if (!fields[6]->empty()) names.emplace(pid, *fields[6]);
    }
    const auto processName = [&](std::uint32_t pid) -> std::optional<std::string> {
        const auto found = names.find(pid);
        if (found == names.end()) return std::nullopt;
        return found->second;
    };

    const auto assertions = platform::assertionsFromInhibitors(inhibitors, processName);
    std::int64_t held = 0;
    bool displayHold = false;
    for (const auto& [pid, list] : assertions) {
        for (const auto& assertion : list) {
            const auto& type = *assertion.at("AssertType").text();
            if (!LiveStatus::sleepPreventingTypes().contains(type)) continue;
            if (*assertion.at("Process Name").text() == "powerd" &&
                *assertion.at("AssertName").text() ==
                    "Powerd - Prevent sleep while display is on") {
                displayHold = true;
            } else {
                ++held;
            }
        }
    }

    const LiveStatus live(assertions, std::nullopt, std::nullopt);
    require(live.holders.has_value());
    require(live.displayHold == displayHold);
    std::int64_t counted = 0;
    for (std::size_t i = 0; i < live.holders->size(); ++i) {
        const auto& holder = (*live.holders)[i];
        require(holder.count >= 1 && !holder.sources.empty());
        counted += holder.count;
        if (i > 0) {
            const auto& before = (*live.holders)[i - 1];
            require(before.count > holder.count ||
                    (before.count == holder.count && before.name < holder.name));
        }
    }
    require(counted == held);

    const RightNow rightNow(live, english);
    require(rightNow.rows.size() == live.holders->size());
    requireShowable(rightNow);
    return 0;
}
