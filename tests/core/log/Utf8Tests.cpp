#include <gtest/gtest.h>

#include "DormiscopeCore/log/Utf8.h"

using DormiscopeCore::repairUtf8;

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
