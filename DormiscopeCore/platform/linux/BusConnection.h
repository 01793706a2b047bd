#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <string>

#include "DormiscopeCore/platform/linux/SdBus.h"

namespace DormiscopeCore::platform {

/// How long one request to a bus may take in all: connecting, being authenticated and greeted by
/// the bus, the call and its answer. Longer than logind ever takes, and short enough that a stuck
/// bus holds nobody for sd-bus's own limits (25 s for a call, 90 s to authenticate).
inline constexpr std::chrono::seconds busDeadline{5};

/// The system bus's D-Bus address: DBUS_SYSTEM_BUS_ADDRESS when it is set, else the standard
/// socket, as sd-bus and libdbus find it.
std::string systemBusAddress();

/// A new client connection to the bus at `address`, begun without waiting: connecting,
/// authenticating and the bus's greeting go on while the connection is processed, and a blocking
/// call on it waits for them (with sd-bus's limits, not `busDeadline`). Null when it cannot begin:
/// nothing listens at a socket's path, or the address is not one.
Bus openBus(const std::string& address);

/// One client connection to a bus that lasts: opened on first use and kept between calls. A call
/// that finds it broken (the bus went away or restarted) drops it and tries once more on a new
/// one; one that gets no answer in time drops it too, and the next call opens a new one. Every
/// request gives up within `busDeadline`. Calls from several threads take turns.
class BusConnection {
public:
    /// A connection to the bus at `address`, such as "unix:path=/run/dbus/system_bus_socket".
    /// Nothing is opened yet.
    explicit BusConnection(std::string address);
    BusConnection(const BusConnection&) = delete;
    BusConnection& operator=(const BusConnection&) = delete;

    /// Whether the bus takes this connection: opens it when there is none and waits until the
    /// bus has greeted it.
    bool connect();

    /// Calls the method `member` without arguments and hands its answer to `read`, within this
    /// call's turn: an answer belongs to its connection, and releasing it touches the connection,
    /// so it never leaves the turn. False, and nothing read, when the bus or the service did not
    /// answer in time, the connection broke, or the answer is an error.
    bool call(const char* destination, const char* path, const char* interface, const char* member,
              const std::function<void(sd_bus_message* answer)>& read);

private:
    using Deadline = std::chrono::steady_clock::time_point;

    /// Whether the bus was open, or could be opened.
    bool open();
    /// Processes the connection, and waits on it, until `done` or `deadline`: false when the
    /// deadline came first or the connection broke.
    template <typename Done>
    bool runUntil(Deadline deadline, Done done);

    std::mutex mutex_;
    const std::string address_;
    Bus bus_;
};

}  // namespace DormiscopeCore::platform
