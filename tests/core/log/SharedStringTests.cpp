/*
 * Checks that copies of a SharedString share one buffer and keep the text after the original is
 * destroyed, that a move leaves its source empty, that self-assignment keeps the text, and that
 * comparisons go by text.
 */
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "DormiscopeCore/log/SharedString.h"

using DormiscopeCore::SharedString;

TEST(SharedString, CopiesShareTheTextAndOutliveTheOriginal) {
    SharedString copy;
    {
        const SharedString original(std::string(40, 'x'));
        copy = original;
        // Equal data pointers show that the copy shares the original's bytes instead of holding
        // its own.
        EXPECT_EQ(copy.view().data(), original.view().data());
    }
    EXPECT_EQ(copy, std::string(40, 'x'));

    SharedString moved(std::move(copy));
    EXPECT_EQ(moved, std::string(40, 'x'));
    EXPECT_TRUE(copy.empty());
    // Assigning a text to itself, by copy or by a copy of it, keeps it.
    const SharedString& same = moved;
    moved = same;
    // Move-assigning a temporary copy of itself, which shares the same buffer, must not drop the
    // text.
    moved = SharedString(moved);
    EXPECT_EQ(moved, std::string(40, 'x'));
}

TEST(SharedString, ComparesByText) {
    EXPECT_EQ(SharedString("job"), SharedString("job"));
    EXPECT_NE(SharedString("job"), SharedString("jobs"));
    EXPECT_LT(SharedString("a"), SharedString("b"));
    EXPECT_EQ(SharedString(""), SharedString());
    EXPECT_TRUE(SharedString("").empty());
    EXPECT_EQ(SharedString("job"), "job");
}
