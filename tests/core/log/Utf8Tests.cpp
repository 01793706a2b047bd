#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "DormiscopeCore/log/Utf8.h"

using DormiscopeCore::repairUtf8;
using DormiscopeCore::Utf8Repair;

TEST(Utf8, ReplacesEachMaximalSubpartOnce) {
    struct Case {
        std::string bytes;
        std::string text;
    };
    const std::string r = "\xEF\xBF\xBD";
    const Case cases[] = {
        {"", ""},
        {"plain ASCII, longer than eight bytes", "plain ASCII, longer than eight bytes"},
        {"caf\xC3\xA9 \xE2\x80\xA6 \xF0\x9F\x98\xB4", "caf\xC3\xA9 \xE2\x80\xA6 \xF0\x9F\x98\xB4"},
        {"a\xFF"
         "b",
         "a" + r + "b"},
        {"\x80\x80", r + r},                  // lone continuation bytes
        {"\xC0\xAF", r + r},                  // overlong: C0 never leads
        {"\xE0\x80\xAF", r + r + r},          // overlong three-byte form
        {"\xED\xA0\x80", r + r + r},          // surrogate
        {"\xF4\x90\x80\x80", r + r + r + r},  // above U+10FFFF
        {"\xE2\x80", r},                      // truncated at the end: one subpart
        {"\xE2\x80x", r + "x"},
        {"\xF0\x9F\x98x\xF0\x9F", r + "x" + r},
        {"\xC3\xA9\xC3", "\xC3\xA9" + r},
        {"12345678\xFF"
         "12345678",
         "12345678" + r + "12345678"},
    };
    for (const auto& c : cases) EXPECT_EQ(repairUtf8(c.bytes), c.text) << c.bytes;
}

TEST(Utf8, RepairsALongTextWhereItLies) {
    // Damage at both ends, far apart, close together and in a long run, so that the repair
    // works on several blocks, each moved by a different amount.
    const std::string r = "\xEF\xBF\xBD";
    std::string run;
    for (int i = 0; i < 100000; ++i) run += r;
    struct Piece {
        std::size_t before;  // well-formed bytes before the damage
        std::string bytes;
        std::string text;
    };
    const Piece pieces[] = {
        {0, "\xFF", r},
        {10, "\xE2\x80", r},
        {100000, "\xF0\x9F\x98", r},  // as long as its replacement
        {3, "\xC3\xA9", "\xC3\xA9"},
        {70000, std::string(100000, '\xFF'), run},
        {1, "\xED\xA0\x80", r + r + r},
        {200000, "\xE2\x80", r},
    };
    std::string bytes;
    std::string expected;
    for (const auto& piece : pieces) {
        // Letters that differ from one byte to the next, so that a run moved too far shows.
        for (std::size_t i = 0; i < piece.before; ++i) {
            const char letter = static_cast<char>('a' + bytes.size() % 26);
            bytes += letter;
            expected += letter;
        }
        bytes += piece.bytes;
        expected += piece.text;
    }

    const Utf8Repair repair(bytes);
    EXPECT_TRUE(repair.needed());
    ASSERT_EQ(repair.repairedSize(), expected.size());
    std::string text = bytes;
    text.resize(repair.repairedSize());
    repair.apply(text);
    const auto difference = std::mismatch(text.begin(), text.end(), expected.begin());
    EXPECT_EQ(difference.first, text.end())
        << "first difference at " << difference.first - text.begin();

    // A text whose only ill-formed sequence is as long as its replacement still changes.
    const Utf8Repair sameLength("a\xF0\x9F\x98z");
    EXPECT_TRUE(sameLength.needed());
    EXPECT_EQ(sameLength.repairedSize(), 5u);
    const Utf8Repair wellFormed("caf\xC3\xA9");
    EXPECT_FALSE(wellFormed.needed());
    EXPECT_EQ(wellFormed.repairedSize(), 5u);
}
