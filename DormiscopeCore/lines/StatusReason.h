#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "DormiscopeCore/report/ReportRefresh.h"

/// Why the last log read failed, shown beside the status line that says it failed.
namespace DormiscopeCore::StatusReason {

/// The most characters of a reason that are shown; a longer one is cut there and ends in "…".
inline constexpr std::size_t maxCharacters = 400;

/// `reason` (the power-log command's own words) as shown beside the status line: present only
/// while `state` is failed and the reason holds more than spaces and line ends. It is outside
/// text: the characters that could disguise it are replaced (`OutsideText::shown`), the spaces
/// and line ends around it dropped, and it is cut at `maxCharacters`.
std::optional<std::string> shown(const ReportState& state, std::string_view reason);

}  // namespace DormiscopeCore::StatusReason
