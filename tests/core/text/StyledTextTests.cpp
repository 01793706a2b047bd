/*
 * Checks that StyledText stays normalised, with no empty runs and neighbouring runs of one
 * emphasis merged. Texts built in different steps therefore compare equal when their runs agree.
 */
#include <gtest/gtest.h>

#include "DormiscopeCore/text/StyledText.h"

using DormiscopeCore::StyledText;
using Runs = std::vector<StyledText::Run>;

TEST(StyledText, StaysNormalised) {
    StyledText text;
    text.append("", true);
    EXPECT_EQ(text, StyledText());
    text.append("Spot", true);
    text.append("light", true);
    text.append(" held ", false);
    text.append("", true);
    text.append(StyledText::plain("it"));
    text.append(StyledText::strong("!"));
    EXPECT_EQ(text.runs(), (Runs{{"Spotlight", true}, {" held it", false}, {"!", true}}));
    EXPECT_EQ(text.plainText(), "Spotlight held it!");

    EXPECT_EQ(StyledText::plain(""), StyledText());
    EXPECT_EQ(StyledText::strong(""), StyledText());
    EXPECT_NE(StyledText::plain("a"), StyledText::strong("a"));
}

TEST(StyledText, AppendsItself) {
    auto text = StyledText::plain("a");
    text.append(StyledText::strong("b"));
    // Appending a text to itself doubles it as a, b, a, b, rather than repeating runs added during
    // the call.
    text.append(text);
    EXPECT_EQ(text.runs(), (Runs{{"a", false}, {"b", true}, {"a", false}, {"b", true}}));
    auto plain = StyledText::plain("ab");
    // With a single plain run, the appended copy merges into it.
    plain.append(plain);
    EXPECT_EQ(plain, StyledText::plain("abab"));
}
