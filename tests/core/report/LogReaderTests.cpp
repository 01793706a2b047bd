#include <chrono>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

#include "DormiscopeCore/report/PowerLogReader.h"
#include "Processes.h"
#include "TemporaryFolder.h"

using namespace DormiscopeCore;
using namespace std::chrono_literals;

namespace {

/// Runs a shell command line as the power-log command.
PowerLogReader::Read runShell(const std::string& script) {
    return PowerLogReader::run("/bin/sh", {"-c", script});
}

}  // namespace

TEST(LogReader, ReturnsTheWholeOutputAndStampsTheExit) {
    const auto before = Instant::now();
    // Four times the pipe's usual buffer, so that a reader that waits before it reads would hang.
    const auto large = runShell("head -c 262144 /dev/zero | tr '\\0' x; echo end");
    const std::string_view text = large.text;
    EXPECT_EQ(text.size(), 262144u + 4);
    EXPECT_EQ(text.substr(text.size() - 4), "end\n");
    EXPECT_GE(large.readAt, before);
    EXPECT_LE(large.readAt, Instant::now());

    EXPECT_EQ(runShell("echo only errors >&2").text, "");
    EXPECT_EQ(runShell("printf 'a\\n\\377\\342\\200b\\n'").text,
              "a\n\xEF\xBF\xBD\xEF\xBF\xBD"
              "b\n");

    // A long output, repaired where it was read: each line moves by another amount.
    std::string repaired;
    for (int i = 0; i < 300000; ++i) repaired += "line\xEF\xBF\xBD\n";
    EXPECT_TRUE(runShell("yes \"$(printf 'line\\377')\" | head -n 300000").text == repaired);
}

TEST(LogReader, FailuresReachTheCaller) {
    try {
        runShell("echo partial; exit 1");
        FAIL() << "no error";
    } catch (const PowerLogReader::CommandFailed& error) {
        EXPECT_EQ(error, PowerLogReader::CommandFailed(1));
        EXPECT_STREQ(error.what(), "CommandFailed(status: 1)");
    }
    try {
        runShell("kill -TERM $$");
        FAIL() << "no error";
    } catch (const PowerLogReader::CommandFailed& error) {
        EXPECT_EQ(error.status, 15);
    }
    try {
        PowerLogReader::run("/nonexistent/pmset", {"-g", "log"});
        FAIL() << "no error";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code(), std::errc::no_such_file_or_directory);
    }
}

using LogReaderLimits = TemporaryFolder;

// A command that would keep the read waiting for ever, or fill memory, is ended with everything it
// started and reported as a failure of the command.
TEST_F(LogReaderLimits, ACommandPastALimitFailsAndLeavesNothingRunning) {
    struct Case {
        const char* title;
        std::string script;
        ChildLimits limits;
        const char* error;
    };
    const Case cases[] = {
        {"never exits",
         "exec sleep 600",
         {.time = 300ms, .grace = 200ms},
         "CommandStopped(limit: 300 ms)"},
        {"endless output",
         "exec yes",
         {.time = 60s, .outputBytes = 65536, .grace = 200ms},
         "CommandStopped(limit: 65536 bytes)"},
        {"a background child keeps the output open",
         "sleep 600 & echo $! >>\"$0\"; exit 0",
         {.time = 300ms, .grace = 200ms},
         "CommandStopped(limit: 300 ms)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const auto pids = root_ / c.title;
        try {
            PowerLogReader::run("/bin/sh", {"-c", "echo $$ >\"$0\"; " + c.script, pids.string()},
                                c.limits);
            ADD_FAILURE() << "no error";
        } catch (const PowerLogReader::CommandStopped& error) {
            EXPECT_STREQ(error.what(), c.error);
        }
        const auto started = waitForPids(pids, 0ms);
        ASSERT_FALSE(started.empty());
        EXPECT_EQ(waitUntilEnded(started, 10s), std::vector<pid_t>{});
    }
}
