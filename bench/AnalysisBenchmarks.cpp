#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "DormiscopeCore/report/ChildProcess.h"
#include "DormiscopeCore/report/LogReport.h"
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
// the pipe, parsing, summarising and writing the envelope. Reports the largest resident size of
// the child processes against the log's size.
void helperProcess(benchmark::State& state) {
    const auto& log = hundredMegabyteLog();
    const auto path = std::filesystem::temp_directory_path() /
                      ("dormiscope-bench-" + std::to_string(::getpid()) + ".log");
    std::ofstream(path, std::ios::binary) << log;
    ::setenv("DORMISCOPE_FIXTURE_LOG", path.c_str(), 1);
    for (auto _ : state) {
        const auto run = runChild(DORMISCOPE_HELPER, {});
        if (run.status != 0) state.SkipWithError("the helper failed");
        benchmark::DoNotOptimize(run.output);
    }
    ::unsetenv("DORMISCOPE_FIXTURE_LOG");
    std::filesystem::remove(path);
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * log.size()));
    state.counters["peak_rss_per_log_byte"] =
        static_cast<double>(usage.ru_maxrss) * 1024 / static_cast<double>(log.size());
}

}  // namespace

// Several passes, as for the parser alone, so that the two compare.
BENCHMARK(buildReport)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(helperProcess)->Unit(benchmark::kMillisecond)->UseRealTime();
