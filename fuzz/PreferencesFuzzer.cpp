// Reads arbitrary bytes as the power-management preferences file, as the live status does every
// few seconds: property list, our dictionary, then the sleep and Power Nap flags for each power
// source. Any step may find nothing, but none may crash, and reading the same bytes twice gives
// the same result.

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
    const auto preferences = platform::readPowerPreferences(path);
    if (platform::readPowerPreferences(path) != preferences) std::abort();
    for (const char* source : {"AC Power", "Battery Power"}) {
        const LiveStatus status(AssertionsByProcess{}, preferences, std::string(source));
        if (!preferences && (status.sleepIsNever || status.powerNap)) std::abort();
    }
    return 0;
}
