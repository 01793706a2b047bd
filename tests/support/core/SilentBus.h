#pragma once

#include <string>

#include "ScratchFolder.h"

/// A message bus that is stuck: a Unix socket in a scratch folder that takes every connection
/// (the system queues them) and never answers.
class SilentBus {
public:
    /// Throws std::system_error when the socket cannot be made.
    SilentBus();
    ~SilentBus();
    SilentBus(const SilentBus&) = delete;
    SilentBus& operator=(const SilentBus&) = delete;

    /// Its D-Bus address, "unix:path=…".
    const std::string& address() const { return address_; }

private:
    ScratchFolder folder_;
    std::string address_;
    int socket_ = -1;
};
