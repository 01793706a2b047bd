#include <cstring>
#include <string>

#include <benchmark/benchmark.h>

#include "DormiscopeCore/log/PowerLog.h"
#include "LogGenerator.h"

namespace {

using namespace DormiscopeCore;
using DormiscopeBench::BenchmarkLog;

void parse(benchmark::State& state, BenchmarkLog which) {
    const auto& log = DormiscopeBench::benchmarkLog(which);
    for (auto _ : state) benchmark::DoNotOptimize(PowerLog::parse(log.text, log.readAt));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * log.text.size()));
}

// The floor under any line-by-line parser: finding every line feed once.
void findLineFeeds(benchmark::State& state, BenchmarkLog which) {
    const auto& log = DormiscopeBench::benchmarkLog(which).text;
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

// Several passes of the parser, so that the first one's page faults do not dominate.
BENCHMARK_CAPTURE(findLineFeeds, typical, BenchmarkLog::typical)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(parse, typical, BenchmarkLog::typical)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK_CAPTURE(findLineFeeds, assertionHeavy, BenchmarkLog::assertionHeavy)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(parse, assertionHeavy, BenchmarkLog::assertionHeavy)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3);
// A parse of text that is not UTF-8 repairs each piece it keeps.
BENCHMARK_CAPTURE(parse, damaged, BenchmarkLog::damaged)->Unit(benchmark::kMillisecond)->MinTime(3);
