#include <algorithm>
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

// Room reserved ahead keeps the bytes where they are while they grow into it, so that another
// thread can read them while more come; beyond it the buffer grows as ever.
TEST(ByteBuffer, ReservedRoomKeepsTheBytesWhereTheyAre) {
    ByteBuffer buffer("abc");
    buffer.reserve(8 << 20);
    const char* const at = buffer.view().data();
    EXPECT_EQ(buffer, "abc");
    for (int i = 0; i < 7; ++i) {
        auto room = buffer.spare(1 << 20);
        std::fill_n(room.data(), 1 << 20, static_cast<char>('0' + i));
        buffer.commit(1 << 20);
        ASSERT_EQ(buffer.view().data(), at);
    }
    auto room = buffer.spare(2 << 20);
    std::fill_n(room.data(), 2 << 20, 'z');
    buffer.commit(2 << 20);
    const std::string_view bytes = buffer;
    ASSERT_EQ(bytes.size(), 3 + (9u << 20));
    EXPECT_EQ(bytes.substr(0, 4), "abc0");
    EXPECT_EQ(bytes[3 + (7u << 20) - 1], '6');
    EXPECT_EQ(bytes.back(), 'z');
}
