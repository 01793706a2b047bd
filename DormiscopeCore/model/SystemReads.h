#pragma once

#include <functional>
#include <optional>
#include <string>

#include "DormiscopeCore/log/Instant.h"
#include "DormiscopeCore/platform/PropertyList.h"
#include "DormiscopeCore/report/LogReport.h"

namespace DormiscopeCore {

/// The five ways the menu model reaches the system. Each may be called from any thread.
struct SystemReads {
    /// The live power assertions of every process; absent when unreadable.
    std::function<std::optional<AssertionsByProcess>()> assertionsByProcess;
    /// The power-management preferences; absent when unreadable.
    std::function<std::optional<PropertyDictionary>()> powerPreferences;
    /// The type name of the power source now providing power; absent when the system names none.
    std::function<std::optional<std::string>()> powerSource;
    /// One complete log read. It blocks while it runs, so the model calls it on a worker thread;
    /// it fails by throwing.
    std::function<LogReport()> readLog;
    /// The current time.
    std::function<Instant()> now;

    /// The reads of the running system: its assertion table, preferences file and power source,
    /// the helper program in the application bundle, and the system clock.
    static SystemReads live();
};

}  // namespace DormiscopeCore
