#include "DormiscopeCore/text/OutsideText.h"

#include <cstddef>

#include "DormiscopeCore/log/Utf8.h"

namespace DormiscopeCore::OutsideText {

namespace {

constexpr std::string_view replacementCharacter = "\xEF\xBF\xBD";

// Replaced rather than dropped: without a mark in its place, "Spotlight\tindexing" or
// "Spot\u200Elight indexing" would read exactly like the friendly name "Spotlight indexing".
bool disguises(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 || c == 0x061C ||
           c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

/// The length of the well-formed UTF-8 sequence that `lead` begins.
std::size_t sequenceLength(unsigned char lead) {
    return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

}  // namespace

std::string shown(std::string_view text) {
    const std::string repaired = repairUtf8(text);
    std::string safe;
    safe.reserve(repaired.size());
    for (std::size_t start = 0; start < repaired.size();) {
        const auto lead = static_cast<unsigned char>(repaired[start]);
        const std::size_t length = sequenceLength(lead);
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t i = 1; i < length; ++i) {
            c = (c << 6) | (static_cast<unsigned char>(repaired[start + i]) & 0x3F);
        }
        if (disguises(c)) {
            safe += replacementCharacter;
        } else {
            safe.append(repaired, start, length);
        }
        start += length;
    }
    return safe;
}

std::vector<std::string> shown(const std::vector<std::string>& texts) {
    std::vector<std::string> safe;
    safe.reserve(texts.size());
    for (const auto& text : texts) safe.push_back(shown(text));
    return safe;
}

}  // namespace DormiscopeCore::OutsideText
