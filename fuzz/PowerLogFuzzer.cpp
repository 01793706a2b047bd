// Parses arbitrary bytes as a power log and checks what every parse must guarantee: stretches
// in order, not overlapping, longer than zero and not past readAt; assertions not ending before
// they start; the same log from the text with its ill-formed UTF-8 replaced first, and from the
// text in pieces of whole lines, as while it is read, wherever the pieces can tell.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "DormiscopeCore/log/PowerLog.h"
#include "DormiscopeCore/log/Utf8.h"

using namespace DormiscopeCore;

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

void check(const PowerLog& log, Instant readAt) {
    for (std::size_t i = 0; i < log.stretches.size(); ++i) {
        const auto& stretch = log.stretches[i];
        require(stretch.start < stretch.end);
        require(stretch.end <= readAt);
        if (i > 0) require(log.stretches[i - 1].end <= stretch.start);
    }
    for (const auto& assertion : log.assertions) require(assertion.start <= assertion.end);
}

void requireAlike(const PowerLog& a, const PowerLog& b) {
    require(a.stretches == b.stretches);
    require(a.assertions == b.assertions);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // 2024-05-02 06:00:00 UTC, inside the seed logs, so that later lines are skipped too.
    const auto readAt = Instant::sinceUnixEpoch(1714629600);
    const auto log = PowerLog::parse(text, readAt);
    check(log, readAt);
    requireAlike(log, PowerLog::parse(repairUtf8(text), readAt));

    // A piece ends after each line whose first byte is odd.
    PowerLog::Parser parser;
    std::size_t pieceStart = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t feed = text.find('\n', at);
        const std::size_t end = feed == std::string_view::npos ? text.size() : feed + 1;
        if ((text[at] & 1) != 0 || end == text.size()) {
            parser.read(text.substr(pieceStart, end - pieceStart), readAt.secondsSinceUnixEpoch());
            pieceStart = end;
        }
        at = end;
    }
    if (const auto pieces = parser.finish(readAt)) requireAlike(*pieces, log);
    return 0;
}
