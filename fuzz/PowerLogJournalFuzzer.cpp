// Reads arbitrary bytes as journal entries in the journal's export format (text fields
// "NAME=value", binary fields as the name, a newline, a 64-bit little-endian length and the bytes;
// a blank line ends an entry), turns them into the journal program's lines as it does when it
// reads every entry, and checks what every such log must guarantee: each line one line, the lines
// in time order, each boot starting no earlier than the boot before ended, and the helper's parse
// of the text finding only the reasons the program gives.

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <string_view>

#include "DormiscopeCore/log/PowerLog.h"
#include "power-log-journal/HistoryBuilder.h"
#include "power-log-journal/PowerLogLines.h"

using namespace DormiscopePowerLog;

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

/// The fields of one entry, by name.
using Entry = std::map<std::string, std::string, std::less<>>;

/// Takes the next entry off the front of `input`; false at its end.
bool nextEntry(std::string_view& input, Entry& entry) {
    entry.clear();
    while (!input.empty()) {
        const auto lineEnd = std::min(input.find('\n'), input.size());
        const auto line = input.substr(0, lineEnd);
        input.remove_prefix(std::min(lineEnd + 1, input.size()));
        if (line.empty()) return true;
        if (const auto equals = line.find('='); equals != std::string_view::npos) {
            entry[std::string(line.substr(0, equals))] = std::string(line.substr(equals + 1));
            continue;
        }
        std::uint64_t size = 0;
        if (input.size() < sizeof size) return false;
        std::memcpy(&size, input.data(), sizeof size);
        input.remove_prefix(sizeof size);
        if (size > input.size()) return false;
        entry[std::string(line)] = std::string(input.substr(0, size));
        input.remove_prefix(std::min<std::size_t>(size + 1, input.size()));
    }
    return !entry.empty();
}

std::string field(const Entry& entry, std::string_view name) {
    const auto value = entry.find(name);
    return value == entry.end() ? std::string() : value->second;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    HistoryBuilder builder;
    for (Entry entry; nextEntry(input, entry);) {
        const auto stamp = field(entry, "__REALTIME_TIMESTAMP");
        Microseconds time = 0;
        const auto [end, error] = std::from_chars(stamp.data(), stamp.data() + stamp.size(), time);
        // The journal holds no other stamps.
        if (error != std::errc() || end != stamp.data() + stamp.size() || time <= 0 ||
            time >= (Microseconds{1} << 55)) {
            continue;
        }
        // The journal keeps a boot's id as 128 bits, which the program writes in hexadecimal.
        const auto boot = field(entry, "_BOOT_ID");
        if (boot.size() != 32 || boot.find_first_not_of("0123456789abcdef") != std::string::npos) {
            continue;
        }
        builder.add(time, boot, sleepRecord(time, boot, [&](std::string_view name) {
                        return field(entry, name);
                    }));
    }
    const auto history = builder.finish(Microseconds{1} << 55);
    const auto lines = powerLogLines(history);

    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto& line = lines[i];
        const auto lineText = line.text();
        require(lineText.find('\n') == lineText.size() - 1);
        text += lineText;
        if (i > 0) require(lines[i - 1].time <= line.time);
        if (line.domain != "Start") continue;
        const auto boot =
            std::find_if(history.boots.begin(), history.boots.end(),
                         [&](const Boot& b) { return line.message == "Boot " + b.id; });
        require(boot != history.boots.end());
        if (boot != history.boots.begin()) require(line.time >= (boot - 1)->last);
    }

    const std::string_view reasons[] = {
        "Lid Closed",
        "Lid Opened",
        "Power Key",
        "Suspend",
        "Hibernate",
        "Hybrid Sleep",
        "Suspend then Hibernate",
        "Sleep",
    };
    const auto readAt = DormiscopeCore::Instant::sinceUnixEpoch(
        lines.empty() ? 0 : static_cast<double>(lines.back().time / 1'000'000 + 1));
    for (const auto& stretch : DormiscopeCore::PowerLog::parse(text, readAt).stretches) {
        require(!stretch.reason || std::find(std::begin(reasons), std::end(reasons),
                                             *stretch.reason) != std::end(reasons));
    }
    return 0;
}
