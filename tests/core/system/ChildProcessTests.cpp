#include <string>

#include <gtest/gtest.h>

#include "DormiscopeCore/system/ChildProcess.h"

using namespace DormiscopeCore;

TEST(ChildProcess, ReadsALongOutputWholeAndInOrder) {
    // About 5 MB of distinct lines: the output outgrows the first read buffer several times
    // and is handed over in several pieces, so a lost, repeated or zeroed piece shows.
    std::string expected;
    expected.reserve(5 << 20);
    for (int i = 1; i <= 700000; ++i) expected += std::to_string(i) + "\n";
    const auto run = runChild("/bin/sh", {"-c", "seq 1 700000"});
    EXPECT_EQ(run.status, 0);
    ASSERT_EQ(run.output.view().size(), expected.size());
    EXPECT_TRUE(run.output == expected);
}
