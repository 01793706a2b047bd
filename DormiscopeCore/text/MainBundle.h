#pragma once

#include <filesystem>
#include <optional>

namespace DormiscopeCore {

/// The folder a program ships in and the folder that holds its resources.
///
/// A program inside an application bundle (`Name.app/Contents/…`) belongs to that bundle and
/// finds its resources in `Name.app/Contents/Resources`. Any other program is its own bundle: its
/// folder holds it and its resources alike.
struct MainBundle {
    std::filesystem::path bundleURL;
    /// Absent for an application bundle without a resource folder.
    std::optional<std::filesystem::path> resourceURL;

    /// The bundle of the program file `executable`. The innermost application bundle wins when
    /// bundles are nested. Looks at the file system only to see whether the resource folder
    /// exists.
    static MainBundle forExecutable(const std::filesystem::path& executable);
    /// The bundle of the running program.
    static MainBundle main();

    friend bool operator==(const MainBundle&, const MainBundle&) = default;
};

}  // namespace DormiscopeCore
