// Parses arbitrary bytes as a power log and checks what every parse must guarantee: stretches
// in order, not overlapping, longer than zero and not past readAt; assertions not ending before
// they start.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "DormiscopeCore/log/PowerLog.h"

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // 2024-05-02 06:00:00 UTC, inside the seed logs, so that later lines are skipped too.
    const auto readAt = Instant::sinceUnixEpoch(1714629600);
    check(PowerLog::parse(text, readAt), readAt);
    return 0;
}
