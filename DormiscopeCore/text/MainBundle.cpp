#include "DormiscopeCore/text/MainBundle.h"

#include <system_error>
#include <utility>

#include "DormiscopeCore/system/Executable.h"

namespace DormiscopeCore {

MainBundle MainBundle::forExecutable(const std::filesystem::path& executable) {
    const auto folder = executable.parent_path();
    for (auto contents = folder; contents.has_relative_path(); contents = contents.parent_path()) {
        const auto application = contents.parent_path();
        // A bare ".app" has no extension by the path rules, so a bundle needs a name.
        if (contents.filename() != "Contents" || application.extension() != ".app") continue;
        auto resources = contents / "Resources";
        std::error_code error;
        if (!std::filesystem::is_directory(resources, error)) return {application, std::nullopt};
        return {application, std::move(resources)};
    }
    return {folder, folder};
}

MainBundle MainBundle::main() {
    return forExecutable(currentExecutablePath());
}

}  // namespace DormiscopeCore
