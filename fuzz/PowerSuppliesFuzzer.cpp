// Lays out a folder of power supplies as arbitrary text describes it, one thing a line, and asks
// which power source provides power, as the live status does every few seconds:
//   f <path> <text>    a regular file holding the text and a line feed, as the kernel writes
//   r <path> <text>    a regular file holding the text alone
//   d <path>           a folder
//   p <path>           a FIFO, which nothing writes to
//   l <path> <target>  a link to the target's path in the folder, which may hold nothing
// Paths stay inside the folder, and so do links: each names its target by its whole path, which
// no link can lead out of. Whatever stands there, the answer comes at once (a wait on a
// FIFO would stop the run), is one of the two source types, and is the same when asked again.
// The folder lives in /dev/shm where there is one, so that no run writes to a disk.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <system_error>

#include "DormiscopeCore/platform/linux/PowerSupplies.h"
#include "ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

/// `text` as a path inside the folder: relative, without a step up; absent otherwise.
std::optional<fs::path> inside(std::string_view text) {
    const fs::path path(text);
    if (path.empty() || path.is_absolute()) return std::nullopt;
    for (const auto& part : path) {
        if (part == "..") return std::nullopt;
    }
    return path;
}

/// Makes what one line describes in `root`; a line that makes nothing is passed over.
void make(const fs::path& root, std::string_view line) {
    if (line.size() < 3 || line[1] != ' ') return;
    const char kind = line[0];
    line.remove_prefix(2);
    const auto space = line.find(' ');
    const auto path = inside(line.substr(0, space));
    const std::string_view rest =
        space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
    if (!path) return;
    const auto where = root / *path;
    std::error_code ignored;
    fs::create_directories(where.parent_path(), ignored);
    switch (kind) {
        case 'f':
        case 'r': {
            std::string contents(rest);
            if (kind == 'f') contents += '\n';
            if (FILE* file = std::fopen(where.c_str(), "wbx")) {
                std::fwrite(contents.data(), 1, contents.size(), file);
                std::fclose(file);
            }
            break;
        }
        case 'd':
            fs::create_directories(where, ignored);
            break;
        case 'p':
            ::mkfifo(where.c_str(), 0600);
            break;
        case 'l':
            if (const auto target = inside(rest))
                fs::create_symlink(root / *target, where, ignored);
            break;
        default:
            break;
    }
}

fs::path memoryFolder() {
    std::error_code ignored;
    return fs::is_directory("/dev/shm", ignored) ? fs::path("/dev/shm") : fs::temp_directory_path();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One scratch folder for all runs, removed at exit; each run lays out a fresh folder in it.
    static const ScratchFolder scratch(memoryFolder());
    const auto root = scratch.root() / "supplies";
    std::error_code ignored;
    fs::remove_all(root, ignored);
    fs::create_directory(root);
    std::string_view text(reinterpret_cast<const char*>(data), size);
    while (!text.empty()) {
        const auto end = text.find('\n');
        make(root, text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }

    const auto type = DormiscopeCore::platform::providingPowerSourceType(root);
    if (type != "AC Power" && type != "Battery Power") std::abort();
    if (DormiscopeCore::platform::providingPowerSourceType(root) != type) std::abort();
    return 0;
}
