// Reads arbitrary bytes as the application's autostart entry, as the menu does each time it
// opens, and writes the same bytes as the program's path into an entry, which must read back as
// exactly that path: whatever the path holds, the quoting keeps it one argument.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "Dormiscope/platform/linux/AutostartEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto program = Dormiscope::autostartProgram(bytes);
    if (program && program->empty()) std::abort();

    if (bytes.empty()) return 0;
    const std::string entry =
        "[Desktop Entry]\nType=Application\nExec=" + Dormiscope::execArgument(bytes) +
        " --hidden %U\n";
    if (Dormiscope::autostartProgram(entry) != std::string(bytes)) std::abort();
    return 0;
}
