#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "DormiscopeCore/text/StyledText.h"

namespace DormiscopeCore {

/// A value to fill a placeholder with.
using FormatArgument = std::variant<std::int64_t, std::string, StyledText>;

// Formats use a few printf-style placeholders:
//   "%lld"    a whole number in decimal ASCII digits;
//   "%02lld"  the same, zero-padded to at least two characters, a minus sign counting as one
//             ("05", "-5", "-15");
//   "%@"      a text or styled text;
//   "%%"      a percent sign.
// "%1$lld", "%2$02lld" and "%1$@" name their argument, counted from one, so that a translation
// can reorder the arguments; the others take the arguments in turn. A "%" followed by anything
// else is copied as it is. A format with no placeholder at all comes back exactly as written,
// so that a plain text may hold a lone "%" (and "%%" stays two signs there).
//
// Formatting never fails: a missing argument inserts nothing, a whole number in "%@" shows in
// decimal and a text in "%lld" shows as the text.

/// `format` with its placeholders filled from `arguments`; styled arguments give their text.
std::string formatted(std::string_view format, const std::vector<FormatArgument>& arguments);

/// `format` with its placeholders filled from `arguments`, as styled text: the format's own text
/// and inserted numbers and plain texts without emphasis, inserted styled texts with theirs.
StyledText formattedStyled(std::string_view format, const std::vector<FormatArgument>& arguments);

/// Whether the two formats take the same arguments as the same kinds (number or text), whatever
/// their order in the text, their padding or how often each is used.
bool samePlaceholders(std::string_view format, std::string_view other);

}  // namespace DormiscopeCore
