// Runs the built dormiscope-power-log on journals that systemd-journal-remote makes from the
// export-format fixtures, and compares its output with the golden logs beside them, with what
// journalctl reads from the same files when they are damaged, and with the report the helper
// makes of it.

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "DormiscopeCore/log/PowerLog.h"
#include "DormiscopeCore/report/HelperProtocol.h"
#include "DormiscopeCore/system/ChildProcess.h"
#include "DormiscopeCore/system/FileContents.h"
#include "FixtureJournal.h"
#include "TemporaryFolder.h"

using namespace DormiscopeCore;

namespace {

const std::filesystem::path program = DORMISCOPE_POWER_LOG_JOURNAL;
const std::filesystem::path fixtures = std::filesystem::path(DORMISCOPE_FIXTURES_DIR) / "journal";
/// A program that does not end by then has hung: it is killed, and ends with status 124.
const std::string deadlineSeconds = "10";

struct Run {
    int status;
    std::string output;
    std::string errors;
};

/// Runs `command` with `arguments` under the deadline.
ChildOutput runWithDeadline(const std::filesystem::path& command,
                            const std::vector<std::string>& arguments) {
    std::vector<std::string> timed = {"--signal=KILL", deadlineSeconds, command.string()};
    timed.insert(timed.end(), arguments.begin(), arguments.end());
    return runChild("/usr/bin/timeout", timed);
}

/// Runs the program with `arguments` under the deadline, with a descriptor for its reason named
/// by DORMISCOPE_REASON_FD, as the helper runs it.
ChildOutput runWithReason(const std::vector<std::string>& arguments) {
    std::vector<std::string> timed = {"--signal=KILL", deadlineSeconds, program.string()};
    timed.insert(timed.end(), arguments.begin(), arguments.end());
    return runChild("/usr/bin/timeout", timed, {}, {}, ChildNote{"DORMISCOPE_REASON_FD"});
}

/// Runs the program with `arguments`, keeping what it writes to each output.
Run runProgram(const std::vector<std::string>& arguments) {
    const auto output = runWithDeadline(program, arguments);
    // The shell swaps the program's two outputs, so what it writes to standard error comes back.
    std::vector<std::string> swapped = {"-c", "\"$0\" \"$@\" 2>&1 >/dev/null", program.string()};
    swapped.insert(swapped.end(), arguments.begin(), arguments.end());
    const auto errors = runWithDeadline("/bin/sh", swapped);
    return {output.status, std::string(output.output), std::string(errors.output)};
}

/// The times of the lines of `log` in the domains `domains`, in seconds since 1970.
std::vector<double> lineTimes(const std::string& log, const std::vector<std::string>& domains) {
    std::vector<double> times;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        const auto domainEnd = line.find_first_of(" \t", 26);
        if (domainEnd == std::string::npos) continue;
        const auto domain = line.substr(26, domainEnd - 26);
        if (std::find(domains.begin(), domains.end(), domain) == domains.end()) continue;
        times.push_back(PowerLog::parseTimestamp(std::string_view(line).substr(0, 25)).value());
    }
    return times;
}

/// What journalctl shows of the journal in a folder, reading every entry as a user would.
struct JournalctlRead {
    /// Whether it showed any entry at all.
    bool anyEntry = false;
    /// The times of systemd-sleep's start and stop messages written by root, in seconds.
    std::vector<double> sleeps;
};

JournalctlRead readWithJournalctl(const std::filesystem::path& folder) {
    const auto run = runWithDeadline(
        DORMISCOPE_JOURNALCTL, {"--directory", folder.string(), "--output=json", "--no-pager"});
    EXPECT_NE(run.status, 124) << "journalctl hung on " << folder;
    JournalctlRead read;
    std::istringstream lines{std::string(run.output)};
    for (std::string line; std::getline(lines, line);) {
        const auto entry = nlohmann::json::parse(line, nullptr, false);
        if (!entry.is_object()) continue;
        read.anyEntry = true;
        const auto text = [&](const char* name) {
            return entry.contains(name) && entry[name].is_string() ? entry[name].get<std::string>()
                                                                   : std::string();
        };
        const auto id = text("MESSAGE_ID");
        if (text("_UID") == "0" && (id == "6bbd95ee977941e497c48be27c254128" ||
                                    id == "8811e6df2a8e40f58a94cea26f8ebf14")) {
            read.sleeps.push_back(
                static_cast<double>(std::stoll(text("__REALTIME_TIMESTAMP")) / 1'000'000));
        }
    }
    return read;
}

/// A journal file's bytes, with the few places of its format that damage is done at: a header,
/// then objects, each starting at a multiple of 8 with its type (byte 0) and size (bytes 8-15).
class JournalFile {
public:
    /// Header fields, by offset.
    static constexpr std::size_t entryCount = 152;
    static constexpr std::size_t entryArrayOffset = 176;
    /// Object types and fields, by offset from the object's start.
    static constexpr std::uint8_t dataObject = 1;
    static constexpr std::uint8_t entryObject = 3;
    static constexpr std::size_t hashOfData = 16;
    static constexpr std::size_t firstEntryOfData = 40;
    static constexpr std::size_t entryArrayOfData = 48;
    static constexpr std::size_t entryCountOfData = 56;
    static constexpr std::size_t entryRealtime = 24;

    explicit JournalFile(const std::filesystem::path& path) : path_(path) {
        std::ifstream file(path, std::ios::binary);
        bytes_.assign(std::istreambuf_iterator<char>(file), {});
    }

    /// The offset of the entry written at `time` (microseconds since 1970).
    std::size_t entryAt(std::int64_t time) const {
        return find(entryObject, [&](std::size_t at) {
            return number(at + entryRealtime) == static_cast<std::uint64_t>(time);
        });
    }
    /// The offset of the data object that holds the field `field` ("NAME=value").
    std::size_t data(std::string_view field) const {
        // A compact file (incompatible flag 16) keeps two more 32-bit fields before the payload.
        const std::size_t payload = (number(12) & 16) != 0 ? 72 : 64;
        return find(dataObject, [&](std::size_t at) {
            return std::string_view(bytes_).substr(at + payload, number(at + 8) - payload) == field;
        });
    }
    /// Writes 8 bytes of 0xff at `offset` into the file.
    void overwrite(std::size_t offset) const { write(offset, ~std::uint64_t{0}); }
    /// Writes the 64-bit field at `offset` into the file (little-endian, as the file holds it).
    void write(std::size_t offset, std::uint64_t value) const {
        std::fstream file(path_, std::ios::binary | std::ios::in | std::ios::out);
        file.seekp(static_cast<std::streamoff>(offset));
        file.write(reinterpret_cast<const char*>(&value), sizeof value);
    }

private:
    std::uint64_t number(std::size_t offset) const {
        std::uint64_t value = 0;
        std::memcpy(&value, bytes_.data() + offset, sizeof value);
        return value;
    }
    std::size_t find(std::uint8_t type, const std::function<bool(std::size_t)>& matches) const {
        const std::size_t headerSize = number(88);
        const std::size_t tailObject = number(136);
        for (std::size_t at = headerSize; at <= tailObject; at += (number(at + 8) + 7) / 8 * 8) {
            if (static_cast<std::uint8_t>(bytes_[at]) == type && matches(at)) return at;
        }
        ADD_FAILURE() << "no such object in " << path_;
        return 0;
    }

    std::filesystem::path path_;
    std::string bytes_;
};

class PowerLogJournal : public TemporaryFolder {
protected:
    /// A folder holding the journal made from the fixture `name`.export.
    std::filesystem::path journal(const std::string& name) {
        const auto journalFolder = folder(name);
        makeJournal(fileContents(fixtures / (name + ".export")).value(), journalFolder);
        return journalFolder;
    }
    /// The program's log of a fresh journal made of the entries journalctl exports from the
    /// journal in `journalFolder`: what a read of every entry finds there, with whole indexes.
    std::string logOfRebuiltJournal(const std::filesystem::path& journalFolder) {
        const auto exported = runWithDeadline(
            DORMISCOPE_JOURNALCTL, {"--directory", journalFolder.string(), "--output=export"});
        EXPECT_NE(exported.status, 124) << "journalctl hung on " << journalFolder;
        const auto rebuilt = folder(journalFolder.filename().string() + "-rebuilt");
        makeJournal(std::string(exported.output), rebuilt);
        const auto run = runProgram({"-g", "log", "--directory", rebuilt.string()});
        EXPECT_EQ(run.status, 0) << run.errors;
        std::filesystem::remove_all(rebuilt);
        return run.output;
    }
};

}  // namespace

// three-boots: three boots around the change from summer to winter time in Europe/Berlin: a
// suspend from a closed lid, a hibernate woken by the power key, a sleep whose stop never came
// (the power was lost), a lid closed 40 s before a hybrid sleep (too long ago to be its reason),
// and a sleep start logged by a user process, which counts for nothing. The newest entry lies more
// than eight days after the first boot: that boot is left out, the log begins with the Start of
// the boot that was running at the cutoff.
// clock-behind: a boot that went to sleep and never woke (the power was lost), and a next boot
// whose clock started an hour behind that sleep: it starts where the boot before ended.
TEST_F(PowerLogJournal, PrintsTheGoldenLogOfAFixtureJournalInTimeOrder) {
    for (const std::string name : {"three-boots", "clock-behind"}) {
        SCOPED_TRACE(name);
        const auto folder = journal(name);
        const auto golden = fileContents(fixtures / (name + ".log")).value();
        for (const auto& arguments :
             std::vector<std::vector<std::string>>{{"-g", "log", "--directory", folder.string()},
                                                   {"--directory", folder.string(), "-g", "log"}}) {
            const auto run = runProgram(arguments);
            EXPECT_EQ(run.status, 0);
            EXPECT_EQ(run.output, golden);
            EXPECT_EQ(run.errors, "");
        }
        const auto times = lineTimes(golden, {"Start", "Sleep", "Wake", "Shutdown"});
        EXPECT_TRUE(std::is_sorted(times.begin(), times.end()));
    }
}

// A boot whose clock started behind the last boot's final sleep once made the helper count the
// whole of it as asleep. Now, T: the first boot from T-37h, asleep from T-33h to its end 3 s
// later; the next boot's clock starts at T-34h and runs to T, awake throughout.
TEST_F(PowerLogJournal, TheHelperCountsABootWhoseClockStartedBehindAsAwake) {
    const auto now = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    makeJournal(shiftedExport(fileContents(fixtures / "clock-behind.export").value(), now.count()),
                root_);
    ::setenv("DORMISCOPE_FIXTURE_JOURNAL", root_.c_str(), 1);
    const auto run = runWithDeadline(DORMISCOPE_FIXTURE_HELPER, {});
    ::unsetenv("DORMISCOPE_FIXTURE_JOURNAL");
    const auto envelope = LogReport::Envelope::decode(run.output);
    ASSERT_EQ(run.status, 0);
    ASSERT_TRUE(envelope.report);
    const auto& days = envelope.report->days;
    ASSERT_GE(days.size(), 2u);
    // The windows end at the helper's read, a moment after the journal's newest entry.
    constexpr double readDelayMinutes = 0.25;
    EXPECT_NEAR(days[0].minutesIn(PowerState::awake), 1440, readDelayMinutes);
    EXPECT_NEAR(days[0].minutesIn(PowerState::asleep), 0, readDelayMinutes);
    EXPECT_NEAR(days[1].minutesIn(PowerState::awake), 4 * 60 + 9 * 60, readDelayMinutes);
    EXPECT_NEAR(days[1].minutesIn(PowerState::asleep), 0.05, readDelayMinutes);
    EXPECT_NEAR(days[1].unknownMinutes, 11 * 60, readDelayMinutes);
}

TEST_F(PowerLogJournal, RejectsOtherArgumentsWithAUsageMessage) {
    const std::string folder = root_.string();
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"-g"},
        {"log", "-g"},
        {"-g", "log", "extra"},
        {"-g", "log", "--directory"},
        {"-g", "log", "--directory", ""},
        {"-g", "log", "--directory", folder, "--directory", folder},
        {"--help"},
    };
    for (const auto& arguments : cases) {
        const auto run = runProgram(arguments);
        EXPECT_EQ(run.status, 64) << ::testing::PrintToString(arguments);
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(run.errors.rfind("usage: dormiscope-power-log -g log", 0), 0u) << run.errors;
    }
}

TEST_F(PowerLogJournal, AJournalItCannotReadIsAFailureWithItsReason) {
    std::filesystem::create_directories(root_ / "corrupt");
    file("corrupt/system.journal", "not a journal file");
    ASSERT_EQ(::mkfifo((folder("fifo") / "x.journal").c_str(), 0600), 0);
    struct Case {
        std::filesystem::path folder;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {root_ / "missing", "Could not open the journal in " + (root_ / "missing").string()},
        {folder("empty"), "No journal found in " + (root_ / "empty").string()},
        {root_ / "corrupt",
         "No entry could be read from the journal in " + (root_ / "corrupt").string()},
        // Opening it would wait for a writer that never comes.
        {root_ / "fifo", "No journal found in " + (root_ / "fifo").string()},
    };
    for (const auto& [journalFolder, reason] : cases) {
        const std::vector<std::string> arguments = {"-g", "log", "--directory",
                                                    journalFolder.string()};
        const auto run = runProgram(arguments);
        EXPECT_EQ(run.status, 1) << journalFolder;
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(run.errors.find("dormiscope-power-log: " + reason), 0u) << run.errors;
        // The same words on the descriptor the helper gives it, without its name and line end.
        const auto told = runWithReason(arguments);
        EXPECT_EQ(told.status, 1) << journalFolder;
        EXPECT_EQ("dormiscope-power-log: " + told.note + "\n", run.errors);
    }
}

// A variable that names no descriptor to write to, or one of the standard three, changes nothing:
// the log stays empty and standard error holds the reason once.
TEST_F(PowerLogJournal, TellsItsReasonOnlyToADescriptorBesideTheStandardOnes) {
    const std::vector<std::string> arguments = {"-g", "log", "--directory",
                                                (root_ / "missing").string()};
    const auto plain = runProgram(arguments);
    ASSERT_EQ(plain.status, 1);
    for (const char* value : {"0", "1", "2", "9", "x", "3x", "-3", ""}) {
        ::setenv("DORMISCOPE_REASON_FD", value, 1);
        const auto run = runProgram(arguments);
        ::unsetenv("DORMISCOPE_REASON_FD");
        EXPECT_EQ(run.status, 1) << value;
        EXPECT_EQ(run.output, "") << value;
        EXPECT_EQ(run.errors, plain.errors) << value;
    }
}

TEST_F(PowerLogJournal, AJournalThisUserMayNotReadNamesTheGroupsThatMay) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    const auto journalFolder = journal("three-boots");
    ASSERT_EQ(::chmod((journalFolder / "fixture.journal").c_str(), 0), 0);
    const auto run = runProgram({"-g", "log", "--directory", journalFolder.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "");
    EXPECT_NE(run.errors.find("permission denied"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("systemd-journal or adm group"), std::string::npos) << run.errors;
}

// Damage to a journal file, at places found from the file's own layout. sd-journal steps over an
// entry it cannot read when it walks the whole journal, as journalctl does, but can stop at one
// or drop the whole file when an index leads to it, or find no entry through an index at all.
// Either way the program reads what journalctl reads: its log is the one it makes of a fresh
// journal of the entries journalctl exports, and it fails only when journalctl reads nothing.
namespace {

// Times of two-boots.export, microseconds since 1970.
constexpr std::int64_t firstEntry = 1774519200000000;
constexpr std::int64_t firstSleepStart = 1774555200000000;

/// Damage done to the journal of two-boots.export, and how many sleep starts and stops journalctl
/// reads from it then.
struct Damage {
    /// Letters and digits only: the test's name ends with it.
    std::string name;
    std::function<void(const std::filesystem::path& folder, const JournalFile& file)> apply;
    std::size_t sleeps;

    friend void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }
};

std::vector<Damage> damages() {
    std::vector<Damage> damages = {
        {"None", [](auto&, auto&) {}, 3},
        {"SleepStartEntryOverwritten",
         [](auto&, auto& file) { file.overwrite(file.entryAt(firstSleepStart)); }, 2},
        {"NewestBootIndexOverwritten",
         [](auto&, auto& file) {
             file.overwrite(file.data("_BOOT_ID=e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5") +
                            JournalFile::firstEntryOfData);
         },
         3},
        {"OldestBootIndexOverwritten",
         [](auto&, auto& file) {
             file.overwrite(file.data("_BOOT_ID=d4d4d4d4d4d4d4d4d4d4d4d4d4d4d4d4") +
                            JournalFile::firstEntryOfData);
         },
         3},
        {"HeaderEntryCountOverwritten",
         [](auto&, auto& file) { file.overwrite(JournalFile::entryCount); }, 3},
        {"HeaderEntryArrayOverwritten",
         [](auto&, auto& file) { file.overwrite(JournalFile::entryArrayOffset); }, 0},
        {"TruncatedInItsEntries",
         [](auto& folder, auto& file) {
             std::filesystem::resize_file(folder / "fixture.journal",
                                          file.entryAt(firstSleepStart));
         },
         0},
        {"TruncatedCopyBesideIt",
         [](auto& folder, auto& file) {
             std::filesystem::copy_file(folder / "fixture.journal", folder / "copy.journal");
             std::filesystem::resize_file(folder / "copy.journal", file.entryAt(firstSleepStart));
         },
         3},
        {"FifoNamedXJournalBesideIt",
         [](auto& folder, auto&) { ASSERT_EQ(::mkfifo((folder / "x.journal").c_str(), 0600), 0); },
         3},
    };
    // The data objects that the messages' index looks up, each damaged where it leads from its
    // field to the entries that hold it, in a way sd-journal does not notice: every entry still
    // reads whole, but the index finds some of them, or none.
    struct IndexDamage {
        const char* name;
        std::function<void(const JournalFile& file, std::size_t data)> apply;
    };
    const IndexDamage indexDamages[] = {
        {"HashOverwritten",
         [](auto& file, std::size_t data) { file.overwrite(data + JournalFile::hashOfData); }},
        // The journal's first entry holds neither field.
        {"FirstEntryLedToTheJournalsFirst",
         [](auto& file, std::size_t data) {
             file.write(data + JournalFile::firstEntryOfData, file.entryAt(firstEntry));
         }},
        {"EntryArrayCutOff",
         [](auto& file, std::size_t data) { file.write(data + JournalFile::entryArrayOfData, 0); }},
        {"EntryCountSetTo1",
         [](auto& file, std::size_t data) { file.write(data + JournalFile::entryCountOfData, 1); }},
    };
    const std::pair<const char*, std::string> fields[] = {
        {"SleepStartsIndex", "MESSAGE_ID=6bbd95ee977941e497c48be27c254128"},
        {"RootsIndex", "_UID=0"},
    };
    for (const auto& [whose, field] : fields) {
        for (const auto& [name, apply] : indexDamages) {
            damages.push_back({whose + std::string(name),
                               [field, apply](auto&, auto& file) { apply(file, file.data(field)); },
                               3});
        }
    }
    return damages;
}

class DamagedJournal : public PowerLogJournal, public ::testing::WithParamInterface<Damage> {};

}  // namespace

TEST_P(DamagedJournal, IsReadAsJournalctlReadsIt) {
    const auto journalFolder = journal("two-boots");
    GetParam().apply(journalFolder, JournalFile(journalFolder / "fixture.journal"));
    const auto journalctl = readWithJournalctl(journalFolder);
    const auto run = runProgram({"-g", "log", "--directory", journalFolder.string()});
    EXPECT_EQ(run.status, journalctl.anyEntry ? 0 : 1) << run.errors;
    EXPECT_EQ(lineTimes(run.output, {"Sleep", "Wake"}), journalctl.sleeps);
    EXPECT_EQ(journalctl.sleeps.size(), GetParam().sleeps);
    if (journalctl.anyEntry) {
        EXPECT_EQ(run.output, logOfRebuiltJournal(journalFolder));
    }
}

INSTANTIATE_TEST_SUITE_P(PowerLogJournal, DamagedJournal, ::testing::ValuesIn(damages()),
                         [](const auto& info) { return info.param.name; });

// Where only an index is broken, every entry can still be read: the log is the one the intact
// journal gives.
TEST_F(PowerLogJournal, DamageToAnIndexAloneLeavesTheLogAsItWas) {
    const auto golden = fileContents(fixtures / "three-boots.log").value();
    const auto bootIndex = [](const char* field) {
        return [=](const JournalFile& file) {
            file.overwrite(file.data(field) + JournalFile::firstEntryOfData);
        };
    };
    const std::vector<std::pair<const char*, std::function<void(const JournalFile&)>>> damages = {
        {"the newest boot's index", bootIndex("_BOOT_ID=c3c3c3c3c3c3c3c3c3c3c3c3c3c3c3c3")},
        {"the index of the boot running at the cutoff",
         bootIndex("_BOOT_ID=b2b2b2b2b2b2b2b2b2b2b2b2b2b2b2b2")},
        {"the header's entry count",
         [](const JournalFile& file) { file.overwrite(JournalFile::entryCount); }},
    };
    for (const auto& [name, damage] : damages) {
        const auto journalFolder = journal("three-boots");
        damage(JournalFile(journalFolder / "fixture.journal"));
        const auto run = runProgram({"-g", "log", "--directory", journalFolder.string()});
        EXPECT_EQ(run.status, 0) << name;
        EXPECT_EQ(run.output, golden) << name;
        std::filesystem::remove_all(journalFolder);
    }
}

// The machine woke by its power key, slept again half a minute later, and the power was lost; the
// next boot came eight days after a moment just past that sleep. The log begins at that sleep,
// which takes the power key as its reason, since the wake before it lies before the log. An index
// of sleep starts that finds none of them, or leads to a later entry of root's instead, still
// leaves the log as the intact journal gives it.
TEST_F(PowerLogJournal, ADamagedIndexLeavesTheSleepAtTheCutoffAsItWas) {
    constexpr std::int64_t second = 1'000'000;
    constexpr std::int64_t wake = 1774537200 * second;
    constexpr std::int64_t sleep = wake + 32 * second;
    constexpr std::int64_t afterSleep = sleep + 8 * second;
    const auto entry = [](std::int64_t time, std::int64_t bootStart, const char* boot,
                          const std::string& fields) {
        return "__REALTIME_TIMESTAMP=" + std::to_string(time) +
               "\n__MONOTONIC_TIMESTAMP=" + std::to_string(time - bootStart + 2 * second) +
               "\n_BOOT_ID=" + boot + "\n" + fields + "\n";
    };
    constexpr const char* first = "f6f6f6f6f6f6f6f6f6f6f6f6f6f6f6f6";
    constexpr const char* next = "a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7";
    constexpr std::int64_t firstStart = wake - 5 * 3600 * second;
    constexpr std::int64_t nextStart = afterSleep + 60 * second + 8 * 86400 * second;
    const std::string exportText =
        entry(
            firstStart, firstStart, first,
            "SYSLOG_IDENTIFIER=kernel\n_TRANSPORT=kernel\nMESSAGE=Linux version 6.1.0-26-amd64\n") +
        entry(
            wake, firstStart, first,
            "SYSLOG_IDENTIFIER=systemd-sleep\n_UID=0\nMESSAGE_ID=8811e6df2a8e40f58a94cea26f8ebf14\n"
            "SLEEP=suspend\nMESSAGE=System returned from sleep state.\n") +
        entry(wake + 4 * second, firstStart, first,
              "SYSLOG_IDENTIFIER=systemd-logind\n_UID=0\nMESSAGE_ID="
              "b72ea4a2881545a0b50e200e55b9b071\n"
              "MESSAGE=Power key pressed short.\n") +
        entry(
            sleep, firstStart, first,
            "SYSLOG_IDENTIFIER=systemd-sleep\n_UID=0\nMESSAGE_ID=6bbd95ee977941e497c48be27c254128\n"
            "SLEEP=suspend\nMESSAGE=Entering sleep state 'suspend'...\n") +
        entry(afterSleep, firstStart, first,
              "SYSLOG_IDENTIFIER=systemd-sleep\n_UID=0\nMESSAGE=Performing sleep operation "
              "'suspend'...\n") +
        entry(
            nextStart, nextStart, next,
            "SYSLOG_IDENTIFIER=kernel\n_TRANSPORT=kernel\nMESSAGE=Linux version 6.1.0-26-amd64\n");
    const std::string log =
        "2026-03-26 16:00:32 +0100 Sleep               \tEntering Sleep state due to 'Power "
        "Key':SLEEP=suspend\n"
        "2026-03-26 16:00:40 +0100 Shutdown            \tLast journal entry of boot "
        "f6f6f6f6f6f6f6f6f6f6f6f6f6f6f6f6\n"
        "2026-04-03 17:01:40 +0200 Start               \tBoot a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7\n";
    constexpr const char* sleepStarts = "MESSAGE_ID=6bbd95ee977941e497c48be27c254128";
    const std::vector<std::pair<const char*, std::function<void(const JournalFile&)>>> damages = {
        {"intact", [](const JournalFile&) {}},
        {"hash overwritten",
         [](const JournalFile& file) {
             file.overwrite(file.data(sleepStarts) + JournalFile::hashOfData);
         }},
        {"first entry led to the entry after it",
         [&](const JournalFile& file) {
             file.write(file.data(sleepStarts) + JournalFile::firstEntryOfData,
                        file.entryAt(afterSleep));
         }},
    };
    for (const auto& [name, damage] : damages) {
        SCOPED_TRACE(name);
        const auto journalFolder = folder("sleep-at-cutoff");
        makeJournal(exportText, journalFolder);
        damage(JournalFile(journalFolder / "fixture.journal"));
        const auto run = runProgram({"-g", "log", "--directory", journalFolder.string()});
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(run.output, log);
        std::filesystem::remove_all(journalFolder);
    }
}
