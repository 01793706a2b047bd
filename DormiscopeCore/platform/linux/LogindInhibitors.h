#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "DormiscopeCore/platform/PropertyList.h"

// On Linux the nearest thing to the Mac's power assertions are the inhibitor locks that the login
// manager (logind) hands out: a process that must not be interrupted asks it to block or delay
// sleep, idle handling, shutdown and the like.
namespace DormiscopeCore::platform {

class BusConnection;

/// One inhibitor lock as logind lists it.
struct Inhibitor {
    /// What is inhibited, a colon-separated list such as "sleep:idle".
    std::string what;
    /// The name the holder gave itself.
    std::string who;
    /// Why it holds the lock.
    std::string why;
    /// "block" or "delay".
    std::string mode;
    std::uint32_t uid = 0;
    std::uint32_t pid = 0;

    friend bool operator==(const Inhibitor&, const Inhibitor&) = default;
};

/// Tells the name of the process with the given PID, or nothing.
using ProcessNameReader = std::function<std::optional<std::string>(std::uint32_t pid)>;

/// The assertions the inhibitors stand for, by PID. Each lock in "block" mode is one assertion:
/// type "PreventSystemSleep" when it inhibits sleep, else "PreventUserIdleSystemSleep" when it
/// inhibits idle handling, else its what-list as it stands; level 1; the process name that
/// `processName` reads, or the lock's "who" when it reads nothing; the lock's "why" as the name.
/// Locks in any other mode only delay and are left out.
AssertionsByProcess assertionsFromInhibitors(const std::vector<Inhibitor>& inhibitors,
                                             const ProcessNameReader& processName);

/// The name of process `pid` from `<procRoot>/<pid>/comm` without its line feed, or nothing when
/// that cannot be read.
std::optional<std::string> processNameInProc(const std::filesystem::path& procRoot,
                                             std::uint32_t pid);

/// The inhibitors that logind lists on the system bus, asked over one connection that lasts as
/// long as the process. Absent when there is no bus, the call fails, its answer has another
/// shape, or no answer comes within `busDeadline` of BusConnection.h, connecting included.
std::optional<std::vector<Inhibitor>> listInhibitors();
/// The same, asked of the logind service on the bus that `bus` connects to.
std::optional<std::vector<Inhibitor>> listInhibitors(BusConnection& bus);

}  // namespace DormiscopeCore::platform
