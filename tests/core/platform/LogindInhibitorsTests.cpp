/*
 * Tests the Linux reading of logind's inhibitor locks in three layers: the pure conversion of
 * locks into sleep assertions, the reading of process names from a proc-style folder, and
 * `listInhibitors` over a real connection. The bus tests each get their own private bus from the
 * `LogindBus` fixture. Its `client_` connection starts a mocked logind, takes locks or installs
 * replacement methods. A separate `BusConnection` serves only the code under test, so its
 * connection count, timeouts and reconnection can be checked on their own.
 */
#include <chrono>
#include <errno.h>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stdlib.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "DormiscopeCore/platform/linux/BusConnection.h"
#include "DormiscopeCore/platform/linux/LogindInhibitors.h"
#include "DormiscopeCore/platform/linux/SdBus.h"
#include "PrivateBus.h"
#include "SilentBus.h"
#include "TemporaryFolder.h"

using namespace DormiscopeCore;
using platform::Bus;
using platform::BusConnection;
using platform::Inhibitor;
using platform::Message;

namespace {

using ProcessNames = TemporaryFolder;

// Builds the assertion expected for one lock: the level is always 1, and the lock's reason becomes
// `AssertName`.
PropertyDictionary assertion(const char* type, const char* process, const char* name) {
    return {
        {"AssertType", type}, {"AssertLevel", 1}, {"Process Name", process}, {"AssertName", name}};
}

}  // namespace

// The table below checks the mapping. Locks naming "sleep" become PreventSystemSleep, including
// "idle:sleep". Plain "idle" becomes PreventUserIdleSystemSleep. Other kinds keep their text as
// the type, so "sleeping:idler" is not matched by substring. "delay" locks (pid 15) and the mode
// "Block" (the second pid 14 lock) are dropped.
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
    // Stands in for the process name reader; pids 12 to 14 have no name here, so the lock's "who"
    // field is used instead.
    const std::map<std::uint32_t, std::string> names = {{10, "backupd"}, {11, "gnome-shell"}};
    const auto name = [&](std::uint32_t pid) -> std::optional<std::string> {
        const auto found = names.find(pid);
        if (found == names.end()) return std::nullopt;
        return found->second;
    };

    // Locks are grouped by pid in list order, so pid 10 holds both of its reasons; the uid column
    // plays no part.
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

// `file` writes below `root_`, laid out like /proc with one folder per pid.
TEST_F(ProcessNames, ReadFromTheProcessFolder) {
    file("42/comm", "backupd\n");
    file("43/comm", "two lines\n\n");
    file("44/comm", "no line feed");
    file("45/comm", "");
    std::filesystem::create_directories(root_ / "46/comm");

    // Only one trailing line feed is removed (pid 43 keeps its second). An empty file gives an
    // empty name, not absence, while a folder in place of the file or a missing pid gives nullopt.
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

// The bus name, object path and interface the mock serves and `listInhibitors` calls.
constexpr const char* logind = "org.freedesktop.login1";
constexpr const char* logindPath = "/org/freedesktop/login1";
constexpr const char* managerInterface = "org.freedesktop.login1.Manager";

/// A private message bus of its own for each test, on which a mock of logind can be started.
class LogindBus : public ::testing::Test {
protected:
    void SetUp() override {
        // `ASSERT_TRUE` here fails the test before any body runs when the private bus cannot be
        // reached.
        client_ = bus_.connect();
        ASSERT_TRUE(client_);
    }

    /// Takes an inhibitor lock; it is held as long as the returned reply (which owns the lock's
    /// file descriptor) lives.
    Message inhibit(const char* what, const char* who, const char* why, const char* mode) {
        // sd-bus needs a zeroed error; it is freed after every call, whether it failed or not.
        sd_bus_error error{};
        sd_bus_message* reply = nullptr;
        const int called =
            sd_bus_call_method(client_.get(), logind, logindPath, managerInterface, "Inhibit",
                               &error, &reply, "ssss", what, who, why, mode);
        EXPECT_GE(called, 0) << (error.message ? error.message : "");
        sd_bus_error_free(&error);
        // On a failed call `reply` stays null, and the returned `Message` then holds no lock.
        return Message(reply);
    }

    // Installs a Manager method on the mock that takes no arguments, returns `outSignature` and
    // runs the given Python `code`.
    void addMethod(const char* name, const char* outSignature, const char* code) {
        sd_bus_error error{};
        const int called = sd_bus_call_method(
            client_.get(), logind, logindPath, "org.freedesktop.DBus.Mock", "AddMethod", &error,
            nullptr, "sssss", managerInterface, name, "", outSignature, code);
        EXPECT_GE(called, 0) << (error.message ? error.message : "");
        sd_bus_error_free(&error);
    }

    /// The unique names of the connections the bus has now.
    std::set<std::string> connections() {
        // Asks the bus daemon for every name it knows; the unique names starting with ':' stand
        // for connections.
        sd_bus_message* rawReply = nullptr;
        EXPECT_GE(sd_bus_call_method(client_.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                     "org.freedesktop.DBus", "ListNames", nullptr, &rawReply, ""),
                  0);
        const Message reply(rawReply);
        char** names = nullptr;
        std::set<std::string> unique;
        // The string vector belongs to the caller, so each string and the array itself are freed.
        if (sd_bus_message_read_strv(reply.get(), &names) < 0) return unique;
        for (char** name = names; *name; ++name) {
            if (**name == ':') unique.insert(*name);
            free(*name);
        }
        free(names);
        return unique;
    }

    PrivateBus bus_;
    Bus client_;
};

// Measures how long `run` takes on the steady clock, for the tests that bound waiting.
std::chrono::steady_clock::duration timed(const std::function<void()>& run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::steady_clock::now() - start;
}

}  // namespace

TEST_F(LogindBus, ListsTheLocksTheServiceHolds) {
    bus_.startMock({"--template", "logind"}, logind);
    BusConnection connection(bus_.address());
    // Before any lock is taken the list is empty but present, not nullopt.
    EXPECT_EQ(platform::listInhibitors(connection), std::vector<Inhibitor>{});

    const auto blocking = inhibit("sleep:idle", "Backup", "Copying files", "block");
    const auto delaying = inhibit("shutdown", "Updater", "Installing", "delay");
    // The mock gives every lock the same owner.
    const std::vector<Inhibitor> expected = {
        {"sleep:idle", "Backup", "Copying files", "block", 1000, 123456},
        {"shutdown", "Updater", "Installing", "delay", 1000, 123456},
    };
    EXPECT_EQ(platform::listInhibitors(connection), expected);
}

// Each reply differs from `a(ssssuu)`: the tuple lacks its last field, the elements are strings,
// or a second value follows the array. Every such reply counts as absent.
TEST_F(LogindBus, AnswerOfAnotherShapeIsAbsent) {
    bus_.startMock({"--system", logind, logindPath, managerInterface}, logind);
    BusConnection connection(bus_.address());
    addMethod("ListInhibitors", "a(ssssu)", "ret = [('sleep', 'Backup', 'Copying', 'block', 1)]");
    EXPECT_EQ(platform::listInhibitors(connection), std::nullopt);
    addMethod("ListInhibitors", "as", "ret = ['sleep']");
    EXPECT_EQ(platform::listInhibitors(connection), std::nullopt);
    addMethod("ListInhibitors", "a(ssssuu)s", "ret = ([], 'more')");
    EXPECT_EQ(platform::listInhibitors(connection), std::nullopt);
}

TEST_F(LogindBus, NoServiceOrNoBusIsAbsent) {
    // In turn: a bus where nothing owns logind's name, a socket path that does not exist, and text
    // that is no bus address.
    for (const auto& address : {bus_.address(), "unix:path=" + bus_.address() + "-missing",
                                std::string("not an address")}) {
        BusConnection connection(address);
        EXPECT_EQ(platform::listInhibitors(connection), std::nullopt) << address;
    }
}

TEST_F(LogindBus, AnErrorAnswerIsAbsentAtOnce) {
    bus_.startMock({"--system", logind, logindPath, managerInterface}, logind);
    addMethod("ListInhibitors", "a(ssssuu)",
              "raise dbus.exceptions.DBusException('not now', "
              "name='org.freedesktop.DBus.Error.AccessDenied')");
    BusConnection connection(bus_.address());
    // An error reply must end the read well under four seconds, not wait out the five-second
    // timeout.
    EXPECT_LT(timed([&] { EXPECT_EQ(platform::listInhibitors(connection), std::nullopt); }),
              std::chrono::seconds(4));
}

// The live status waits for the read: a service that takes the name, or a bus that takes the
// connection, and never answers holds it for five seconds, connecting included, not for sd-bus's
// 25 seconds for a call or 90 to authenticate.
TEST_F(LogindBus, NoAnswerIsGivenUpAfterFiveSeconds) {
    // The first case owns logind's name but never reads its messages. The second is a bus that
    // accepts the connection and never greets. Both must hit the five-second bound.
    const auto silentService = bus_.connect();
    ASSERT_TRUE(silentService);
    ASSERT_GE(sd_bus_request_name(silentService.get(), logind, 0), 0);
    const SilentBus silentBus;
    for (const auto& address : {bus_.address(), silentBus.address()}) {
        BusConnection connection(address);
        const auto waited =
            timed([&] { EXPECT_EQ(platform::listInhibitors(connection), std::nullopt); });
        EXPECT_GE(waited, std::chrono::milliseconds(4900)) << address;
        EXPECT_LT(waited, std::chrono::seconds(10)) << address;
    }
}

TEST_F(LogindBus, ConnectsOnlyToABusThatGreetsIt) {
    BusConnection answering(bus_.address());
    EXPECT_TRUE(answering.connect());
    BusConnection missing("unix:path=" + bus_.address() + "-missing");
    EXPECT_LT(timed([&] { EXPECT_FALSE(missing.connect()); }), std::chrono::seconds(4));
    const SilentBus silentBus;
    BusConnection silent(silentBus.address());
    // A silent bus may take up to its five-second deadline, so it gets a wider bound than a
    // missing socket.
    EXPECT_LT(timed([&] { EXPECT_FALSE(silent.connect()); }), std::chrono::seconds(10));
}

TEST_F(LogindBus, OneConnectionServesEveryCall) {
    bus_.startMock({"--template", "logind"}, logind);
    BusConnection connection(bus_.address());
    const auto before = connections();
    ASSERT_TRUE(platform::listInhibitors(connection));
    const auto during = connections();
    ASSERT_TRUE(platform::listInhibitors(connection));
    // The first call opens exactly one connection, and the second adds none: `BusConnection` keeps
    // it between calls.
    EXPECT_EQ(during.size(), before.size() + 1);
    EXPECT_EQ(connections(), during);
}

// Twenty calls from each of two threads share one connection; every result must be the whole list,
// with no call failing or getting another's reply.
TEST_F(LogindBus, CallsFromTwoThreadsTakeTurns) {
    bus_.startMock({"--template", "logind"}, logind);
    const auto lock = inhibit("sleep", "Backup", "Copying files", "block");
    const std::vector<Inhibitor> expected = {
        {"sleep", "Backup", "Copying files", "block", 1000, 123456}};
    BusConnection connection(bus_.address());
    const auto listSeveralTimes = [&] {
        std::vector<std::optional<std::vector<Inhibitor>>> lists;
        for (int i = 0; i < 20; ++i) lists.push_back(platform::listInhibitors(connection));
        return lists;
    };
    std::vector<std::optional<std::vector<Inhibitor>>> fromOther;
    std::thread other([&] { fromOther = listSeveralTimes(); });
    const auto fromThis = listSeveralTimes();
    other.join();
    for (const auto& list : fromThis) EXPECT_EQ(list, expected);
    for (const auto& list : fromOther) EXPECT_EQ(list, expected);
}

// The system bus restarts (an upgrade of the bus daemon): the next read finds the connection
// broken and reads over a new one.
TEST_F(LogindBus, ARestartedBusIsPickedUpByTheNextCall) {
    bus_.startMock({"--template", "logind"}, logind);
    BusConnection connection(bus_.address());
    EXPECT_EQ(platform::listInhibitors(connection), std::vector<Inhibitor>{});

    // The old `client_` belongs to the stopped daemon, so it is reconnected before the mock is
    // started again on the new bus.
    bus_.restart();
    client_ = bus_.connect();
    ASSERT_TRUE(client_);
    bus_.startMock({"--template", "logind"}, logind);
    const auto lock = inhibit("sleep", "Backup", "Copying files", "block");
    const std::vector<Inhibitor> expected = {
        {"sleep", "Backup", "Copying files", "block", 1000, 123456}};
    // The same `BusConnection` from before the restart must now report the lock taken on the new
    // bus.
    EXPECT_EQ(platform::listInhibitors(connection), expected);
}
