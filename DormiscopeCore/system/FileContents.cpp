#include "DormiscopeCore/system/FileContents.h"

#include <array>
#include <fstream>

namespace DormiscopeCore {

std::optional<std::string> fileContents(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::string contents;
    std::array<char, 4096> buffer;
    // Unlike reading through the stream buffer directly, read() turns a failing read (as for a
    // folder) into the stream's bad state instead of an exception.
    while (true) {
        file.read(buffer.data(), buffer.size());
        contents.append(buffer.data(), static_cast<std::size_t>(file.gcount()));
        if (file.bad()) return std::nullopt;
        if (file.eof()) return contents;
    }
}

}  // namespace DormiscopeCore
