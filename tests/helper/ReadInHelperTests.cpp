// The application's log read end to end: a program inside an application bundle runs the helper
// in the bundle's "Contents/Helpers", which runs the power-log command beside it, here the fixture
// script (it prints the file named by DORMISCOPE_FIXTURE_LOG and exits with
// DORMISCOPE_FIXTURE_STATUS).

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "DormiscopeCore/report/HelperProtocol.h"
#include "DormiscopeCore/system/ChildProcess.h"
#include "Processes.h"
#include "TemporaryFolder.h"

using namespace DormiscopeCore;
namespace fs = std::filesystem;

namespace {

const fs::path sampleLog = DORMISCOPE_FIXTURES_DIR "/pmset-sample.log";

class ReadInHelper : public TemporaryFolder {
protected:
    void SetUp() override {
        TemporaryFolder::SetUp();
        const auto contents = folder("Test.app/Contents");
        copyProgram(DORMISCOPE_PROBE, contents / "MacOS/probe");
        copyProgram(DORMISCOPE_HELPER, contents / "Helpers/dormiscope-read");
        copyProgram(DORMISCOPE_POWER_LOG_FIXTURE, contents / "Helpers/dormiscope-power-log");
        fs::copy(
            DORMISCOPE_RESOURCE_BUNDLE,
            folder("Test.app/Contents/Resources") / fs::path(DORMISCOPE_RESOURCE_BUNDLE).filename(),
            fs::copy_options::recursive);
    }
    void TearDown() override {
        ::unsetenv("DORMISCOPE_FIXTURE_LOG");
        ::unsetenv("DORMISCOPE_FIXTURE_STATUS");
        ::unsetenv("DORMISCOPE_FIXTURE_PIDS");
        TemporaryFolder::TearDown();
    }

    static void copyProgram(const fs::path& program, const fs::path& copy) {
        fs::create_directories(copy.parent_path());
        fs::copy_file(program, copy);
        fs::permissions(copy, fs::perms::owner_all);
    }

    /// Runs the probe in the bundle with the fixture log and status, and gives its line.
    std::string read(const fs::path& log, int status) const {
        ::setenv("DORMISCOPE_FIXTURE_LOG", log.c_str(), 1);
        ::setenv("DORMISCOPE_FIXTURE_STATUS", std::to_string(status).c_str(), 1);
        const auto run = runChild(root_ / "Test.app/Contents/MacOS/probe", {});
        EXPECT_EQ(run.status, 0);
        return std::string(run.output);
    }
};

std::string contentsOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TEST_F(ReadInHelper, GivesTheReportTheHelperMadeFromTheLog) {
    const auto line = read(sampleLog, 0);
    ASSERT_TRUE(line.starts_with("report ")) << line;
    const auto report = LogReport::Envelope::decode(line.substr(7)).report;
    ASSERT_TRUE(report);
    // The same report as the analysis of the log makes in this process for the same moment.
    const LogReport::Envelope expected{LogReport::build(contentsOf(sampleLog), report->readAt),
                                       std::nullopt};
    EXPECT_EQ(line.substr(7), expected.encode() + "\n");
    EXPECT_EQ(report->days.size(), 7u);
}

TEST_F(ReadInHelper, PassesOnTheHelpersFailureAndAMissingHelper) {
    EXPECT_EQ(read(sampleLog, 1), "failed 1 CommandFailed(status: 1)\n");
    EXPECT_EQ(read(sampleLog, 3), "failed 1 CommandFailed(status: 3)\n");

    fs::remove(root_ / "Test.app/Contents/Helpers/dormiscope-read");
    EXPECT_EQ(read(sampleLog, 0), "system " + std::to_string(ENOENT) + "\n");
}

// Quitting during a read: the application ends the helper, the helper ends its power-log command,
// and no read starts after that.
TEST_F(ReadInHelper, QuittingDuringAReadLeavesNothingRunning) {
    // The command waits for a writer that never comes.
    const auto log = root_ / "log";
    ASSERT_EQ(::mkfifo(log.c_str(), 0600), 0);
    const auto pids = root_ / "pids";
    ::setenv("DORMISCOPE_FIXTURE_LOG", log.c_str(), 1);
    ::setenv("DORMISCOPE_FIXTURE_PIDS", pids.c_str(), 1);

    const auto run = runChild(root_ / "Test.app/Contents/MacOS/probe", {"quit-mid-read"},
                              {.time = std::chrono::minutes(1)});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, "stopped ended\nstopped ended\n");
    // The command, and its parent, the helper.
    const auto started = waitForPids(pids, std::chrono::milliseconds(0));
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(waitUntilEnded(started, std::chrono::seconds(10)), std::vector<pid_t>{});
}

// However the application ends, its read ends with it: a helper whose application is killed
// outright ends its power-log command, then itself.
TEST_F(ReadInHelper, AKilledApplicationLeavesNothingRunning) {
    // The command waits for a writer that never comes.
    const auto log = root_ / "log";
    ASSERT_EQ(::mkfifo(log.c_str(), 0600), 0);
    const auto pids = root_ / "pids";
    ::setenv("DORMISCOPE_FIXTURE_LOG", log.c_str(), 1);
    ::setenv("DORMISCOPE_FIXTURE_PIDS", pids.c_str(), 1);

    ChildOutput run;
    std::thread reading([this, &run] {
        try {
            run = runChild(root_ / "Test.app/Contents/MacOS/probe", {},
                           {.time = std::chrono::minutes(1)});
        } catch (const ChildStopped&) {
            run.status = -1;
        }
    });
    // The command, and its parent, the helper, whose parent is the application.
    const auto started = waitForPids(pids, std::chrono::seconds(30));
    const pid_t application = started.size() == 2 ? parentOf(started[1]) : 0;
    if (application > 0) ::kill(application, SIGKILL);
    reading.join();
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(run.status, SIGKILL);
    const auto left = waitUntilEnded(started, std::chrono::seconds(10));
    EXPECT_EQ(left, std::vector<pid_t>{});
    for (const pid_t pid : left) ::kill(pid, SIGKILL);
}
