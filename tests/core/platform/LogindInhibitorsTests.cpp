#include <chrono>
#include <errno.h>
#include <fcntl.h>
#include <map>
#include <memory>
#include <optional>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "DormiscopeCore/platform/linux/LogindInhibitors.h"
#include "DormiscopeCore/platform/linux/SdBus.h"
#include "TemporaryFolder.h"

using namespace DormiscopeCore;
using platform::Bus;
using platform::Inhibitor;
using platform::Message;

extern char** environ;

namespace {

using ProcessNames = TemporaryFolder;

PropertyDictionary assertion(const char* type, const char* process, const char* name) {
    return {
        {"AssertType", type}, {"AssertLevel", 1}, {"Process Name", process}, {"AssertName", name}};
}

}  // namespace

TEST(LogindInhibitors, BlockingLocksBecomeAssertions) {
    const std::vector<Inhibitor> inhibitors = {
        {"sleep", "Backup", "Copying files", "block", 1000, 10},
        {"idle", "Video", "Playing", "block", 1000, 12},
        {"idle:sleep", "Shell", "Presenting", "block", 1000, 11},
        {"shutdown:handle-lid-switch", "Updater", "Installing", "block", 0, 13},
        {"sleeping:idler", "Odd", "Lookalikes", "block", 0, 14},
        {"sleep", "Network", "Reconnecting", "delay", 0, 15},
        {"sleep", "Odd", "Mode", "Block", 0, 14},
        {"sleep", "Backup", "Verifying", "block", 1000, 10},
    };
    const std::map<std::uint32_t, std::string> names = {{10, "backupd"}, {11, "gnome-shell"}};
    const auto name = [&](std::uint32_t pid) -> std::optional<std::string> {
        const auto found = names.find(pid);
        if (found == names.end()) return std::nullopt;
        return found->second;
    };

    const AssertionsByProcess expected = {
        {10,
         {assertion("PreventSystemSleep", "backupd", "Copying files"),
          assertion("PreventSystemSleep", "backupd", "Verifying")}},
        {11, {assertion("PreventSystemSleep", "gnome-shell", "Presenting")}},
        {12, {assertion("PreventUserIdleSystemSleep", "Video", "Playing")}},
        {13, {assertion("shutdown:handle-lid-switch", "Updater", "Installing")}},
        {14, {assertion("sleeping:idler", "Odd", "Lookalikes")}},
    };
    EXPECT_EQ(platform::assertionsFromInhibitors(inhibitors, name), expected);
    EXPECT_EQ(platform::assertionsFromInhibitors({}, name), AssertionsByProcess{});
}

TEST_F(ProcessNames, ReadFromTheProcessFolder) {
    file("42/comm", "backupd\n");
    file("43/comm", "two lines\n\n");
    file("44/comm", "no line feed");
    file("45/comm", "");
    std::filesystem::create_directories(root_ / "46/comm");

    EXPECT_EQ(platform::processNameInProc(root_, 42), "backupd");
    EXPECT_EQ(platform::processNameInProc(root_, 43), "two lines\n");
    EXPECT_EQ(platform::processNameInProc(root_, 44), "no line feed");
    EXPECT_EQ(platform::processNameInProc(root_, 45), "");
    EXPECT_EQ(platform::processNameInProc(root_, 46), std::nullopt);
    EXPECT_EQ(platform::processNameInProc(root_, 47), std::nullopt);
    // The kernel keeps the first 15 bytes of a program's name.
    EXPECT_EQ(platform::processNameInProc("/proc", static_cast<std::uint32_t>(getpid())),
              std::string(program_invocation_short_name).substr(0, 15));
}

namespace {

constexpr const char* logind = "org.freedesktop.login1";
constexpr const char* logindPath = "/org/freedesktop/login1";
constexpr const char* managerInterface = "org.freedesktop.login1.Manager";

/// A private message bus of its own for each test, on which a mock of logind can be started.
class LogindBus : public TemporaryFolder {
protected:
    void SetUp() override {
        TemporaryFolder::SetUp();
        int output[2];
        ASSERT_EQ(pipe2(output, O_CLOEXEC), 0);
        const auto daemon =
            spawn({"/usr/bin/dbus-daemon", "--session", "--nofork",
                   "--address=unix:path=" + (root_ / "bus").string(), "--print-address=1"},
                  {}, output[1]);
        close(output[1]);
        // The daemon prints its address once it listens.
        char byte;
        while (read(output[0], &byte, 1) == 1 && byte != '\n') address_ += byte;
        close(output[0]);
        ASSERT_TRUE(daemon);
        ASSERT_FALSE(address_.empty());
        client_ = connect();
        ASSERT_TRUE(client_);
    }

    void TearDown() override {
        for (const auto process : processes_) {
            kill(process, SIGTERM);
            waitpid(process, nullptr, 0);
        }
        TemporaryFolder::TearDown();
    }

    /// Starts python-dbusmock on the bus with `arguments` and waits until it owns logind's name.
    void startMock(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"/usr/bin/python3", "-m", "dbusmock"});
        // The mock logs every call on its standard output.
        const auto mock = spawn(arguments, {"DBUS_SYSTEM_BUS_ADDRESS=" + address_}, -1);
        ASSERT_TRUE(mock);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!nameHasOwner(logind)) {
            ASSERT_EQ(waitpid(*mock, nullptr, WNOHANG), 0) << "the mock ended early";
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the mock did not start";
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    Bus connect() const {
        sd_bus* bus = nullptr;
        if (sd_bus_new(&bus) < 0) return nullptr;
        Bus owner(bus);
        if (sd_bus_set_address(bus, address_.c_str()) < 0 || sd_bus_set_bus_client(bus, 1) < 0 ||
            sd_bus_start(bus) < 0) {
            return nullptr;
        }
        return owner;
    }

    /// Takes an inhibitor lock; it is held as long as the returned reply (which owns the lock's
    /// file descriptor) lives.
    Message inhibit(const char* what, const char* who, const char* why, const char* mode) {
        sd_bus_error error{};
        sd_bus_message* reply = nullptr;
        const int called =
            sd_bus_call_method(client_.get(), logind, logindPath, managerInterface, "Inhibit",
                               &error, &reply, "ssss", what, who, why, mode);
        EXPECT_GE(called, 0) << (error.message ? error.message : "");
        sd_bus_error_free(&error);
        return Message(reply);
    }

    void addMethod(const char* name, const char* outSignature, const char* code) {
        sd_bus_error error{};
        const int called = sd_bus_call_method(
            client_.get(), logind, logindPath, "org.freedesktop.DBus.Mock", "AddMethod", &error,
            nullptr, "sssss", managerInterface, name, "", outSignature, code);
        EXPECT_GE(called, 0) << (error.message ? error.message : "");
        sd_bus_error_free(&error);
    }

    std::string address_;

private:
    /// Starts the program `arguments[0]` with `environment` added to ours and its standard output
    /// going to the file descriptor `output`, or nowhere when that is -1.
    std::optional<pid_t> spawn(const std::vector<std::string>& arguments,
                               const std::vector<std::string>& environment, int output) {
        std::vector<std::string> variables(environment);
        for (char** variable = environ; *variable; ++variable) variables.emplace_back(*variable);
        std::vector<char*> argv;
        for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (const auto& variable : variables) envp.push_back(const_cast<char*>(variable.c_str()));
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (output >= 0) {
            posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
        } else {
            posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        }
        pid_t process = 0;
        const int failed =
            posix_spawn(&process, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (failed) return std::nullopt;
        processes_.push_back(process);
        return process;
    }

    bool nameHasOwner(const char* name) {
        sd_bus_message* reply = nullptr;
        if (sd_bus_call_method(client_.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus",
                               "org.freedesktop.DBus", "NameHasOwner", nullptr, &reply, "s",
                               name) < 0) {
            return false;
        }
        const Message owner(reply);
        int has = 0;
        return sd_bus_message_read(reply, "b", &has) > 0 && has;
    }

    std::vector<pid_t> processes_;
    Bus client_;
};

}  // namespace

TEST_F(LogindBus, ListsTheLocksTheServiceHolds) {
    startMock({"--template", "logind"});
    EXPECT_EQ(platform::listInhibitors(address_), std::vector<Inhibitor>{});

    const auto blocking = inhibit("sleep:idle", "Backup", "Copying files", "block");
    const auto delaying = inhibit("shutdown", "Updater", "Installing", "delay");
    // The mock gives every lock the same owner.
    const std::vector<Inhibitor> expected = {
        {"sleep:idle", "Backup", "Copying files", "block", 1000, 123456},
        {"shutdown", "Updater", "Installing", "delay", 1000, 123456},
    };
    EXPECT_EQ(platform::listInhibitors(address_), expected);
}

TEST_F(LogindBus, AnswerOfAnotherShapeIsAbsent) {
    startMock({"--system", logind, logindPath, managerInterface});
    addMethod("ListInhibitors", "a(ssssu)", "ret = [('sleep', 'Backup', 'Copying', 'block', 1)]");
    EXPECT_EQ(platform::listInhibitors(address_), std::nullopt);
    addMethod("ListInhibitors", "as", "ret = ['sleep']");
    EXPECT_EQ(platform::listInhibitors(address_), std::nullopt);
    addMethod("ListInhibitors", "a(ssssuu)s", "ret = ([], 'more')");
    EXPECT_EQ(platform::listInhibitors(address_), std::nullopt);
}

TEST_F(LogindBus, NoServiceOrNoBusIsAbsent) {
    EXPECT_EQ(platform::listInhibitors(address_), std::nullopt);
    EXPECT_EQ(platform::listInhibitors("unix:path=" + (root_ / "missing").string()), std::nullopt);
    EXPECT_EQ(platform::listInhibitors("not an address"), std::nullopt);
}

TEST_F(LogindBus, AnErrorAnswerIsAbsentAtOnce) {
    startMock({"--system", logind, logindPath, managerInterface});
    addMethod("ListInhibitors", "a(ssssuu)",
              "raise dbus.exceptions.DBusException('not now', "
              "name='org.freedesktop.DBus.Error.AccessDenied')");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(platform::listInhibitors(address_), std::nullopt);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
}

// The live status is read on the main thread: a service that takes the name but never answers
// holds it up for five seconds, not for the bus's default of 25.
TEST_F(LogindBus, AServiceThatNeverAnswersIsGivenUpAfterFiveSeconds) {
    const auto silent = connect();
    ASSERT_TRUE(silent);
    ASSERT_GE(sd_bus_request_name(silent.get(), logind, 0), 0);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(platform::listInhibitors(address_), std::nullopt);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(4900));
    EXPECT_LT(waited, std::chrono::seconds(10));
}
