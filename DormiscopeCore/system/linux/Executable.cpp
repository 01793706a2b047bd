#include "DormiscopeCore/system/Executable.h"

#include <dlfcn.h>
#include <system_error>

namespace DormiscopeCore {

std::filesystem::path currentExecutablePath() {
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    return path;
}

std::filesystem::path imagePathContaining(const void* address) {
    Dl_info info{};
    // For the main program the loader reports the name it was started by, which may be relative
    // to a directory we no longer know; only an absolute answer is trusted.
    if (dladdr(address, &info) != 0 && info.dli_fname != nullptr) {
        std::filesystem::path image(info.dli_fname);
        if (image.is_absolute()) return image;
    }
    return currentExecutablePath();
}

}  // namespace DormiscopeCore
