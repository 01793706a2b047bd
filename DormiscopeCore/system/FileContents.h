#pragma once

#include <cstddef>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>

namespace DormiscopeCore {

/// Every byte of the regular file at `path` (a link is followed), read to its end, so also the
/// files of /proc and /sys, which tell no size or a wrong one. Absent when it cannot be opened or
/// read, when it is anything but a regular file (a folder, a FIFO, a socket or a device: opened
/// without waiting, so a FIFO without a writer does not hold the caller), or when it holds more
/// than `maximumSize` bytes; never throws.
std::optional<std::string> fileContents(
    const std::filesystem::path& path,
    std::size_t maximumSize = std::numeric_limits<std::size_t>::max());

}  // namespace DormiscopeCore
