// Runs the built dormiscope-power-log on journals that systemd-journal-remote makes from the
// export-format fixtures, and compares its output with the golden logs beside them.

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "DormiscopeCore/system/ChildProcess.h"
#include "DormiscopeCore/system/FileContents.h"
#include "FixtureJournal.h"
#include "TemporaryFolder.h"

using namespace DormiscopeCore;

namespace {

const std::filesystem::path program = DORMISCOPE_POWER_LOG_JOURNAL;
const std::filesystem::path fixtures = std::filesystem::path(DORMISCOPE_FIXTURES_DIR) / "journal";

struct Run {
    int status;
    std::string output;
    std::string errors;
};

/// Runs the program with `arguments`, keeping what it writes to each output.
Run runProgram(const std::vector<std::string>& arguments) {
    const auto output = runChild(program, arguments);
    // The shell swaps the program's two outputs, so what it writes to standard error comes back.
    std::vector<std::string> swapped = {"-c", "\"$0\" \"$@\" 2>&1 >/dev/null", program.string()};
    swapped.insert(swapped.end(), arguments.begin(), arguments.end());
    const auto errors = runChild("/bin/sh", swapped);
    return {output.status, std::string(output.output), std::string(errors.output)};
}

class PowerLogJournal : public TemporaryFolder {
protected:
    /// A folder holding the journal made from the fixture `name`.export.
    std::filesystem::path journal(const std::string& name) {
        const auto journalFolder = folder(name);
        makeJournal(fileContents(fixtures / (name + ".export")).value(), journalFolder);
        return journalFolder;
    }
};

}  // namespace

// Three boots around the change from summer to winter time in Europe/Berlin: a suspend from a
// closed lid, a hibernate woken by the power key, a sleep whose stop never came (the power was
// lost), a lid closed 40 s before a hybrid sleep (too long ago to be its reason), and a sleep
// start logged by a user process, which counts for nothing. The newest entry lies more than
// eight days after the first boot: that boot is left out, the log begins with the Start of the
// boot that was running at the cutoff.
TEST_F(PowerLogJournal, PrintsTheGoldenLogOfAFixtureJournal) {
    const auto folder = journal("three-boots");
    const auto golden = fileContents(fixtures / "three-boots.log").value();
    for (const auto& arguments :
         std::vector<std::vector<std::string>>{{"-g", "log", "--directory", folder.string()},
                                               {"--directory", folder.string(), "-g", "log"}}) {
        const auto run = runProgram(arguments);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.output, golden);
        EXPECT_EQ(run.errors, "");
    }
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
    struct Case {
        std::filesystem::path folder;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {root_ / "missing", "Could not open the journal in " + (root_ / "missing").string()},
        {folder("empty"), "No journal found in " + (root_ / "empty").string()},
        {root_ / "corrupt",
         "No entry could be read from the journal in " + (root_ / "corrupt").string()},
    };
    for (const auto& [journalFolder, reason] : cases) {
        const auto run = runProgram({"-g", "log", "--directory", journalFolder.string()});
        EXPECT_EQ(run.status, 1) << journalFolder;
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(run.errors.find("dormiscope-power-log: " + reason), 0u) << run.errors;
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
