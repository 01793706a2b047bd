#pragma once

#include <functional>
#include <optional>
#include <string>

#include "DormiscopeCore/log/Instant.h"
#include "DormiscopeCore/platform/PropertyList.h"
#include "DormiscopeCore/report/LogReport.h"

namespace DormiscopeCore {

/// The five ways the menu model reaches the system, and the threads it calls them on:
/// - the three live reads (`assertionsByProcess`, `powerPreferences`, `powerSource`) on a worker
///   thread, one after the other in that order; never on the main thread, and never two live
///   reads at once. Each must end in a bounded time, since the model starts no new live read
///   until the running one has ended. The system's own do: the assertions give up on a bus that
///   has not answered within five seconds, connecting included, and the other two read local
///   files;
/// - `readLog` on a worker thread of its own, which may run beside the live reads;
/// - `now` on the main thread.
struct SystemReads {
    /// The live power assertions of every process; absent when unreadable.
    std::function<std::optional<AssertionsByProcess>()> assertionsByProcess;
    /// The power-management preferences; absent when unreadable.
    std::function<std::optional<PropertyDictionary>()> powerPreferences;
    /// The type name of the power source now providing power; absent when the system names none.
    std::function<std::optional<std::string>()> powerSource;
    /// One complete log read. It blocks while it runs; it fails by throwing.
    std::function<LogReport()> readLog;
    /// The current time.
    std::function<Instant()> now;

    /// The reads of the running system: its assertion table, preferences file and power source,
    /// the helper program in the application bundle, and the system clock.
    static SystemReads live();
};

}  // namespace DormiscopeCore
