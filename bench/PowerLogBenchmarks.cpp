#include <cstring>
#include <string>

#include <benchmark/benchmark.h>

#include "DormiscopeCore/log/PowerLog.h"
#include "LogGenerator.h"

namespace {

using namespace DormiscopeCore;

const std::string& hundredMegabyteLog() {
    static const std::string log = DormiscopeBench::generatePowerLog(100 << 20);
    return log;
}

void parse(benchmark::State& state) {
    const auto& log = hundredMegabyteLog();
    const auto readAt = Instant::sinceUnixEpoch(DormiscopeBench::generatedLogEnd(log));
    for (auto _ : state) benchmark::DoNotOptimize(PowerLog::parse(log, readAt));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * log.size()));
}

// The floor under any line-by-line parser: finding every line feed once.
void findLineFeeds(benchmark::State& state) {
    const auto& log = hundredMegabyteLog();
    for (auto _ : state) {
        std::size_t lines = 0;
        for (const char* at = log.data();
             (at = static_cast<const char*>(std::memchr(at, '\n', log.data() + log.size() - at)));
             ++at) {
            ++lines;
        }
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * log.size()));
}

}  // namespace

BENCHMARK(findLineFeeds)->Unit(benchmark::kMillisecond);
// Several passes, so that the first one's page faults do not dominate.
BENCHMARK(parse)->Unit(benchmark::kMillisecond)->MinTime(3);
