#include <cerrno>
#include <chrono>
#include <memory>
#include <stdlib.h>
#include <system_error>

#include <gtest/gtest.h>

#include "DormiscopeCore/model/MenuModel.h"
#include "DormiscopeCore/model/SystemReads.h"
#include "ManualQueue.h"
#include "SilentBus.h"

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

// A system bus that takes the connection and never answers holds up the live read's worker until
// its deadline, never the model's main thread; the status shown stays meanwhile.
TEST(SystemReads, AStuckSystemBusHoldsUpOnlyTheLiveReadsWorker) {
    const SilentBus bus;
    ASSERT_EQ(setenv("DBUS_SYSTEM_BUS_ADDRESS", bus.address().c_str(), 1), 0);
    const auto queue = std::make_shared<ManualQueue>();
    const auto model = MenuModel::create(
        SystemReads::live(), Calendar::gregorian("Europe/Berlin"), icu::Locale("en_US"),
        [queue](std::function<void()> task) { queue->post(std::move(task)); });

    const auto start = std::chrono::steady_clock::now();
    model->tick();
    model->tick();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(model->live(), LiveStatus::unread());
    ASSERT_TRUE(queue->runNext());
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(4900));
    EXPECT_LT(waited, std::chrono::seconds(10));
    EXPECT_EQ(model->live().verdict(), LiveVerdict::unknown);
}
