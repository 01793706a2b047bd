// Runs the helper of the fixture bundle, whose power-log command prints the file named by
// DORMISCOPE_FIXTURE_LOG and exits with DORMISCOPE_FIXTURE_STATUS, saying why it failed with
// DORMISCOPE_FIXTURE_REASON.

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "DormiscopeCore/report/HelperProtocol.h"
#include "DormiscopeCore/system/ChildProcess.h"
#include "Processes.h"
#include "ScratchFolder.h"

using namespace DormiscopeCore;

namespace {

const std::filesystem::path helper = DORMISCOPE_HELPER;

class HelperProgram : public ::testing::Test {
protected:
    void SetUp() override { useLog(DORMISCOPE_FIXTURES_DIR "/pmset-sample.log", 0); }
    void TearDown() override {
        ::unsetenv("DORMISCOPE_FIXTURE_LOG");
        ::unsetenv("DORMISCOPE_FIXTURE_STATUS");
        ::unsetenv("DORMISCOPE_FIXTURE_PIDS");
        ::unsetenv("DORMISCOPE_FIXTURE_REASON");
    }
    static void useLog(const std::string& path, int status) {
        ::setenv("DORMISCOPE_FIXTURE_LOG", path.c_str(), 1);
        ::setenv("DORMISCOPE_FIXTURE_STATUS", std::to_string(status).c_str(), 1);
    }
};

}  // namespace

TEST_F(HelperProgram, PrintsTheReportEnvelope) {
    const auto run = runChild(helper, {});
    EXPECT_EQ(run.status, 0);
    ASSERT_FALSE(run.output.view().empty());
    EXPECT_EQ(run.output.view().back(), '}');
    const auto envelope = LogReport::Envelope::decode(run.output);
    ASSERT_TRUE(envelope.report);
    EXPECT_FALSE(envelope.error);
    // The sample log lies far back, so all seven windows are cut; its last stretch runs on to
    // the time of the read.
    ASSERT_EQ(envelope.report->days.size(), 7u);
    ASSERT_EQ(envelope.report->days[0].stretches.size(), 1u);
    EXPECT_EQ(envelope.report->days[0].stretches[0].end, envelope.report->readAt);

    // Arguments change nothing.
    const auto withArguments = runChild(helper, {"--help", "-g", "log"});
    EXPECT_EQ(withArguments.status, 0);
    const auto again = LogReport::Envelope::decode(withArguments.output);
    ASSERT_TRUE(again.report);
    ASSERT_EQ(again.report->days.size(), 7u);
    EXPECT_EQ(again.report->days[0].stretches[0].start,
              envelope.report->days[0].stretches[0].start);
}

TEST_F(HelperProgram, ReportsAFailedReadWithStatusOne) {
    useLog(DORMISCOPE_FIXTURES_DIR "/pmset-sample.log", 1);
    const auto run = runChild(helper, {});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, R"json({"error":"CommandFailed(status: 1)"})json");
}

// The command's reason reaches the envelope beside the error, whatever the reason holds; the
// command's standard error stays unseen, and a command that succeeds has no reason to give.
TEST_F(HelperProgram, PassesOnWhyTheCommandFailed) {
    ::setenv("DORMISCOPE_FIXTURE_REASON", "Cannot read the system journal: \"permission\"\n", 1);
    useLog(DORMISCOPE_FIXTURES_DIR "/pmset-sample.log", 1);
    const auto failed = runChild(helper, {});
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(
        failed.output,
        R"json({"error":"CommandFailed(status: 1)","reason":"Cannot read the system journal: \"permission\""})json");

    useLog(DORMISCOPE_FIXTURES_DIR "/pmset-sample.log", 0);
    const auto succeeded = runChild(helper, {});
    EXPECT_EQ(succeeded.status, 0);
    const auto envelope = LogReport::Envelope::decode(succeeded.output);
    EXPECT_TRUE(envelope.report);
    EXPECT_FALSE(envelope.reason);
}

TEST_F(HelperProgram, AnEmptyLogGivesOneUncoveredDay) {
    useLog("/dev/null", 0);
    const auto run = runChild(helper, {});
    EXPECT_EQ(run.status, 0);
    const auto envelope = LogReport::Envelope::decode(run.output);
    ASSERT_TRUE(envelope.report);
    ASSERT_EQ(envelope.report->days.size(), 1u);
    EXPECT_EQ(envelope.report->days[0].unknownMinutes, 1440);
}

TEST_F(HelperProgram, WritesNothingToStandardError) {
    // The shell swaps the helper's two outputs, so what it writes to standard error comes back.
    for (int status : {0, 1}) {
        useLog(DORMISCOPE_FIXTURES_DIR "/pmset-sample.log", status);
        const auto run = runChild("/bin/sh", {"-c", "\"$0\" 2>&1 >/dev/null", helper.string()});
        EXPECT_EQ(run.output, "") << status;
    }
}

TEST_F(HelperProgram, StopsBeforePrintingWhenTheResourceBundleIsMissing) {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("dormiscope-no-bundle-" + std::to_string(::getpid()));
    // A bundle with the helper and its power-log command, and no resource folder.
    const auto helpers = folder / "NoResources.app/Contents/Helpers";
    std::filesystem::create_directories(helpers);
    const auto copy = helpers / "dormiscope-read";
    std::filesystem::copy_file(helper, copy, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::create_symlink(helper.parent_path() / "dormiscope-power-log",
                                    helpers / "dormiscope-power-log");

    // It ends with status 1, printing nothing, as a failed read whose error cannot be told; the
    // line that names the missing bundle goes to standard error.
    const auto stopped = runChild(copy, {});
    EXPECT_EQ(stopped.status, 1);
    EXPECT_EQ(stopped.output, "");
    const auto said = runChild("/bin/sh", {"-c", "\"$0\" 2>&1 >/dev/null", copy.string()});
    EXPECT_THAT(std::string(said.output.view()),
                ::testing::MatchesRegex("DormiscopeCore/resource_bundle_accessor\\.cpp:[0-9]+: "
                                        "Fatal error: unable to find bundle named "
                                        "DormiscopeCore_DormiscopeCore\n"));

    // A failed read never needs the bundle: its error still arrives.
    useLog(DORMISCOPE_FIXTURES_DIR "/pmset-sample.log", 1);
    const auto failed = runChild(copy, {});
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.output, R"json({"error":"CommandFailed(status: 1)"})json");
    std::filesystem::remove_all(folder);
}

// The helper that ships is built from the same source without any fixture: it runs the power-log
// command that lies beside it in its bundle, whether or not the tree builds tests.
TEST_F(HelperProgram, TheShippedHelperRunsThePowerLogCommandBesideIt) {
    const std::filesystem::path shipped = DORMISCOPE_SHIPPED_HELPER;
    const auto folder = std::filesystem::temp_directory_path() /
                        ("dormiscope-shipped-" + std::to_string(::getpid()));
    const auto contents = folder / "Shipped.app/Contents";
    std::filesystem::create_directories(contents / "Helpers");
    std::filesystem::copy_file(shipped, contents / "Helpers/dormiscope-read");
    // A command that only this test has, whose status comes back in the error.
    std::ofstream(contents / "Helpers/dormiscope-power-log") << "#!/bin/sh\nexit 3\n";
    std::filesystem::permissions(contents / "Helpers/dormiscope-power-log",
                                 std::filesystem::perms::owner_all);

    const auto run = runChild(contents / "Helpers/dormiscope-read", {});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, R"json({"error":"CommandFailed(status: 3)"})json");
    std::filesystem::remove_all(folder);
}

// The power-log command runs in a process group of its own, which a signal to the helper does not
// reach: a helper told to end ends its command first, then itself by that signal.
TEST_F(HelperProgram, EndsItsCommandWhenToldToEnd) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(::strsignal(signal));
        const ScratchFolder folder;
        // The command waits for a writer that never comes.
        const auto log = folder.root() / "log";
        ASSERT_EQ(::mkfifo(log.c_str(), 0600), 0);
        const auto pids = folder.root() / "pids";
        useLog(log, 0);
        ::setenv("DORMISCOPE_FIXTURE_PIDS", pids.c_str(), 1);

        ChildOutput run;
        std::thread reading([&run] {
            try {
                // Its limit ends a helper that stays.
                run = runChild(helper, {}, {.time = std::chrono::minutes(1)});
            } catch (const ChildStopped&) {
                run.status = -1;
            }
        });
        // The command and its parent, the helper.
        const auto started = waitForPids(pids, std::chrono::seconds(30));
        if (started.size() == 2) ::kill(started[1], signal);
        reading.join();
        ASSERT_EQ(started.size(), 2u);
        EXPECT_EQ(run.status, signal);
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(waitUntilEnded({started[0]}, std::chrono::seconds(10)), std::vector<pid_t>{});
    }
}

// The power-log command ends with the helper, however the helper ends: also when the helper is
// killed outright (as the system does when it runs out of memory) and cannot end it, and also a
// command that ignores SIGTERM.
TEST_F(HelperProgram, ItsCommandEndsWhenTheHelperIsKilled) {
    struct Case {
        const char* title;
        const char* beforeWaiting;
    };
    const Case cases[] = {
        {"a command that waits", ""},
        {"a command that ignores SIGTERM", "trap '' TERM\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const ScratchFolder folder;
        const auto helpers = folder.root() / "Killed.app/Contents/Helpers";
        std::filesystem::create_directories(helpers);
        std::filesystem::copy_file(DORMISCOPE_SHIPPED_HELPER, helpers / "dormiscope-read");
        const auto log = folder.root() / "log";
        ASSERT_EQ(::mkfifo(log.c_str(), 0600), 0);
        const auto pids = folder.root() / "pids";
        // One process, which waits for a writer that never comes.
        std::ofstream(helpers / "dormiscope-power-log")
            << "#!/bin/sh\necho \"$$ $PPID\" >\"" << pids.string() << ".new\" && mv \""
            << pids.string() << ".new\" \"" << pids.string() << "\"\n"
            << c.beforeWaiting << "exec cat \"" << log.string() << "\"\n";
        std::filesystem::permissions(helpers / "dormiscope-power-log",
                                     std::filesystem::perms::owner_all);

        ChildOutput run;
        std::thread reading([&run, &helpers] {
            try {
                // Its limit ends a helper that stays.
                run = runChild(helpers / "dormiscope-read", {}, {.time = std::chrono::minutes(1)});
            } catch (const ChildStopped&) {
                run.status = -1;
            }
        });
        // The command and its parent, the helper.
        const auto started = waitForPids(pids, std::chrono::seconds(30));
        if (started.size() == 2) ::kill(started[1], SIGKILL);
        reading.join();
        ASSERT_EQ(started.size(), 2u);
        EXPECT_EQ(run.status, SIGKILL);
        const auto left = waitUntilEnded({started[0]}, std::chrono::seconds(10));
        EXPECT_EQ(left, std::vector<pid_t>{});
        for (const pid_t pid : left) ::kill(pid, SIGKILL);
    }
}
