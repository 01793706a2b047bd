// Reads arbitrary bytes as the power-management preferences file, as the live status does every
// few seconds: property list, our dictionary, then the sleep and Power Nap flags for each power
// source. Any step may find nothing, but none may crash, and reading the same bytes twice gives
// the same flags.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "DormiscopeCore/live/LiveStatus.h"
#include "DormiscopeCore/platform/SystemPower.h"
#include "ScratchFolder.h"

using namespace DormiscopeCore;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One folder for all inputs, removed at exit.
    static const ScratchFolder scratch;
    const auto path =
        scratch.file("preferences.plist", std::string(reinterpret_cast<const char*>(data), size));
    // Read twice: the flags must come out the same (the dictionaries may hold NaN, which equals
    // nothing).
    const auto preferences = platform::readPowerPreferences(path);
    const auto again = platform::readPowerPreferences(path);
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
