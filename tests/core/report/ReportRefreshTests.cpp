/*
 * Checks when ReportRefresh lets a trigger start a read, and what state() shows afterwards. A read
 * begins when shouldRead returns true and ends with finished, which is given either a report or an
 * exception. Opened is held back for 3600 seconds after the last read that shouldRead allowed.
 * Every other trigger reads at once, and no trigger reads while a read runs.
 */
#include <limits>
#include <stdexcept>

#include <gtest/gtest.h>

#include "DormiscopeCore/report/ReportRefresh.h"

using namespace DormiscopeCore;
using Trigger = ReportRefresh::Trigger;
using Case = ReportState::Case;

namespace {

// A fixed instant, so every time in these tests is an offset in seconds from it and none depends
// on the clock.
const Instant start = Instant::sinceReferenceDate(736000000);

LogReport reportReadAt(double seconds) {
    return LogReport{start + seconds, {}};
}

// An outcome that carries an exception, which finished takes as a failed read.
ReportRefresh::Outcome failure() {
    return std::make_exception_ptr(std::runtime_error("helper failed"));
}

}  // namespace

TEST(ReportRefresh, OpenedWaitsAnHourAfterTheLastAllowedRead) {
    ReportRefresh refresh;
    EXPECT_EQ(refresh.state().kind(), Case::noReport);
    ASSERT_TRUE(refresh.shouldRead(Trigger::opened, start));
    EXPECT_EQ(refresh.state().kind(), Case::reading);
    EXPECT_EQ(refresh.state().shown(), nullptr);

    // Nothing starts while a read runs, whatever asks.
    for (auto trigger : {Trigger::launch, Trigger::wake, Trigger::opened, Trigger::manual}) {
        EXPECT_FALSE(refresh.shouldRead(trigger, start + 7200));
    }
    refresh.finished(reportReadAt(0));
    EXPECT_EQ(refresh.state().kind(), Case::loaded);

    // The hold counts from start, when the first read was allowed: 3599 seconds later is refused,
    // and 3600 seconds later reads.
    EXPECT_FALSE(refresh.shouldRead(Trigger::opened, start + 3599));
    EXPECT_EQ(refresh.state().kind(), Case::loaded);
    EXPECT_TRUE(refresh.shouldRead(Trigger::opened, start + 3600));
    refresh.finished(reportReadAt(3600));

    // A wake reads at once, and holds back the next opened for an hour from then.
    EXPECT_TRUE(refresh.shouldRead(Trigger::wake, start + 3610));
    // The failed read still counts, so the hold now runs from 3610: opened at 3620 is refused
    // while manual still reads.
    refresh.finished(failure());
    EXPECT_FALSE(refresh.shouldRead(Trigger::opened, start + 3620));
    EXPECT_TRUE(refresh.shouldRead(Trigger::manual, start + 3620));
}

TEST(ReportRefresh, ClockSetBackAndNotANumber) {
    ReportRefresh refresh;
    ASSERT_TRUE(refresh.shouldRead(Trigger::launch, start));
    refresh.finished(reportReadAt(0));
    // The clock now reads a day earlier: opened is held back until an hour past the last read.
    EXPECT_FALSE(refresh.shouldRead(Trigger::opened, start - 86400));
    EXPECT_FALSE(refresh.shouldRead(Trigger::opened, start + 3599));
    for (auto trigger : {Trigger::launch, Trigger::wake, Trigger::manual}) {
        ASSERT_TRUE(refresh.shouldRead(trigger, start - 86400));
        refresh.finished(reportReadAt(0));
    }
    const auto notANumber = Instant::sinceReferenceDate(std::numeric_limits<double>::quiet_NaN());
    // A time that is not a number does not hold opened back.
    EXPECT_TRUE(refresh.shouldRead(Trigger::opened, notANumber));
    refresh.finished(reportReadAt(0));
    // The report's readAt is start, yet opened reads at start. So the hold runs from the time
    // given to shouldRead (here not a number), not from the report.
    EXPECT_TRUE(refresh.shouldRead(Trigger::opened, start));
}

TEST(ReportRefresh, AFailureKeepsTheReportOnScreen) {
    ReportRefresh refresh;
    ASSERT_TRUE(refresh.shouldRead(Trigger::launch, start));
    refresh.finished(failure());
    EXPECT_EQ(refresh.state().kind(), Case::failed);
    EXPECT_EQ(refresh.state().shown(), nullptr);

    ASSERT_TRUE(refresh.shouldRead(Trigger::manual, start));
    refresh.finished(reportReadAt(1));
    ASSERT_TRUE(refresh.shouldRead(Trigger::manual, start));
    // While the next read runs, the earlier report stays shown.
    ASSERT_NE(refresh.state().shown(), nullptr);
    EXPECT_EQ(refresh.state().shown()->readAt, start + 1);
    refresh.finished(failure());
    EXPECT_EQ(refresh.state().kind(), Case::failed);
    ASSERT_NE(refresh.state().shown(), nullptr);
    EXPECT_EQ(refresh.state().shown()->readAt, start + 1);

    // Two successes in a row: the later report replaces the earlier.
    refresh.finished(reportReadAt(2));
    refresh.finished(reportReadAt(3));
    EXPECT_EQ(refresh.state().kind(), Case::loaded);
    EXPECT_EQ(refresh.state().shown()->readAt, start + 3);
}
