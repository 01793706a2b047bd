// Repairs arbitrary bytes as UTF-8, as the log's texts are, and makes them safe to show, as every
// outside text is. The repair must agree with ICU's conversion (one U+FFFD for each maximal
// subpart of an ill-formed sequence), leave well-formed text alone and be done after one pass;
// the text made safe must be showable and stay as it is when made safe again; and the text order
// must never put two texts before each other.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <unicode/unistr.h>

#include "DormiscopeCore/log/Utf8.h"
#include "DormiscopeCore/text/OutsideText.h"
#include "ShownText.h"

using namespace DormiscopeCore;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const auto repaired = repairUtf8(bytes);
    std::string converted;
    icu::UnicodeString::fromUTF8(
        icu::StringPiece(bytes.data(), static_cast<std::int32_t>(bytes.size())))
        .toUTF8String(converted);
    require(repaired == converted);
    require(isWellFormedUtf8(repaired));
    require(isWellFormedUtf8(bytes) == (repaired == bytes));
    require(repairUtf8(repaired) == repaired);

    const auto safe = OutsideText::shown(bytes);
    requireShowable(safe);
    require(OutsideText::shown(safe) == safe);

    const auto a = bytes.substr(0, bytes.size() / 2);
    const auto b = bytes.substr(bytes.size() / 2);
    require(!canonicallyLess(a, a));
    require(!(canonicallyLess(a, b) && canonicallyLess(b, a)));
    return 0;
}
