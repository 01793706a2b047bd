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
    // As written: the parse replaces ill-formed UTF-8 in what it keeps.
    EXPECT_EQ(runShell("printf 'a\\n\\377\\342\\200b\\n'").text,
              "a\n\xFF\xE2\x80"
              "b\n");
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

// A command that fails may say why on a descriptor its environment names, as the journal program
// does; the spaces and line ends around its words are dropped, and the error's text stays the
// status alone.
TEST(LogReader, AFailedCommandTellsWhyOnItsOwnDescriptor) {
    struct Case {
        const char* script;
        PowerLogReader::CommandFailed expected;
    };
    const Case cases[] = {
        {"printf ' Cannot read the journal.\\n' >&\"$DORMISCOPE_REASON_FD\"; exit 1",
         {1, "Cannot read the journal."}},
        {"echo only on standard error >&2; exit 2", PowerLogReader::CommandFailed(2)},
        {"printf ' \\n' >&\"$DORMISCOPE_REASON_FD\"; exit 3", PowerLogReader::CommandFailed(3)},
    };
    for (const auto& c : cases) {
        try {
            runShell(c.script);
            ADD_FAILURE() << c.script << ": no error";
        } catch (const PowerLogReader::CommandFailed& error) {
            EXPECT_EQ(error, c.expected) << c.script;
            EXPECT_EQ(error.what(),
                      "CommandFailed(status: " + std::to_string(c.expected.status) + ")");
        }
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

using ParsedLogReader = TemporaryFolder;

// The output is parsed while it comes, in pieces that a slow command cuts inside lines and inside
// characters, and gives the log of the whole output; so does an output whose pieces cannot tell,
// parsed once more when it has ended.
TEST_F(ParsedLogReader, ParsesTheOutputAsTheWholeOutputParses) {
    const auto line = [](const std::string& clock, std::string domain, const std::string& message) {
        domain.resize(20, ' ');
        return "2024-05-01 " + clock + " +0000 " + domain + "\t" + message + "\n";
    };
    const std::string inOrder =
        line("10:00:00", "Sleep", "Entering Sleep state due to 'Idle Sleep'") +
        line("10:10:00", "Assertions", "PID 1(caf\xC3\xA9) Released T \"n\" 0:10:00 id:a") +
        line("10:20:00", "DarkWake", "DarkWake from Deep Idle due to RTC/Maintenance") +
        line("10:25:00", "Assertions", "PID 2(bad\xFF) Released T \"n\" 0:05:00 id:b") +
        line("10:30:00", "Wake", "Wake from Deep Idle due to Lid\xE2\x80");
    struct Case {
        const char* title;
        std::string output;
    };
    const Case cases[] = {
        {"in time order", inOrder},
        {"without a line feed at the end", inOrder.substr(0, inOrder.size() - 1)},
        {"a line stamped far ahead",
         inOrder + "2099-01-01 00:00:00 +0000 Wake                \tdue to Lid\n"},
        {"events out of time order",
         inOrder + line("09:00:00", "Sleep", "Entering Sleep state due to 'Idle Sleep'")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // Seven pieces, a pause between each: most cut a line, one of them a character.
        std::string script;
        const std::size_t pieces = 7;
        for (std::size_t i = 0; i < pieces; ++i) {
            const auto from = c.output.size() * i / pieces;
            const auto to = c.output.size() * (i + 1) / pieces;
            const auto piece =
                file(std::string(c.title) + std::to_string(i), c.output.substr(from, to - from));
            script += "cat '" + piece.string() + "'; sleep 0.05; ";
        }
        const auto read = PowerLogReader::run("/bin/sh", {"-c", script});
        EXPECT_EQ(read.text, c.output);
        const auto whole = PowerLog::parse(c.output, read.readAt);
        EXPECT_FALSE(whole.stretches.empty());
        EXPECT_EQ(read.log.stretches, whole.stretches);
        EXPECT_EQ(read.log.assertions, whole.assertions);
    }
    EXPECT_THROW(PowerLogReader::run("/bin/sh", {"-c", "echo partial; exit 1"}),
                 PowerLogReader::CommandFailed);
    EXPECT_THROW(PowerLogReader::run("/bin/sh", {"-c", "exec yes"},
                                     {.time = 60s, .outputBytes = 65536, .grace = 200ms}),
                 PowerLogReader::CommandStopped);
}
