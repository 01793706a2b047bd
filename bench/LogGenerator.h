#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace DormiscopeBench {

/// A synthetic power log of about `bytes` bytes, in the layout pmset writes: repeated nights of
/// sleep, dark wakes with assertion traffic, wakes and the odd restart, interleaved with lines of
/// other domains, headers and long lines. The same arguments always give the same text.
std::string generatePowerLog(std::size_t bytes, std::uint64_t seed = 1);

/// The UTC time, in seconds since 1970, just after the last line of a generated log: a fitting
/// `readAt`.
double generatedLogEnd(const std::string& log);

}  // namespace DormiscopeBench
