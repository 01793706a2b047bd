#pragma once

#include <string>
#include <string_view>

namespace DormiscopeCore {

/// Decodes bytes as UTF-8, replacing every ill-formed sequence by U+FFFD: one replacement for
/// each maximal subpart of an ill-formed sequence, as the Unicode Standard recommends. Valid
/// input comes back unchanged.
std::string repairUtf8(std::string_view bytes);

}  // namespace DormiscopeCore
