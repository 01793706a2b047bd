#pragma once

#include <optional>
#include <string>
#include <string_view>

// An XDG autostart entry read and written as bytes, without Qt, so that the fuzz targets take it
// as it is.
namespace Dormiscope {

/// The program that the autostart entry `bytes` starts at login, read as the desktop's session
/// manager reads a desktop entry: the first argument of its `Exec` value, with the string escapes,
/// the quoting and the doubled percent signs undone. Absent when the bytes are no desktop entry
/// (a line that is no group, key or comment, a key before any group), when its [Desktop Entry]
/// group is missing, is not of type Application, is `Hidden`, or is switched off in GNOME's
/// settings (`X-GNOME-Autostart-enabled` false), or when its `Exec` value is missing or is no
/// valid command line. A key given twice in a group counts with its last value.
std::optional<std::string> autostartProgram(std::string_view bytes);

/// `argument` quoted for an `Exec` value of a desktop entry so that unquoting gives it back
/// unchanged, as one argument: in double quotes, with `"`, `` ` ``, `$` and `\` escaped by a
/// backslash, `%` doubled, and the value then escaped as a desktop entry string.
std::string execArgument(std::string_view argument);

}  // namespace Dormiscope
