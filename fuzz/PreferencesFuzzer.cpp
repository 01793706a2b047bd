// Reads arbitrary bytes as the power-management preferences file, as the live status does every
// few seconds: property list, our dictionary, then the sleep and Power Nap flags for each power
// source. Any step may find nothing, but none may crash, and reading the same bytes twice gives
// the same flags.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>

#include "DormiscopeCore/live/LiveStatus.h"
#include "DormiscopeCore/platform/SystemPower.h"

using namespace DormiscopeCore;

namespace {

/// The file the inputs are written to, made once and removed at exit.
class InputFile {
public:
    InputFile() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "dormiscope-fuzz-XXXXXX").string();
        const int descriptor = mkstemp(pattern.data());
        if (descriptor < 0) std::abort();
        ::close(descriptor);
        path_ = pattern;
    }
    ~InputFile() {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }

    const std::filesystem::path& write(const std::uint8_t* data, std::size_t size) const {
        std::ofstream(path_, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        return path_;
    }

private:
    std::filesystem::path path_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const InputFile input;
    const auto& path = input.write(data, size);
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
