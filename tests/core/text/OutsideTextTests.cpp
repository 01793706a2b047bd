#include <string>

#include <gtest/gtest.h>

#include "DormiscopeCore/text/OutsideText.h"

using DormiscopeCore::OutsideText::shown;

namespace {

const std::string r = "\uFFFD";

}  // namespace

TEST(OutsideText, ReplacesEachCharacterThatCouldDisguiseATextAtTheEdgesOfItsRanges) {
    struct Case {
        const char* title;
        std::string text;
        std::string shown;
    };
    const Case cases[] = {
        {"NUL", std::string("a\0b", 3), "a" + r + "b"},
        {"U+001F, then the space", "\x1F ", r + " "},
        {"tab, line feed, carriage return", "a\tb\nc\rd", "a" + r + "b" + r + "c" + r + "d"},
        {"U+007E, then DEL", "~\x7F", "~" + r},
        {"U+0080 and U+009F, then U+00A0", "\u0080\u009F\u00A0", r + r + "\u00A0"},
        {"arabic letter mark U+061C", "\u061C", r},
        {"U+200D joiner stays, U+200E and U+200F go", "\u200D\u200E\u200F", "\u200D" + r + r},
        {"U+2028 and U+2029", "\u2028\u2029", r + r},
        {"U+202A to U+202E, then U+202F", "\u202A\u202E\u202F", r + r + "\u202F"},
        {"U+2065, then U+2066 to U+2069, then U+206A", "\u2065\u2066\u2069\u206A",
         "\u2065" + r + r + "\u206A"},
        {"bytes that are not UTF-8", "a\xFF\xE2\x80z", "a" + r + r + "z"},
        {"four-byte characters stay", "\U0001F634\U0010FFFD", "\U0001F634\U0010FFFD"},
    };
    for (const auto& c : cases) EXPECT_EQ(shown(c.text), c.shown) << c.title;
}
