#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace DormiscopeCore::platform {

/// The type name of the power source now providing power, told by the power supplies in
/// `powerSupplyRoot` (laid out as /sys/class/power_supply: one folder per supply with the files
/// "type", "online" and "present"). "AC Power" when a supply of type "Mains" is online, or when
/// there is no battery; "Battery Power" when a battery (type "Battery", present) exists and no
/// mains supply is online. Absent when the folder cannot be read.
std::optional<std::string> providingPowerSourceType(const std::filesystem::path& powerSupplyRoot);

}  // namespace DormiscopeCore::platform
