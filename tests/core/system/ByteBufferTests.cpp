#include <cstring>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "DormiscopeCore/system/ByteBuffer.h"

using namespace DormiscopeCore;

TEST(ByteBuffer, GrowingKeepsTheBytesWrittenSoFar) {
    ByteBuffer buffer("abc");
    // Far beyond the first mapping, so that it has to grow and may move.
    const auto room = buffer.spare(3 << 20);
    ASSERT_GE(room.size(), std::size_t{3 << 20});
    std::memset(room.data(), 'x', 3 << 20);
    buffer.commit(3 << 20);
    ASSERT_EQ(buffer.view().size(), std::size_t{3} + (3 << 20));
    EXPECT_EQ(buffer.view().substr(0, 4), "abcx");
    EXPECT_EQ(buffer.view().back(), 'x');
}

TEST(ByteBuffer, MovingHandsTheBytesOverAndLeavesTheSourceEmpty) {
    EXPECT_EQ(ByteBuffer(), "");
    EXPECT_EQ(ByteBuffer(""), "");

    ByteBuffer source("first");
    ByteBuffer moved(std::move(source));
    EXPECT_EQ(moved, "first");
    EXPECT_EQ(source, "");

    ByteBuffer target("second");
    target = std::move(moved);
    EXPECT_EQ(target, "first");
    EXPECT_EQ(moved, "");
    // A moved-from buffer can be filled again.
    moved = ByteBuffer("again");
    EXPECT_EQ(moved, "again");
}

TEST(ByteBuffer, ExtendingHandsOutAllTheBytes) {
    ByteBuffer buffer("abc");
    auto bytes = buffer.extend(2);
    ASSERT_EQ(bytes.size(), 5u);
    bytes[3] = 'd';
    bytes[4] = 'e';
    EXPECT_EQ(buffer, "abcde");
    // Far beyond the first mapping, so that it has to grow and may move.
    bytes = buffer.extend(3 << 20);
    ASSERT_EQ(bytes.size(), std::size_t{5} + (3 << 20));
    EXPECT_EQ(std::string_view(bytes.data(), 5), "abcde");
    EXPECT_EQ(buffer.view().data(), bytes.data());
}
