#pragma once

#include <memory>
#include <systemd/sd-bus.h>

namespace DormiscopeCore::platform {

struct BusClose {
    // Not flushed: flushing first waits, without a time limit, for a bus that is still
    // authenticating the connection. Nothing sent here needs delivering once its connection goes:
    // every message is a call whose answer is waited for or given up.
    void operator()(sd_bus* bus) const { sd_bus_close_unref(bus); }
};
/// A bus connection, closed when it goes out of scope.
using Bus = std::unique_ptr<sd_bus, BusClose>;

struct MessageRelease {
    void operator()(sd_bus_message* message) const { sd_bus_message_unref(message); }
};
/// A bus message, released when it goes out of scope.
using Message = std::unique_ptr<sd_bus_message, MessageRelease>;

struct SlotRelease {
    void operator()(sd_bus_slot* slot) const { sd_bus_slot_unref(slot); }
};
/// What a pending call or a match is bound to; releasing it ends the call or the match.
using Slot = std::unique_ptr<sd_bus_slot, SlotRelease>;

}  // namespace DormiscopeCore::platform
