#pragma once

#include <string>
#include <string_view>
#include <vector>

/// Text that other users and programs choose (process names, assertion names and types, the names
/// and reasons of inhibitor locks, and the holder names made of them), made safe to show among
/// the system's own texts.
namespace DormiscopeCore::OutsideText {

/// `text` with every character that could disguise it replaced by U+FFFD: the control characters
/// (U+0000 to U+001F and U+007F to U+009F, tab and line feed among them), the line and paragraph
/// separators U+2028 and U+2029, and the bidirectional formatting characters (U+061C, U+200E,
/// U+200F, U+202A to U+202E, U+2066 to U+2069). Bytes that are not UTF-8 are repaired as the
/// log's text is. Everything else stays, joiners and combining marks included.
std::string shown(std::string_view text);
/// Each text made safe as above, in the same order.
std::vector<std::string> shown(const std::vector<std::string>& texts);

}  // namespace DormiscopeCore::OutsideText
