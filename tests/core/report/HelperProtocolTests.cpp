/*
 * Tests the protocol between the application and its helper process. helperOutput turns a
 * report-producing callable into an exit status and a JSON envelope. runHelper launches a helper,
 * decodes its envelope and either returns the report or throws. Failures are checked by the
 * status, error and reason they carry, including a helper killed by a signal, launch errors passed
 * on as std::system_error, and a helper ended by the application's time limit.
 */
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

#include "DormiscopeCore/report/HelperProtocol.h"
#include "DormiscopeCore/report/PowerLogReader.h"
#include "Processes.h"
#include "TemporaryFolder.h"

using namespace DormiscopeCore;

namespace {

// A report the tests expect to hold exactly one day.
LogReport oneDay() {
    return LogReport::build("", Instant::sinceReferenceDate(736000000));
}

/// Runs stand-in helpers: shell lines that may print a file of the test's folder.
class RunHelper : public TemporaryFolder {
protected:
    /// Runs `script` with the path of a file holding `output` as "$0".
    LogReport run(const std::string& script, const std::string& output = "") {
        // Writes the output to a file so the shell line can print it with cat "$0"; an empty
        // output still creates the file.
        const auto printed = file("output", output);
        // With sh -c, the argument after the script becomes $0, so the script reaches the printed
        // file through "$0".
        return LogReport::runHelper("/bin/sh", {"-c", script, printed.string()});
    }
};

}  // namespace

// Success gives status 0 and an envelope with the report and no error. Each thrown error gives
// status 1 and an envelope with the error text, plus a reason when the CommandFailed carries one.
TEST(HelperProtocol, HelperOutputForEachOutcome) {
    const auto success = LogReport::helperOutput(oneDay);
    EXPECT_EQ(success.status, 0);
    const auto envelope = LogReport::Envelope::decode(success.json);
    ASSERT_TRUE(envelope.report);
    EXPECT_EQ(envelope.report->days.size(), 1u);
    EXPECT_FALSE(envelope.error);

    const auto failed =
        LogReport::helperOutput([]() -> LogReport { throw PowerLogReader::CommandFailed(1); });
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.json, R"json({"error":"CommandFailed(status: 1)"})json");
    // The command's own words on why, beside the error; only a failed command has them.
    const auto told = LogReport::helperOutput(
        []() -> LogReport { throw PowerLogReader::CommandFailed(1, "No journal found"); });
    EXPECT_EQ(told.status, 1);
    EXPECT_EQ(told.json,
              R"json({"error":"CommandFailed(status: 1)","reason":"No journal found"})json");

    // A launch failure keeps the system_error's own what() text and has no reason.
    const auto launch = LogReport::helperOutput(
        []() -> LogReport { throw std::system_error(ENOENT, std::generic_category(), "launch"); });
    EXPECT_EQ(launch.status, 1);
    EXPECT_EQ(LogReport::Envelope::decode(launch.json).error,
              std::system_error(ENOENT, std::generic_category(), "launch").what());
    EXPECT_FALSE(LogReport::Envelope::decode(launch.json).reason);

    // NaN cannot be written to JSON, so encoding fails even though the callable succeeded. The
    // envelope then holds an error mentioning "not finite" and no report.
    const auto unencodable = LogReport::helperOutput([] {
        auto report = oneDay();
        report.days[0].unknownMinutes = std::nan("");
        return report;
    });
    EXPECT_EQ(unencodable.status, 1);
    const auto error = LogReport::Envelope::decode(unencodable.json);
    EXPECT_FALSE(error.report);
    EXPECT_NE(error.error.value_or("").find("not finite"), std::string::npos);
}

// Only status 0 with a complete report returns that report. Every other combination throws
// HelperFailed carrying the exit status and the envelope's error, with an empty error when the
// output holds none.
TEST_F(RunHelper, TurnsEveryOutcomeIntoAReportOrAnError) {
    const auto report = LogReport::Envelope{oneDay(), std::nullopt}.encode();
    const auto errorEnvelope = LogReport::Envelope{std::nullopt, "boom"}.encode();
    const auto reasonEnvelope = LogReport::Envelope{std::nullopt, "boom", "why"}.encode();

    EXPECT_EQ(run("cat \"$0\"", report).days.size(), 1u);

    struct Failure {
        const char* title;
        std::string script;
        std::string output;
        LogReport::HelperFailed expected;
    };
    // Status 1 with a complete report still fails, and so does status 0 with an error envelope. A
    // helper killed by SIGKILL reports 9 as its status, and a null reason counts as no reason.
    const Failure failures[] = {
        {"error envelope, status 1", "cat \"$0\"; exit 1", errorEnvelope, {1, "boom"}},
        {"complete report, status 1", "cat \"$0\"; exit 1", report, {1, ""}},
        {"nothing, status 1", "exit 1", "", {1, ""}},
        {"truncated, status 1", "cat \"$0\"; exit 1", report.substr(0, report.size() / 2), {1, ""}},
        {"killed by a signal", "cat \"$0\"; kill -KILL $$", report, {9, ""}},
        {"empty object, status 0", "cat \"$0\"", "{}", {0, ""}},
        {"error envelope, status 0", "cat \"$0\"", errorEnvelope, {0, "boom"}},
        {"error envelope with a reason", "cat \"$0\"; exit 1", reasonEnvelope, {1, "boom", "why"}},
        {"error envelope with a null reason",
         "cat \"$0\"; exit 1",
         R"json({"error":"boom","reason":null})json",
         {1, "boom"}},
    };
    for (const auto& failure : failures) {
        try {
            run(failure.script, failure.output);
            ADD_FAILURE() << failure.title << ": no error";
        } catch (const LogReport::HelperFailed& error) {
            EXPECT_EQ(error, failure.expected) << failure.title;
        }
    }

    // A helper that exited 0 without an envelope fails with the decoding error itself.
    EXPECT_THROW(run("exit 0"), LogReport::DecodingError);
    EXPECT_THROW(run("cat \"$0\"", "not json"), LogReport::DecodingError);
}

TEST_F(RunHelper, PassesLaunchErrorsOn) {
    // Without the execute bit, launching this file fails with permission_denied instead of running
    // it.
    const auto notExecutable = file("helper", "#!/bin/sh\n");
    std::filesystem::permissions(notExecutable, std::filesystem::perms::owner_read);
    struct Case {
        std::filesystem::path helper;
        std::errc error;
    };
    for (const auto& c :
         {Case{"/nonexistent/dormiscope-read", std::errc::no_such_file_or_directory},
          Case{notExecutable, std::errc::permission_denied}}) {
        try {
            LogReport::runHelper(c.helper, {});
            ADD_FAILURE() << c.helper << ": no error";
        } catch (const std::system_error& error) {
            EXPECT_EQ(error.code(), c.error) << c.helper;
        }
    }
}

// The helper limits its command; the application's own limit ends a helper that hangs anyway.
TEST_F(RunHelper, EndsAHelperPastItsLimit) {
    const auto pids = root_ / "pids";
    try {
        // The shell writes its own pid and then execs sleep, so that pid is the sleeping helper's;
        // the 300 ms time limit must end it long before 600 s pass.
        LogReport::runHelper(
            "/bin/sh", {"-c", "echo $$ >\"$0\"; exec sleep 600", pids.string()},
            {.time = std::chrono::milliseconds(300), .grace = std::chrono::milliseconds(200)});
        ADD_FAILURE() << "no error";
    } catch (const ChildStopped& stopped) {
        EXPECT_EQ(stopped.reason, ChildStopped::Reason::timeLimit);
    }
    // The pid file was written before the helper was stopped, so it is read without waiting; the
    // helper must then be gone within ten seconds.
    const auto helper = waitForPids(pids, std::chrono::milliseconds(0));
    ASSERT_EQ(helper.size(), 1u);
    EXPECT_EQ(waitUntilEnded(helper, std::chrono::seconds(10)), std::vector<pid_t>{});
}
