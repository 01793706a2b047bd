// The application told to end by a signal, run from inside the fixture bundle without a display
// or a system bus. Its launch read runs the fixture's power-log command, which waits for a writer
// that never comes.

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "DormiscopeCore/system/ChildProcess.h"
#include "Processes.h"
#include "TemporaryFolder.h"

using namespace DormiscopeCore;
using namespace std::chrono_literals;

namespace {

/// The signals that quit the application as its Quit item does.
constexpr int quitSignals[] = {SIGTERM, SIGINT, SIGHUP};

class ApplicationSignals : public TemporaryFolder {
protected:
    void SetUp() override {
        TemporaryFolder::SetUp();
        ::setenv("DORMISCOPE_FIXTURE_LOG", fifo("log").c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::setenv("DBUS_SYSTEM_BUS_ADDRESS", ("unix:path=" + (root_ / "no-bus").string()).c_str(),
                 1);
    }
    void TearDown() override {
        ::unsetenv("DORMISCOPE_FIXTURE_LOG");
        ::unsetenv("DORMISCOPE_FIXTURE_PIDS");
        ::unsetenv("QT_QPA_PLATFORM");
        ::unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
        if (running_.joinable()) running_.join();
        TemporaryFolder::TearDown();
    }

    /// Starts the application and waits until its read runs the power-log command; gives the
    /// application, its helper and the command.
    std::vector<pid_t> start(const std::string& name) {
        const auto pids = root_ / name;
        ::setenv("DORMISCOPE_FIXTURE_PIDS", pids.c_str(), 1);
        running_ = std::thread([this] {
            try {
                // Its limit ends an application that stays.
                run_ =
                    runChild(DORMISCOPE_APPLICATION_PROBE, {}, {.time = std::chrono::minutes(1)});
            } catch (const ChildStopped&) {
                run_.status = -1;
            }
        });
        // The command, and its parent, the helper.
        const auto started = waitForPids(pids, 60s);
        if (started.size() != 2) return {};
        return {parentOf(started[1]), started[1], started[0]};
    }

    /// Waits for the application's end; gives its exit status.
    std::int32_t ended() {
        running_.join();
        return run_.status;
    }

private:
    std::thread running_;
    ChildOutput run_;
};

/// Whether the signal mask `field` ("SigIgn" or "SigCgt") of the process holds `signal`.
std::optional<bool> inMask(pid_t pid, const std::string& field, int signal) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (!line.starts_with(field + ":")) continue;
        const auto mask = std::stoull(line.substr(field.size() + 1), nullptr, 16);
        return (mask >> (signal - 1) & 1) != 0;
    }
    return std::nullopt;
}

/// Expects that none of `pids` runs any more, within a bounded wait, and kills any left.
void expectAllEnded(const std::vector<pid_t>& pids) {
    const auto left = waitUntilEnded(pids, 10s);
    EXPECT_EQ(left, std::vector<pid_t>{});
    for (const pid_t pid : left) ::kill(pid, SIGKILL);
}

}  // namespace

// A signal that ends a session or a terminal quits the application as its Quit item does: its log
// read's helper, and the command the helper runs, end with it, and it exits 0.
TEST_F(ApplicationSignals, QuitTheApplicationAndItsRead) {
    for (const int signal : quitSignals) {
        SCOPED_TRACE(::strsignal(signal));
        const auto started = start(std::to_string(signal));
        if (!started.empty()) ::kill(started[0], signal);
        const auto status = ended();
        ASSERT_EQ(started.size(), 3u);
        EXPECT_EQ(status, 0);
        expectAllEnded(started);
    }
}

// A signal the application was started to ignore, as nohup ignores SIGHUP, stays ignored; the
// others still quit it.
TEST_F(ApplicationSignals, ASignalIgnoredAtStartStaysIgnored) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction previous {};
    ::sigaction(SIGHUP, &ignore, &previous);
    const auto started = start("nohup");
    ::sigaction(SIGHUP, &previous, nullptr);
    ASSERT_EQ(started.size(), 3u);
    const pid_t application = started[0];
    EXPECT_EQ(inMask(application, "SigIgn", SIGHUP), true);
    EXPECT_EQ(inMask(application, "SigCgt", SIGHUP), false);
    for (const int signal : {SIGTERM, SIGINT}) {
        EXPECT_EQ(inMask(application, "SigCgt", signal), true) << ::strsignal(signal);
    }
    ::kill(application, SIGTERM);
    EXPECT_EQ(ended(), 0);
    expectAllEnded(started);
}
