#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "DormiscopeCore/platform/PropertyList.h"

namespace DormiscopeCore::platform {

/// The largest preferences file that is read. Real ones hold a few dozen settings in a few KiB;
/// the limit is far above that, and still keeps a file that is no preferences from costing more
/// than a few milliseconds on each read of the live status.
inline constexpr std::size_t maximumPreferencesSize = std::size_t{1} << 20;

/// The top-level dictionary of the property list `bytes`, XML or binary: what
/// `readPowerPreferences` reads from a file, with the same limits. Absent when the bytes are no
/// property list, its top level is no dictionary, its dictionaries and arrays nest more than 64
/// deep, or a binary one names its objects so often that it unfolds to more than 100 000 values.
std::optional<PropertyDictionary> parsePowerPreferences(std::string_view bytes);

}  // namespace DormiscopeCore::platform
