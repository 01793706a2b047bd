#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <benchmark/benchmark.h>

#include "DormiscopeCore/report/LogReport.h"
#include "DormiscopeCore/system/ChildProcess.h"
#include "LogGenerator.h"

namespace {

using namespace DormiscopeCore;
using DormiscopeBench::BenchmarkLog;

void buildReport(benchmark::State& state, BenchmarkLog which) {
    const auto& log = DormiscopeBench::benchmarkLog(which);
    for (auto _ : state) benchmark::DoNotOptimize(LogReport::build(log.text, log.readAt));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * log.text.size()));
}

/// What one run of a program cost.
struct Usage {
    double seconds = 0;
    double peakBytes = 0;
    double minorFaults = 0;
};

/// Runs `program` under the usage reporter, with the fixture power-log command printing the log.
Usage runMeasured(const std::string& program, const std::vector<std::string>& arguments,
                  const std::string& usagePath, benchmark::State& state) {
    std::vector<std::string> command{usagePath, program};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const auto start = std::chrono::steady_clock::now();
    const auto run = runChild(DORMISCOPE_CHILD_USAGE, command);
    Usage usage;
    usage.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (run.status != 0) state.SkipWithError((program + " failed").c_str());
    std::ifstream(usagePath) >> usage.peakBytes >> usage.minorFaults;
    return usage;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The whole helper program on a log printed by the fixture power-log command: reading the pipe,
// repairing, parsing, summarising and writing the envelope. Each helper run is paired with a run of
// the floor program on the same command and log, which only reads the output as the helper does
// and counts its lines. The time is the helper's; beside it the floor's median, the median of
// the pairs' ratios, the helper's largest resident size against the log's size and its minor page
// faults per run.
void helperProcess(benchmark::State& state, BenchmarkLog which) {
    const auto& log = DormiscopeBench::benchmarkLog(which).text;
    const auto prefix =
        std::filesystem::temp_directory_path() / ("dormiscope-bench-" + std::to_string(::getpid()));
    const auto logPath = prefix.string() + ".log";
    const auto usagePath = prefix.string() + ".usage";
    std::ofstream(logPath, std::ios::binary) << log;
    ::setenv("DORMISCOPE_FIXTURE_LOG", logPath.c_str(), 1);
    const std::string command =
        std::filesystem::path(DORMISCOPE_HELPER).parent_path() / "dormiscope-power-log";
    std::vector<double> floors;
    std::vector<double> ratios;
    double peak = 0;
    double faults = 0;
    for (auto _ : state) {
        const auto floor =
            runMeasured(DORMISCOPE_READ_FLOOR, {command, "-g", "log"}, usagePath, state);
        const auto helper = runMeasured(DORMISCOPE_HELPER, {}, usagePath, state);
        state.SetIterationTime(helper.seconds);
        floors.push_back(floor.seconds);
        ratios.push_back(helper.seconds / floor.seconds);
        peak = std::max(peak, helper.peakBytes);
        faults += helper.minorFaults;
    }
    ::unsetenv("DORMISCOPE_FIXTURE_LOG");
    std::filesystem::remove(logPath);
    std::filesystem::remove(usagePath);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * log.size()));
    state.counters["floor_ms"] = median(floors) * 1000;
    state.counters["per_floor"] = median(ratios);
    state.counters["peak_rss_per_log_byte"] = peak / static_cast<double>(log.size());
    state.counters["minor_faults"] = benchmark::Counter(faults, benchmark::Counter::kAvgIterations);
}

}  // namespace

// Several passes each: the report as for the parser alone, so that the two compare, and the
// helper because one run of a whole process varies a lot from the next.
BENCHMARK_CAPTURE(buildReport, typical, BenchmarkLog::typical)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3);
BENCHMARK_CAPTURE(buildReport, assertionHeavy, BenchmarkLog::assertionHeavy)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3);
BENCHMARK_CAPTURE(helperProcess, typical, BenchmarkLog::typical)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(3);
BENCHMARK_CAPTURE(helperProcess, damaged, BenchmarkLog::damaged)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(3);
BENCHMARK_CAPTURE(helperProcess, repaired, BenchmarkLog::repaired)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(3);
BENCHMARK_CAPTURE(helperProcess, assertionHeavy, BenchmarkLog::assertionHeavy)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(3);
