#pragma once

// What the fuzz targets require of every text the menu and the dashboard show, judged by Unicode's
// own character properties rather than by the code that makes texts safe.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "DormiscopeCore/lines/RightNow.h"

inline void require(bool condition) {
    if (!condition) std::abort();
}

/// Aborts unless `text` is well-formed UTF-8 without a control character, a line or paragraph
/// separator or a bidirectional control, the character `allowed` excepted.
inline void requireShowable(std::string_view text, UChar32 allowed = U_SENTINEL) {
    const auto length = static_cast<std::int32_t>(text.size());
    for (std::int32_t i = 0; i < length;) {
        UChar32 c = 0;
        U8_NEXT(text.data(), i, length, c);
        require(c >= 0);
        if (c == allowed) continue;
        const auto type = u_charType(c);
        require(type != U_CONTROL_CHAR && type != U_LINE_SEPARATOR &&
                type != U_PARAGRAPH_SEPARATOR && !u_hasBinaryProperty(c, UCHAR_BIDI_CONTROL));
    }
}

/// Aborts unless every text of the block is showable.
inline void requireShowable(const DormiscopeCore::RightNow& rightNow) {
    requireShowable(rightNow.title);
    requireShowable(rightNow.subtitle.value_or(""));
    requireShowable(rightNow.chip.value_or(""));
    requireShowable(rightNow.footnote.value_or(""));
    for (const auto& row : rightNow.rows) {
        requireShowable(row.name);
        requireShowable(row.detail);
        for (const auto& item : row.copySources) {
            requireShowable(item.label);
            requireShowable(item.text);
        }
        if (row.copyName) {
            requireShowable(row.copyName->label);
            requireShowable(row.copyName->text);
        }
    }
}
