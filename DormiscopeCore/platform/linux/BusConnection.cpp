#include "DormiscopeCore/platform/linux/BusConnection.h"

#include <cstdint>
#include <stdlib.h>
#include <utility>

namespace DormiscopeCore::platform {

namespace {

std::uint64_t microseconds(std::chrono::steady_clock::duration duration) {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(duration).count());
}

int keepAnswer(sd_bus_message* answer, void* kept, sd_bus_error*) {
    static_cast<Message*>(kept)->reset(sd_bus_message_ref(answer));
    return 0;
}

}  // namespace

std::string systemBusAddress() {
    const char* address = secure_getenv("DBUS_SYSTEM_BUS_ADDRESS");
    return address ? address : "unix:path=/run/dbus/system_bus_socket";
}

Bus openBus(const std::string& address) {
    sd_bus* raw = nullptr;
    if (sd_bus_new(&raw) < 0) return nullptr;
    Bus bus(raw);
    // Starting only begins: the socket connects without blocking, and the rest goes on while the
    // connection is processed.
    if (sd_bus_set_address(raw, address.c_str()) < 0 || sd_bus_set_bus_client(raw, 1) < 0 ||
        sd_bus_start(raw) < 0) {
        return nullptr;
    }
    return bus;
}

BusConnection::BusConnection(std::string address) : address_(std::move(address)) {}

bool BusConnection::connect() {
    const std::lock_guard lock(mutex_);
    const Deadline deadline = std::chrono::steady_clock::now() + busDeadline;
    if (open() && runUntil(deadline, [&] { return sd_bus_is_ready(bus_.get()) > 0; })) return true;
    bus_.reset();
    return false;
}

bool BusConnection::call(const char* destination, const char* path, const char* interface,
                         const char* member, const std::function<void(sd_bus_message*)>& read) {
    const std::lock_guard lock(mutex_);
    const Deadline deadline = std::chrono::steady_clock::now() + busDeadline;
    // A kept connection may have broken since its last call, when the bus went away: the call
    // finds out, and is made once more on a new connection within the same deadline.
    for (bool kept = bus_ != nullptr;; kept = false) {
        if (!open()) return false;
        Message answer;
        bool answered = false;
        {
            sd_bus_slot* rawSlot = nullptr;
            // sd-bus's own limit for the answer (25 s) never comes: the deadline ends the wait.
            const int called = sd_bus_call_method_async(bus_.get(), &rawSlot, destination, path,
                                                        interface, member, keepAnswer, &answer, "");
            const Slot slot(rawSlot);
            answered = called >= 0 && runUntil(deadline, [&] { return answer != nullptr; });
        }
        // A connection that breaks fails its pending calls with answers of its own.
        const bool broken = sd_bus_is_open(bus_.get()) <= 0;
        if (answered && !broken) {
            if (sd_bus_message_is_method_error(answer.get(), nullptr)) return false;
            read(answer.get());
            return true;
        }
        bus_.reset();
        if (!broken || !kept) return false;
    }
}

bool BusConnection::open() {
    if (!bus_ || sd_bus_is_open(bus_.get()) <= 0) bus_ = openBus(address_);
    return bus_ != nullptr;
}

template <typename Done>
bool BusConnection::runUntil(Deadline deadline, Done done) {
    while (!done()) {
        const int processed = sd_bus_process(bus_.get(), nullptr);
        if (processed < 0) return false;
        if (processed > 0) continue;
        const auto left = deadline - std::chrono::steady_clock::now();
        if (left <= left.zero() || sd_bus_wait(bus_.get(), microseconds(left)) < 0) return false;
    }
    return true;
}

}  // namespace DormiscopeCore::platform
