#include <cerrno>
#include <system_error>

#include <gtest/gtest.h>

#include "DormiscopeCore/model/SystemReads.h"

using namespace DormiscopeCore;

// The test program is its own bundle, a plain folder without "Contents/Helpers": the live log
// read looks for the helper there and cannot start it. The clock is the system's.
TEST(SystemReads, LiveReadsUseTheBundlesHelperAndTheSystemClock) {
    const auto reads = SystemReads::live();
    try {
        reads.readLog();
        ADD_FAILURE() << "a log read without a helper in the bundle";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code(), std::errc::no_such_file_or_directory);
    }

    const Instant before = Instant::now();
    const Instant read = reads.now();
    EXPECT_GE(read - before, 0);
    EXPECT_LT(read - before, 5);
}
