#pragma once

#include <string>
#include <string_view>

namespace DormiscopeCore {

/// Decodes bytes as UTF-8, replacing every ill-formed sequence by U+FFFD: one replacement for
/// each maximal subpart of an ill-formed sequence, as the Unicode Standard recommends. Valid
/// input comes back unchanged.
std::string repairUtf8(std::string_view bytes);
/// Whether the bytes are well-formed UTF-8, so that repairing them would change nothing.
bool isWellFormedUtf8(std::string_view bytes);

/// String order by Unicode scalar value in which canonically equivalent strings are equal: the
/// NFC forms compared code point by code point. For ASCII it is plain byte order.
bool canonicallyLess(std::string_view a, std::string_view b);

}  // namespace DormiscopeCore
