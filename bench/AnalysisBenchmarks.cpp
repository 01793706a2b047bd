#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "DormiscopeCore/report/LogReport.h"
#include "DormiscopeCore/system/ChildProcess.h"
#include "LogGenerator.h"

namespace {

using namespace DormiscopeCore;

const std::string& hundredMegabyteLog() {
    static const std::string log = DormiscopeBench::generatePowerLog(100 << 20);
    return log;
}

void buildReport(benchmark::State& state) {
    const auto& log = hundredMegabyteLog();
    const auto readAt = Instant::sinceUnixEpoch(DormiscopeBench::generatedLogEnd(log));
    for (auto _ : state) benchmark::DoNotOptimize(LogReport::build(log, readAt));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * log.size()));
}

// The whole helper program on the same log, printed by the fixture power-log command: reading
// the pipe, parsing, summarising and writing the envelope. Reports the helper's largest resident
// size against the log's size, and its minor page faults per run.
void helperProcess(benchmark::State& state) {
    const auto& log = hundredMegabyteLog();
    const auto prefix =
        std::filesystem::temp_directory_path() / ("dormiscope-bench-" + std::to_string(::getpid()));
    const auto logPath = prefix.string() + ".log";
    const auto usagePath = prefix.string() + ".usage";
    std::ofstream(logPath, std::ios::binary) << log;
    ::setenv("DORMISCOPE_FIXTURE_LOG", logPath.c_str(), 1);
    double peak = 0;
    double faults = 0;
    for (auto _ : state) {
        const auto run = runChild(DORMISCOPE_CHILD_USAGE, {usagePath, DORMISCOPE_HELPER});
        if (run.status != 0) state.SkipWithError("the helper failed");
        benchmark::DoNotOptimize(run.output);
        double runPeak = 0;
        double runFaults = 0;
        std::ifstream(usagePath) >> runPeak >> runFaults;
        peak = std::max(peak, runPeak);
        faults += runFaults;
    }
    ::unsetenv("DORMISCOPE_FIXTURE_LOG");
    std::filesystem::remove(logPath);
    std::filesystem::remove(usagePath);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * log.size()));
    state.counters["peak_rss_per_log_byte"] = peak / static_cast<double>(log.size());
    state.counters["minor_faults"] = benchmark::Counter(faults, benchmark::Counter::kAvgIterations);
}

}  // namespace

// Several passes each: the report as for the parser alone, so that the two compare, and the
// helper because one run of a whole process varies a lot from the next.
BENCHMARK(buildReport)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(helperProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
