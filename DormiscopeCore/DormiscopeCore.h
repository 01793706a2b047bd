#pragma once

#include <string_view>

namespace DormiscopeCore {

/// The product's name.
inline constexpr std::string_view name = "Dormiscope";

}  // namespace DormiscopeCore
