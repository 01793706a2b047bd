#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "DormiscopeCore/platform/PropertyList.h"

// The three reads of the system's power state that the live status is made of. Each system has
// its own implementation in a folder beside this header; on Linux they are stand-ins that read
// the nearest thing the system has.
namespace DormiscopeCore::platform {

/// The power assertions that processes hold now, by PID: for each, one dictionary per assertion
/// with at least "AssertType" (text), "AssertLevel" (integer), "Process Name" (text) and
/// "AssertName" (text). Absent when the system cannot tell.
std::optional<AssertionsByProcess> copyAssertionsByProcess();

/// The top-level dictionary of the property-list file at `path`, XML or binary. Absent when the
/// file is missing or unreadable, is no regular file (a FIFO is not waited on), is larger than
/// any real preferences file (1 MiB), is not a property list, its top level is no dictionary, or
/// its dictionaries and arrays nest more than 64 deep (the top level counting as one).
std::optional<PropertyDictionary> readPowerPreferences(const std::filesystem::path& path);

/// The type name of the power source now providing power: "AC Power" or "Battery Power". Absent
/// when the system cannot tell.
std::optional<std::string> providingPowerSourceType();

}  // namespace DormiscopeCore::platform
