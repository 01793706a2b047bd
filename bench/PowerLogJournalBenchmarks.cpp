// The journal program on generated system journals of 30 days, each day with 10 suspends, against
// journalctl reading the same eight days: a busy one with 100 000 entries a day of other services,
// each of a few fields, and one of 200 000 entries in all that carry the fields journald adds to a
// service's message. The program finds the boots and the sleep before the cutoff through the
// journal's indexes, then reads every entry from there on; journalctl with the same matches reads
// only the messages, through their index, and without matches every entry of the eight days.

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

struct JournalShape {
    int days;
    int suspendsADay;
    int otherEntriesADay;
    bool journaldFields;
};
constexpr JournalShape busy = {30, 10, 100'000, false};
constexpr JournalShape withJournaldFields = {30, 10, 6'667, true};

/// A generated journal, made once for the whole run and removed at its end.
struct GeneratedJournal {
    JournalShape shape;
    std::filesystem::path folder;
    std::int64_t end;

    explicit GeneratedJournal(const JournalShape& journalShape) : shape(journalShape) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "dormiscope-journal-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
        end = std::chrono::duration_cast<std::chrono::microseconds>(
                  std::chrono::system_clock::now().time_since_epoch())
                  .count();
        DormiscopeBench::generateJournal(DORMISCOPE_JOURNAL_REMOTE, folder, end, shape.days,
                                         shape.suspendsADay, shape.otherEntriesADay,
                                         shape.journaldFields);
    }
    ~GeneratedJournal() { std::filesystem::remove_all(folder); }
};

/// The journal of `shape`, made the first time a benchmark asks for it.
template <const JournalShape& shape>
const GeneratedJournal& generated() {
    static const GeneratedJournal journal(shape);
    return journal;
}

using Journal = const GeneratedJournal& (*)();

void report(benchmark::State& state, const GeneratedJournal& journal, const std::string& output) {
    state.counters["output_bytes"] = static_cast<double>(output.size());
    state.counters["journal_entries_per_day"] =
        journal.shape.otherEntriesADay + 4 * journal.shape.suspendsADay;
}

void journalProgram(benchmark::State& state, Journal journalOf) {
    const auto& journal = journalOf();
    std::string output;
    for (auto _ : state) {
        const auto run = runChild(DORMISCOPE_POWER_LOG_JOURNAL,
                                  {"-g", "log", "--directory", journal.folder.string()});
        if (run.status != 0) state.SkipWithError("the journal program failed");
        output = run.output;
    }
    report(state, journal, output);
}

/// journalctl over the same eight days, with `matches`.
void journalctl(benchmark::State& state, const GeneratedJournal& journal,
                const std::vector<std::string>& matches) {
    // Seconds since 1970, which journalctl takes after an "@".
    char since[32];
    std::snprintf(since, sizeof since, "@%lld",
                  static_cast<long long>(journal.end / 1'000'000 - 8 * 86400));
    std::vector<std::string> arguments = {
        "--directory", journal.folder.string(), "--since", since, "--no-pager", "--output",
        "short-iso"};
    arguments.insert(arguments.end(), matches.begin(), matches.end());
    std::string output;
    for (auto _ : state) {
        const auto run = runChild(DORMISCOPE_JOURNALCTL, arguments);
        if (run.status != 0) state.SkipWithError("journalctl failed");
        output = run.output;
    }
    report(state, journal, output);
}

// systemd-sleep's and logind's messages written by root, found through their index. It does not
// look for the boots, which the program does as well.
void journalctlSameMatches(benchmark::State& state, Journal journalOf) {
    journalctl(state, journalOf(),
               {"_UID=0", "MESSAGE_ID=6bbd95ee977941e497c48be27c254128",
                "MESSAGE_ID=8811e6df2a8e40f58a94cea26f8ebf14",
                "MESSAGE_ID=b72ea4a2881545a0b50e200e55b9b070",
                "MESSAGE_ID=b72ea4a2881545a0b50e200e55b9b06f",
                "MESSAGE_ID=b72ea4a2881545a0b50e200e55b9b071"});
}

// Every entry of the eight days, as the program reads them, each printed.
void journalctlEveryEntry(benchmark::State& state, Journal journalOf) {
    journalctl(state, journalOf(), {});
}

}  // namespace

BENCHMARK_CAPTURE(journalProgram, busy, &generated<busy>)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(journalctlSameMatches, busy, &generated<busy>)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(journalctlEveryEntry, busy, &generated<busy>)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(journalProgram, journaldFields, &generated<withJournaldFields>)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(journalctlSameMatches, journaldFields, &generated<withJournaldFields>)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(journalctlEveryEntry, journaldFields, &generated<withJournaldFields>)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
