/*
 * Turns a failure reason into the text shown beside a failed status. It trims the reason, replaces
 * characters through `OutsideText::shown`, and cuts it to `maxCharacters`.
 */
#include "DormiscopeCore/lines/StatusReason.h"

#include "DormiscopeCore/text/OutsideText.h"

namespace DormiscopeCore::StatusReason {

std::optional<std::string> shown(const ReportState& state, std::string_view reason) {
    if (state.kind() != ReportState::Case::failed) return std::nullopt;
    constexpr std::string_view space = " \t\r\n";
    const auto first = reason.find_first_not_of(space);
    if (first == std::string_view::npos) return std::nullopt;
    // This trims both ends. Because `first` found a non-space, `find_last_not_of` cannot return
    // npos here.
    reason = reason.substr(first, reason.find_last_not_of(space) - first + 1);
    std::string safe = OutsideText::shown(reason);
    // Well-formed UTF-8 now: a character starts at every byte that is not a continuation byte.
    std::size_t characters = 0;
    for (std::size_t i = 0; i < safe.size(); ++i) {
        if ((static_cast<unsigned char>(safe[i]) & 0xC0) == 0x80) continue;
        // The check fires when the 401st character starts, so exactly 400 stay before the "…". A
        // reason of exactly 400 characters is kept whole.
        if (characters++ == maxCharacters) {
            safe.resize(i);
            safe += "\u2026";
            break;
        }
    }
    return safe;
}

}  // namespace DormiscopeCore::StatusReason
