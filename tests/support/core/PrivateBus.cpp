/*
 * Runs a private dbus-daemon and python-dbusmock as child processes for tests, and keeps one
 * client connection to ask the daemon which names are owned. The constructor and restart call
 * startDaemon, and startMock adds mocks. stopAll ends them in reverse: client first, mocks newest
 * first, then the daemon, and removes the socket so the next daemon can bind the same path.
 */
#include "PrivateBus.h"

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <signal.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "DormiscopeCore/platform/linux/BusConnection.h"

extern char** environ;

using DormiscopeCore::platform::Bus;
using DormiscopeCore::platform::Message;

// socket_ is built from folder_, which works only because folder_ is declared before it.
PrivateBus::PrivateBus()
    : socket_((folder_.root() / "bus").string()), address_("unix:path=" + socket_) {
    try {
        // A throwing constructor skips the destructor, so whatever already started is stopped here
        // before rethrowing.
        startDaemon();
    } catch (...) {
        stopAll();
        throw;
    }
}

PrivateBus::~PrivateBus() {
    stopAll();
}

void PrivateBus::startMock(std::vector<std::string> arguments, const std::string& name) {
    arguments.insert(arguments.begin(), {"/usr/bin/python3", "-m", "dbusmock"});
    // The mock logs every call on its standard output.
    const pid_t mock = spawn(arguments, {"DBUS_SYSTEM_BUS_ADDRESS=" + address_}, -1);
    mocks_.push_back(mock);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Polls every 20 ms. A failing NameHasOwner call counts as not yet owned, and waitpid
    // returning nonzero means the mock already ended.
    while (!nameHasOwner(name)) {
        if (waitpid(mock, nullptr, WNOHANG) != 0) throw std::runtime_error("the mock ended early");
        if (std::chrono::steady_clock::now() > deadline) {
            throw std::runtime_error("the mock did not start");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void PrivateBus::restart() {
    stopAll();
    startDaemon();
}

Bus PrivateBus::connect() const {
    return DormiscopeCore::platform::openBus(address_);
}

void PrivateBus::startDaemon() {
    int output[2];
    if (pipe2(output, O_CLOEXEC) != 0) throw std::runtime_error("no pipe for the bus daemon");
    daemon_ = spawn({"/usr/bin/dbus-daemon", "--session", "--nofork", "--address=" + address_,
                     "--print-address=1"},
                    {}, output[1]);
    // The parent's copy of the write end is closed so the read below ends at end of file if the
    // daemon exits without printing.
    close(output[1]);
    // The daemon prints its address once it listens; the address it prints names this run of
    // the daemon, so the bus is known by the one without that name.
    std::string printed;
    char byte;
    while (read(output[0], &byte, 1) == 1 && byte != '\n') printed += byte;
    close(output[0]);
    if (printed.empty()) throw std::runtime_error("the bus daemon did not start");
    client_ = connect();
    if (!client_) throw std::runtime_error("no connection to the private bus");
}

void PrivateBus::stopAll() {
    // Dropped first, before the daemon it is connected to ends.
    client_.reset();
    for (auto process = mocks_.rbegin(); process != mocks_.rend(); ++process) {
        kill(*process, SIGTERM);
        waitpid(*process, nullptr, 0);
    }
    mocks_.clear();
    if (daemon_ > 0) {
        kill(daemon_, SIGTERM);
        waitpid(daemon_, nullptr, 0);
        // Reset so a later stopAll, as in restart followed by the destructor, does not signal the
        // old pid again.
        daemon_ = 0;
    }
    std::error_code ignored;
    std::filesystem::remove(socket_, ignored);
}

pid_t PrivateBus::spawn(const std::vector<std::string>& arguments,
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
    // posix_spawn does not search PATH, so arguments[0] must be a full path, as every caller
    // gives.
    const int failed = posix_spawn(&process, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed) throw std::runtime_error("cannot start " + arguments.front());
    return process;
}

bool PrivateBus::nameHasOwner(const std::string& name) const {
    sd_bus_message* reply = nullptr;
    if (sd_bus_call_method(client_.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus",
                           "org.freedesktop.DBus", "NameHasOwner", nullptr, &reply, "s",
                           name.c_str()) < 0) {
        return false;
    }
    const Message owner(reply);
    int has = 0;
    return sd_bus_message_read(reply, "b", &has) > 0 && has;
}
