#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DormiscopeCore/system/ChildProcess.h"
#include "Processes.h"
#include "TemporaryFolder.h"

using namespace DormiscopeCore;
using namespace std::chrono_literals;

TEST(ChildProcess, ReadsALongOutputWholeAndInOrder) {
    // About 5 MB of distinct lines: the output outgrows the first read buffer several times
    // and is handed over in several pieces, so a lost, repeated or zeroed piece shows.
    std::string expected;
    expected.reserve(5 << 20);
    for (int i = 1; i <= 700000; ++i) expected += std::to_string(i) + "\n";
    const auto run = runChild("/bin/sh", {"-c", "seq 1 700000"});
    EXPECT_EQ(run.status, 0);
    ASSERT_EQ(run.output.view().size(), expected.size());
    EXPECT_TRUE(run.output == expected);
}

TEST(ChildProcess, RunsInAProcessGroupOfItsOwn) {
    // The shell's process group (the fifth field of its stat line), then its pid.
    const auto run = runChild("/bin/sh", {"-c", "cut -d' ' -f5 /proc/$$/stat; echo $$"});
    const std::string_view output = run.output;
    const auto lineEnd = output.find('\n');
    ASSERT_NE(lineEnd, std::string_view::npos) << output;
    EXPECT_EQ(output.substr(0, lineEnd + 1), output.substr(lineEnd + 1));
}

// The note's descriptor is named in the child's environment, whatever that held before; what the
// child writes there comes back after its exit, the first bytes of it when it writes more, and a
// child that writes far more than that is not held up by it.
TEST(ChildProcess, HandsBackWhatTheChildWroteToItsNote) {
    struct Case {
        const char* title;
        std::string script;
        std::string note;
    };
    const Case cases[] = {
        {"a few words", "printf 'the journal is out of reach' >&\"$WHY_FD\"",
         "the journal is out of reach"},
        {"nothing", "true", ""},
        {"more than fits", "head -c 1048576 /dev/zero | tr '\\0' x >&\"$WHY_FD\"",
         std::string(32, 'x')},
    };
    ::setenv("WHY_FD", "1", 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const auto run = runChild(
            "/bin/sh",
            {"-c",
             "echo \"$WHY_FD\"; tr '\\0' '\\n' </proc/$$/environ | grep -c ^WHY_FD=; " + c.script},
            {}, {}, ChildNote{"WHY_FD", 32});
        // Named once, in place of what the variable held.
        EXPECT_EQ(run.output, "3\n1\n");
        EXPECT_EQ(run.note, c.note);
    }
    ::unsetenv("WHY_FD");
}

using ChildLimitsTest = TemporaryFolder;

// A child that outlives its time limit is ended, with its group: also one that ignores SIGTERM, one
// that started something that ignores it, and one that has closed its output but does not exit.
TEST_F(ChildLimitsTest, EndsAChildPastItsTimeLimitWithItsGroup) {
    struct Case {
        const char* title;
        std::string script;
    };
    const Case cases[] = {
        {"ignores SIGTERM", "trap '' TERM; while :; do sleep 1; done"},
        {"started something that ignores SIGTERM",
         "trap '' TERM; sleep 600 & echo $! >>\"$0\"; trap - TERM; exec sleep 600"},
        {"closes its output and never exits", "exec >&-; exec sleep 600"},
    };
    const ChildLimits limits{.time = 300ms, .grace = 200ms};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const auto pids = root_ / c.title;
        try {
            runChild("/bin/sh", {"-c", "echo $$ >\"$0\"; " + c.script, pids.string()}, limits);
            ADD_FAILURE() << "no error";
        } catch (const ChildStopped& stopped) {
            EXPECT_EQ(stopped.reason, ChildStopped::Reason::timeLimit);
            EXPECT_EQ(stopped.limit, "300 ms");
        }
        const auto started = waitForPids(pids, 0ms);
        ASSERT_FALSE(started.empty());
        EXPECT_EQ(waitUntilEnded(started, 10s), std::vector<pid_t>{});
    }
}

// A child that exits while something it started keeps its output open: what the child wrote is
// read whole, also more than the pipe holds, and the run ends with the child's status without
// waiting for the other to close the output. What holds it in the child's group is ended; what
// holds it from a session of its own is beyond the group's reach, and no longer read.
TEST_F(ChildLimitsTest, ReadsAnExitedChildsOutputWithoutWaitingForWhatHoldsItOpen) {
    struct Case {
        const char* title;
        std::string script;
        bool sessionOfItsOwn;
        std::string output;
        std::int32_t status;
    };
    std::string lines;
    for (int i = 1; i <= 300000; ++i) lines += std::to_string(i) + "\n";
    const Case cases[] = {
        {"held from another session, more than the pipe holds", "seq 1 300000", true, lines, 0},
        {"held from another session, a failure", "exit 3", true, "", 3},
        {"held from the child's group", "echo done", false, "done\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const auto pids = root_ / c.title;
        const std::string holder = c.sessionOfItsOwn ? "setsid sleep 600" : "sleep 600";
        // Far beyond what the run needs: a run that waits for the other process passes it.
        const ChildLimits limits{.time = 20s, .grace = 200ms};
        std::optional<ChildOutput> run;
        try {
            run = runChild(
                "/bin/sh",
                {"-c", holder + " & echo $! >\"$0.new\" && mv \"$0.new\" \"$0\"; " + c.script,
                 pids.string()},
                limits);
        } catch (const ChildStopped& stopped) {
            ADD_FAILURE() << stopped.what();
        }
        const auto holders = waitForPids(pids, 10s);
        if (c.sessionOfItsOwn) {
            for (const pid_t pid : holders) ::kill(pid, SIGKILL);
        }
        ASSERT_EQ(holders.size(), 1u);
        const auto left = waitUntilEnded(holders, 10s);
        EXPECT_EQ(left, std::vector<pid_t>{});
        for (const pid_t pid : left) ::kill(pid, SIGKILL);
        ASSERT_TRUE(run);
        EXPECT_EQ(run->status, c.status);
        ASSERT_EQ(run->output.view().size(), c.output.size());
        EXPECT_TRUE(run->output == c.output);
    }
}
