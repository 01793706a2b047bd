#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

#include "DormiscopeCore/platform/linux/SdBus.h"
#include "ScratchFolder.h"

/// A message bus of its own (dbus-daemon) in a scratch folder, on which mocks of the system's
/// services run: python-dbusmock from the system's Python, where Debian installs it. Everything
/// it started ends with it.
class PrivateBus {
public:
    /// Starts the daemon. Throws std::runtime_error when it does not start.
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    /// The bus's D-Bus address, "unix:path=…"; the same after a restart.
    const std::string& address() const { return address_; }

    /// Starts python-dbusmock on the bus with `arguments`, given DBUS_SYSTEM_BUS_ADDRESS, and
    /// waits until it owns the name `name`. Throws std::runtime_error when the mock ends early or
    /// does not own the name within 30 s.
    void startMock(std::vector<std::string> arguments, const std::string& name);

    /// Ends the daemon and every mock, then starts a new daemon at the same address, with no
    /// mocks.
    void restart();

    /// A new client connection to the bus; null when it cannot connect.
    DormiscopeCore::platform::Bus connect() const;

private:
    void startDaemon();
    void stopAll();
    /// Starts the program `arguments[0]` with `environment` added to ours and its standard output
    /// going to the file descriptor `output`, or nowhere when that is -1. Throws when it cannot.
    pid_t spawn(const std::vector<std::string>& arguments,
                const std::vector<std::string>& environment, int output);
    bool nameHasOwner(const std::string& name) const;

    ScratchFolder folder_;
    std::string socket_;
    std::string address_;
    pid_t daemon_ = 0;
    std::vector<pid_t> mocks_;
    DormiscopeCore::platform::Bus client_;
};
