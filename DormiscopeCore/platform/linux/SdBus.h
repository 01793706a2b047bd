#pragma once

#include <memory>
#include <systemd/sd-bus.h>

namespace DormiscopeCore::platform {

struct BusClose {
    void operator()(sd_bus* bus) const { sd_bus_flush_close_unref(bus); }
};
/// A bus connection, flushed and closed when it goes out of scope.
using Bus = std::unique_ptr<sd_bus, BusClose>;

struct MessageRelease {
    void operator()(sd_bus_message* message) const { sd_bus_message_unref(message); }
};
/// A bus message, released when it goes out of scope.
using Message = std::unique_ptr<sd_bus_message, MessageRelease>;

}  // namespace DormiscopeCore::platform
