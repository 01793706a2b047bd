#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace DormiscopeCore {

/// Every byte of the file at `path`, read to its end (so also the files of /proc and /sys, which
/// tell no size). Absent when it cannot be opened or read, a folder included; never throws.
std::optional<std::string> fileContents(const std::filesystem::path& path);

}  // namespace DormiscopeCore
