// The journal program on a generated system journal of 30 days, each with 10 suspends and 100 000
// entries of other services, against journalctl reading the same messages of the same days.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <stdlib.h>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "DormiscopeCore/system/ChildProcess.h"
#include "JournalGenerator.h"

namespace {

using namespace DormiscopeCore;

constexpr int days = 30;
constexpr int suspendsADay = 10;
constexpr int otherEntriesADay = 100'000;

/// The generated journal, made once for the whole run and removed at its end.
struct GeneratedJournal {
    std::filesystem::path folder;
    std::int64_t end;

    GeneratedJournal() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "dormiscope-journal-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
        end = std::chrono::duration_cast<std::chrono::microseconds>(
                  std::chrono::system_clock::now().time_since_epoch())
                  .count();
        DormiscopeBench::generateJournal(DORMISCOPE_JOURNAL_REMOTE, folder, end, days, suspendsADay,
                                         otherEntriesADay);
    }
    ~GeneratedJournal() { std::filesystem::remove_all(folder); }
};

const GeneratedJournal& generatedJournal() {
    static const GeneratedJournal journal;
    return journal;
}

void report(benchmark::State& state, const std::string& output) {
    state.counters["output_bytes"] = static_cast<double>(output.size());
    state.counters["journal_entries_per_day"] = otherEntriesADay + 4 * suspendsADay;
}

void journalProgram(benchmark::State& state) {
    const auto& journal = generatedJournal();
    std::string output;
    for (auto _ : state) {
        const auto run = runChild(DORMISCOPE_POWER_LOG_JOURNAL,
                                  {"-g", "log", "--directory", journal.folder.string()});
        if (run.status != 0) state.SkipWithError("the journal program failed");
        output = run.output;
    }
    report(state, output);
}

// journalctl with the same matches over the same eight days: systemd-sleep's and logind's
// messages written by root. It does not look for the boots, which the program does as well.
void journalctlSameMatches(benchmark::State& state) {
    const auto& journal = generatedJournal();
    // Seconds since 1970, which journalctl takes after an "@".
    char since[32];
    std::snprintf(since, sizeof since, "@%lld",
                  static_cast<long long>(journal.end / 1'000'000 - 8 * 86400));
    const std::vector<std::string> arguments = {"--directory",
                                                journal.folder.string(),
                                                "--since",
                                                since,
                                                "--no-pager",
                                                "--output",
                                                "short-iso",
                                                "_UID=0",
                                                "MESSAGE_ID=6bbd95ee977941e497c48be27c254128",
                                                "MESSAGE_ID=8811e6df2a8e40f58a94cea26f8ebf14",
                                                "MESSAGE_ID=b72ea4a2881545a0b50e200e55b9b070",
                                                "MESSAGE_ID=b72ea4a2881545a0b50e200e55b9b06f",
                                                "MESSAGE_ID=b72ea4a2881545a0b50e200e55b9b071"};
    std::string output;
    for (auto _ : state) {
        const auto run = runChild(DORMISCOPE_JOURNALCTL, arguments);
        if (run.status != 0) state.SkipWithError("journalctl failed");
        output = run.output;
    }
    report(state, output);
}

}  // namespace

BENCHMARK(journalProgram)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(journalctlSameMatches)->Unit(benchmark::kMillisecond)->UseRealTime();
