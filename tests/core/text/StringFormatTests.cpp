/*
 * Checks formatted and formattedStyled, which fill %lld, %02lld and %@ placeholders, plain or
 * positional, from a list of arguments. Also checks samePlaceholders, which tells whether two
 * formats take the same arguments. Each fill case runs through both functions, so the styled
 * result's plain text must match the plain result.
 */
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DormiscopeCore/text/StringFormat.h"

using namespace DormiscopeCore;
using Runs = std::vector<StyledText::Run>;

TEST(StringFormat, FillsPlaceholders) {
    struct Case {
        std::string format;
        std::vector<FormatArgument> arguments;
        std::string text;
    };
    const auto strong = StyledText::strong;
    // A %% turns into % only when the format holds a real placeholder; with none, the format comes
    // back unchanged. Two-digit padding applies to non-negative numbers only, so -5 stays -5. A
    // missing or out-of-range argument fills nothing. Specifiers like %d, %0$@, %1$lx and %2lld
    // stay as written. Plain placeholders count from the first argument on their own, so "%2$@ %@
    // %@" gives "b a b". Arguments of the other kind are shown as their text, unpadded.
    const Case cases[] = {
        {"%lld", {42}, "42"},
        {"%lld", {std::numeric_limits<std::int64_t>::min()}, "-9223372036854775808"},
        {"%lld items", {1234567}, "1234567 items"},
        {"%02lld", {5}, "05"},
        {"%02lld", {0}, "00"},
        {"%02lld", {-5}, "-5"},
        {"%02lld", {-15}, "-15"},
        {"%02lld", {123}, "123"},
        {"%lld:%02lld", {7, 3}, "7:03"},
        {"held by %@", {"backupd"}, "held by backupd"},
        {"held by %@", {strong("backupd")}, "held by backupd"},
        {"%@ is %lld%% done", {"Copy", 50}, "Copy is 50% done"},
        {"%lld %%lld", {1}, "1 %lld"},
        // Positional placeholders.
        {"%2$@ before %1$@", {"a", "b"}, "b before a"},
        {"%2$02lld:%1$lld", {7, 3}, "03:7"},
        {"%1$@ and %1$@", {"x"}, "x and x"},
        {"%2$@ %@ %@", {"a", "b"}, "b a b"},
        // Without a placeholder the format is the text, a lone or double "%" included.
        {"Holders overlap, so shares add up to more than 100%.",
         {},
         "Holders overlap, so shares add up to more than 100%."},
        {"100%% sure", {}, "100%% sure"},
        {"%%lld", {1}, "%%lld"},
        {"%d %s %", {1, "a"}, "%d %s %"},
        {"", {}, ""},
        // Odd input.
        {"%lld%", {1}, "1%"},
        {"%lld and %lld", {1}, "1 and "},
        {"[%@]", {}, "[]"},
        {"%d then %lld", {4}, "%d then 4"},
        {"%0$@ %@", {"a"}, "%0$@ a"},
        {"%1$ %@", {"a"}, "%1$ a"},
        {"%1$lx %@", {"a"}, "%1$lx a"},
        {"%5$@|%@", {"a"}, "|a"},
        {"%99999999999999999999999$@|%@", {"a"}, "|a"},
        {"%2lld %@", {"a"}, "%2lld a"},
        // Arguments of the other kind.
        {"%@ wakes", {7}, "7 wakes"},
        {"%@", {-7}, "-7"},
        {"%lld wakes", {"seven"}, "seven wakes"},
        {"%02lld", {"x"}, "x"},
        {"%lld", {strong("s")}, "s"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatted(c.format, c.arguments), c.text) << c.format;
        EXPECT_EQ(formattedStyled(c.format, c.arguments).plainText(), c.text) << c.format;
    }
}

TEST(StringFormat, StyledResultKeepsTheArgumentsEmphasis) {
    struct Case {
        std::string format;
        std::vector<FormatArgument> arguments;
        Runs runs;
    };
    const auto strong = StyledText::strong;
    // Argument with runs of both kinds, kept intact inside the surrounding plain text.
    StyledText mixed = StyledText::plain("held by ");
    mixed.append(strong("backupd"));
    // Neighbouring runs of one emphasis merge, so two strong arguments side by side give a single
    // run. An empty strong argument leaves no run. A format without placeholders stays plain even
    // when handed a strong argument.
    const Case cases[] = {
        {"%@ held it for %lld min",
         {strong("Spotlight"), 5},
         {{"Spotlight", true}, {" held it for 5 min", false}}},
        {"%@ and %@", {strong("a"), "b"}, {{"a", true}, {" and b", false}}},
        {"%@%@", {strong("a"), strong("b")}, {{"ab", true}}},
        {"(%1$@)", {mixed}, {{"(held by ", false}, {"backupd", true}, {")", false}}},
        {"%lld%%", {strong("many")}, {{"many", true}, {"%", false}}},
        {"100%", {strong("x")}, {{"100%", false}}},
        {"%@", {strong("")}, {}},
        {"", {}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formattedStyled(c.format, c.arguments).runs(), c.runs) << c.format;
    }
}

TEST(StringFormat, SamePlaceholders) {
    struct Case {
        const char* format;
        const char* other;
        bool same;
    };
    // A translation may switch between plain and positional placeholders, repeat an argument or
    // drop padding. It must take every argument the other takes, each of the same kind. Plain
    // placeholders count in order, so "%@ woke %lld" does not match "%lld: %@". "%1$@ and %1$@"
    // fails because it never uses the second argument.
    const Case cases[] = {
        {"Hello", "Hallo", true},
        {"100%", "100 %%", true},
        {"%lld of %lld", "%lld von %lld", true},
        {"%lld:%02lld", "%lld:%lld", true},
        {"%1$@ woke %2$lld", "%2$lld: %1$@", true},
        {"%@ woke %lld", "%2$lld: %1$@", true},
        {"%@ and %@", "%1$@, %2$@, %1$@", true},
        {"%@ woke %lld", "%lld: %@", false},
        {"%lld wakes", "Wakes", false},
        {"Wakes", "%lld wakes", false},
        {"%@ and %@", "%1$@ and %1$@", false},
        {"%lld", "%@", false},
        {"%@", "%1$@ %3$@", false},
    };
    // Each pair is checked in both directions, so the relation must be symmetric.
    for (const auto& c : cases) {
        EXPECT_EQ(samePlaceholders(c.format, c.other), c.same) << c.format << " / " << c.other;
        EXPECT_EQ(samePlaceholders(c.other, c.format), c.same) << c.other << " / " << c.format;
    }
}
