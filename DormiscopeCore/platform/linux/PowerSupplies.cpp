#include "DormiscopeCore/platform/linux/PowerSupplies.h"

#include <system_error>

#include "DormiscopeCore/platform/SystemPower.h"
#include "DormiscopeCore/system/FileContents.h"

namespace DormiscopeCore::platform {

namespace {

// A supply's attribute without the line feed the kernel ends it with.
std::optional<std::string> attribute(const std::filesystem::path& supply, const char* name) {
    auto value = fileContents(supply / name);
    if (value && value->ends_with('\n')) value->pop_back();
    return value;
}

}  // namespace

std::optional<std::string> providingPowerSourceType(const std::filesystem::path& powerSupplyRoot) {
    std::error_code error;
    std::filesystem::directory_iterator supplies(powerSupplyRoot, error);
    if (error) return std::nullopt;
    bool battery = false;
    for (; supplies != std::filesystem::directory_iterator(); supplies.increment(error)) {
        const auto& supply = supplies->path();
        const auto type = attribute(supply, "type");
        if (type == "Mains" && attribute(supply, "online") == "1") return "AC Power";
        // Batteries that cannot be removed often have no "present" file at all.
        if (type == "Battery" && attribute(supply, "present").value_or("1") == "1") battery = true;
    }
    // A failed step ends the iteration with the error set.
    if (error) return std::nullopt;
    return battery ? "Battery Power" : "AC Power";
}

std::optional<std::string> providingPowerSourceType() {
    return providingPowerSourceType("/sys/class/power_supply");
}

}  // namespace DormiscopeCore::platform
