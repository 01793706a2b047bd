// Reads arbitrary bytes as the power-management preferences, as the live status does every few
// seconds: the bounds checks, property list, our dictionary, then the sleep and Power Nap flags
// for each power source. Any step may find nothing, but none may crash or take long, and reading
// the same bytes twice gives the same flags. The bytes are read from memory, as the file read
// hands them on.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "DormiscopeCore/live/LiveStatus.h"
#include "DormiscopeCore/platform/linux/PowerPreferences.h"

using namespace DormiscopeCore;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Read twice: the flags must come out the same (the dictionaries may hold NaN, which equals
    // nothing).
    const auto preferences = platform::parsePowerPreferences(bytes);
    const auto again = platform::parsePowerPreferences(bytes);
    if (preferences.has_value() != again.has_value()) std::abort();
    for (const char* source : {"AC Power", "Battery Power"}) {
        const LiveStatus status(AssertionsByProcess{}, preferences, std::string(source));
        const LiveStatus repeated(AssertionsByProcess{}, again, std::string(source));
        if (status.sleepIsNever != repeated.sleepIsNever || status.powerNap != repeated.powerNap)
            std::abort();
        if (!preferences && (status.sleepIsNever || status.powerNap)) std::abort();
    }
    return 0;
}
