#include <chrono>
#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "DormiscopeCore/model/MenuModel.h"
#include "DormiscopeCore/report/HelperProtocol.h"
#include "DormiscopeCore/system/ChildProcess.h"
#include "ManualQueue.h"

using namespace DormiscopeCore;
using Property = MenuModel::Property;

namespace {

const Instant start = Instant::sinceReferenceDate(736000000);

/// Counts the reads begun on worker threads, and lets the test wait for them.
class WorkerReads {
public:
    int started() {
        const std::lock_guard lock(mutex_);
        return started_;
    }
    /// Waits until `count` reads have begun.
    bool waitUntilStarted(int count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return started_ >= count; });
    }

protected:
    /// Counts a read as begun; called under `mutex_`.
    void begin() {
        ++started_;
        changed_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable changed_;

private:
    int started_ = 0;
};

/// Log reads that block until the test ends them, one at a time, with a report or a failure.
class PendingReads : public WorkerReads {
public:
    LogReport read() {
        std::unique_lock lock(mutex_);
        begin();
        changed_.wait(lock, [&] { return outcome_.has_value(); });
        auto outcome = std::move(*outcome_);
        outcome_.reset();
        if (const auto failure = std::exchange(failure_, nullptr)) std::rethrow_exception(failure);
        if (!outcome) throw std::runtime_error("the helper failed");
        return std::move(*outcome);
    }
    /// Ends the running read; an absent report makes it fail.
    void finish(std::optional<LogReport> report) {
        const std::lock_guard lock(mutex_);
        outcome_ = std::move(report);
        changed_.notify_all();
    }
    /// Ends the running read with `failure`.
    void fail(std::exception_ptr failure) {
        const std::lock_guard lock(mutex_);
        failure_ = std::move(failure);
        outcome_ = std::optional<LogReport>();
        changed_.notify_all();
    }

private:
    std::optional<std::optional<LogReport>> outcome_;
    std::exception_ptr failure_;
};

/// Live assertion reads on their worker threads: each answers the assertions the test set last,
/// or first waits while the test holds the reads (ten seconds at most, so that a read made on the
/// test's own thread ends the wait instead of hanging the test).
class LiveReads : public WorkerReads {
public:
    std::optional<AssertionsByProcess> read() {
        std::unique_lock lock(mutex_);
        begin();
        changed_.wait_for(lock, std::chrono::seconds(10), [&] { return !held_; });
        return assertions_;
    }
    void set(std::optional<AssertionsByProcess> assertions) {
        const std::lock_guard lock(mutex_);
        assertions_ = std::move(assertions);
    }
    void hold() {
        const std::lock_guard lock(mutex_);
        held_ = true;
    }
    void release() {
        const std::lock_guard lock(mutex_);
        held_ = false;
        changed_.notify_all();
    }

private:
    std::optional<AssertionsByProcess> assertions_ = AssertionsByProcess{};
    bool held_ = false;
};

LogReport reportWithDays(std::size_t days) {
    LogReport report{start, {}};
    report.days.resize(days);
    return report;
}

AssertionsByProcess oneHolder(const std::string& process) {
    return {{42,
             {{{"AssertType", "PreventSystemSleep"},
               {"AssertLevel", std::int64_t{1}},
               {"Process Name", process}}}}};
}

class MenuModelTest : public ::testing::Test {
protected:
    MenuModelTest() {
        // The workers hold what they call: they may end after the test.
        SystemReads reads;
        reads.assertionsByProcess = [live = live] { return live->read(); };
        reads.powerPreferences = [] { return std::optional<PropertyDictionary>(); };
        reads.powerSource = [] { return std::optional<std::string>("AC Power"); };
        reads.readLog = [pending = pending] { return pending->read(); };
        reads.now = [this] { return now; };
        model = MenuModel::create(
            std::move(reads), Calendar::gregorian("Europe/Berlin"), icu::Locale("en_US"),
            [queue = queue](std::function<void()> task) { queue->post(std::move(task)); });
        for (auto property : {Property::live, Property::dayIndex, Property::refresh,
                              Property::started, Property::readTask}) {
            model->observe(property, [this, property] { ++notified[property]; });
        }
    }

    ~MenuModelTest() override {
        live->release();
        if (model && model->readTask()) pending->finish(std::nullopt);
    }

    /// Lets the live read that runs end, and the model take in its status. The log read must not
    /// have ended meanwhile: its outcome would come first.
    void finishLiveRead() { ASSERT_TRUE(queue->runNext()); }

    /// Lets the running log read end with `report` (absent: failure) and the model take it in.
    /// No live read may end meanwhile: its status would come first.
    void finishRead(std::optional<LogReport> report) {
        ASSERT_TRUE(model->readTask());
        pending->finish(std::move(report));
        ASSERT_TRUE(queue->runNext());
        EXPECT_FALSE(model->readTask());
    }

    /// Lets the running log read fail with `failure` and the model take it in.
    void failRead(std::exception_ptr failure) {
        ASSERT_TRUE(model->readTask());
        pending->fail(std::move(failure));
        ASSERT_TRUE(queue->runNext());
        EXPECT_FALSE(model->readTask());
    }

    /// Starts the model, reads the live status and loads a report of `days` days.
    void startWithReport(std::size_t days) {
        model->start();
        finishLiveRead();
        finishRead(reportWithDays(days));
        notified.clear();
    }

    Instant now = start;
    std::shared_ptr<LiveReads> live = std::make_shared<LiveReads>();
    std::shared_ptr<PendingReads> pending = std::make_shared<PendingReads>();
    std::shared_ptr<ManualQueue> queue = std::make_shared<ManualQueue>();
    std::shared_ptr<MenuModel> model;
    std::map<Property, int> notified;
};

}  // namespace

TEST_F(MenuModelTest, StartsOnceWithALaunchRead) {
    EXPECT_EQ(model->live(), LiveStatus::unread());
    EXPECT_EQ(model->report().kind(), ReportState::Case::noReport);
    EXPECT_EQ(model->lines().status, "No report yet");

    model->start();
    model->start();
    EXPECT_TRUE(model->started());
    EXPECT_EQ(notified[Property::started], 1);
    EXPECT_EQ(notified[Property::refresh], 1);
    EXPECT_EQ(notified[Property::readTask], 1);
    EXPECT_EQ(model->report().kind(), ReportState::Case::reading);
    EXPECT_EQ(model->lines().status, "Reading the power log\u2026");

    finishLiveRead();
    EXPECT_EQ(live->started(), 1);
    EXPECT_EQ(notified[Property::live], 1);  // from unread to an empty table
    finishRead(reportWithDays(2));
    EXPECT_EQ(pending->started(), 1);
    EXPECT_EQ(model->report().kind(), ReportState::Case::loaded);
    EXPECT_EQ(model->lines().status, "Read just now");
    EXPECT_EQ(notified[Property::refresh], 2);
    EXPECT_EQ(notified[Property::readTask], 2);
    EXPECT_EQ(notified[Property::dayIndex], 0);
}

TEST_F(MenuModelTest, OpenedWithinTheHourReadsOnlyTheLiveStatus) {
    startWithReport(7);
    now = start + 600;
    live->set(oneHolder("backupd"));
    model->opened();
    EXPECT_FALSE(model->readTask());
    EXPECT_EQ(pending->started(), 1);
    EXPECT_EQ(notified[Property::refresh], 1);
    finishLiveRead();
    EXPECT_EQ(notified[Property::live], 1);
    EXPECT_EQ(model->live().verdict(), LiveVerdict::keptAwake);
    EXPECT_EQ(model->lines().icon, "cup.and.heat.waves");

    now = start + 3600;
    model->opened();
    EXPECT_TRUE(model->readTask());
    finishLiveRead();
    finishRead(reportWithDays(7));
    EXPECT_EQ(pending->started(), 2);
}

TEST_F(MenuModelTest, NoSecondReadWhileOneRuns) {
    model->start();
    finishLiveRead();
    const auto task = model->readTask();
    notified.clear();
    live->set(oneHolder("cloudd"));
    model->refreshNow();
    model->didWake();
    EXPECT_EQ(model->readTask(), task);
    EXPECT_EQ(notified[Property::readTask], 0);
    EXPECT_EQ(notified[Property::refresh], 2);
    finishLiveRead();
    EXPECT_EQ(notified[Property::live], 1);
    EXPECT_EQ(model->live().holders->front().name, "iCloud sync");
    // The wake came while the refresh's live read ran: one more follows it, and no other.
    ASSERT_TRUE(live->waitUntilStarted(3));
    finishLiveRead();
    EXPECT_EQ(live->started(), 3);
    EXPECT_TRUE(queue->empty());
    // The read never ends: the model stays reading and later triggers read the live status only.
    ASSERT_TRUE(pending->waitUntilStarted(1));
    now = start + 86400;
    model->opened();
    finishLiveRead();
    EXPECT_EQ(live->started(), 4);
    EXPECT_EQ(model->report().kind(), ReportState::Case::reading);
    EXPECT_EQ(pending->started(), 1);
}

// The main thread never waits on the system: a live read that is late (a stuck bus) holds up
// neither the tick nor a refresh, and the status shown stays until the read ends.
TEST_F(MenuModelTest, ALateLiveReadHoldsUpNothingAndIsNotDoubled) {
    live->hold();
    model->tick();
    ASSERT_TRUE(live->waitUntilStarted(1));
    EXPECT_EQ(model->live(), LiveStatus::unread());

    live->set(oneHolder("backupd"));
    model->tick();
    model->opened();
    // The refresh goes on to its log read without waiting for the live status.
    EXPECT_TRUE(model->readTask());
    ASSERT_TRUE(pending->waitUntilStarted(1));
    EXPECT_EQ(live->started(), 1);
    EXPECT_EQ(model->live(), LiveStatus::unread());
    EXPECT_EQ(notified[Property::live], 0);
    EXPECT_TRUE(queue->empty());

    live->release();
    finishLiveRead();
    EXPECT_EQ(notified[Property::live], 1);
    EXPECT_EQ(model->live().verdict(), LiveVerdict::keptAwake);
    // The triggers that came while it ran ask for one read after it, and only one.
    ASSERT_TRUE(live->waitUntilStarted(2));
    finishLiveRead();
    EXPECT_EQ(notified[Property::live], 1);
    EXPECT_TRUE(queue->empty());
    EXPECT_EQ(live->started(), 2);
    // Once that has ended, the next tick reads again.
    live->set(std::nullopt);
    model->tick();
    finishLiveRead();
    EXPECT_EQ(live->started(), 3);
    EXPECT_EQ(model->live().verdict(), LiveVerdict::unknown);
}

TEST_F(MenuModelTest, AReleasedModelDropsTheOutcomesOfItsReads) {
    live->hold();
    model->start();
    ASSERT_TRUE(live->waitUntilStarted(1));
    ASSERT_TRUE(pending->waitUntilStarted(1));
    const std::weak_ptr<MenuModel> released = model;
    notified.clear();
    // The application quits while both reads run.
    model.reset();
    EXPECT_TRUE(released.expired());

    live->release();
    pending->finish(reportWithDays(2));
    ASSERT_TRUE(queue->runNext());
    ASSERT_TRUE(queue->runNext());
    EXPECT_TRUE(notified.empty());
}

TEST_F(MenuModelTest, AReadLowersTheDayIndexToTheReportsLastDay) {
    startWithReport(7);
    for (int i = 0; i < 5; ++i) model->showPreviousDay();
    EXPECT_EQ(model->dayIndex(), 5);
    EXPECT_EQ(notified[Property::dayIndex], 5);

    struct Case {
        std::size_t days;
        std::int64_t index;
    };
    // Each read starts from the index the previous one left.
    for (const auto& c : {Case{7, 5}, Case{3, 2}, Case{0, 0}}) {
        notified.clear();
        model->refreshNow();
        finishLiveRead();
        finishRead(reportWithDays(c.days));
        EXPECT_EQ(model->dayIndex(), c.index) << c.days;
        EXPECT_EQ(notified[Property::dayIndex], c.index == 5 ? 0 : 1) << c.days;
    }
}

TEST_F(MenuModelTest, AFailedReadKeepsTheReportAndTheDay) {
    model->start();
    finishLiveRead();
    finishRead(std::nullopt);
    EXPECT_EQ(model->report().kind(), ReportState::Case::failed);
    EXPECT_EQ(model->report().shown(), nullptr);
    EXPECT_EQ(model->dayIndex(), 0);
    EXPECT_EQ(model->lines().status, "Could not read the power log");

    model->refreshNow();
    finishLiveRead();
    finishRead(reportWithDays(4));
    model->showPreviousDay();
    model->showPreviousDay();
    notified.clear();
    model->refreshNow();
    finishLiveRead();
    finishRead(std::nullopt);
    ASSERT_NE(model->report().shown(), nullptr);
    EXPECT_EQ(model->report().shown()->days.size(), 4u);
    EXPECT_EQ(model->dayIndex(), 2);
    EXPECT_EQ(notified[Property::dayIndex], 0);
    EXPECT_EQ(model->dashboard().pickerLabel.substr(0, 12), "24 hours to ");
}

// Why a read failed, as the helper passed it on from its power-log command, shows while the read
// has failed: not once the next read runs, nor after a read that succeeds or fails without one.
TEST_F(MenuModelTest, ShowsWhyTheLastReadFailedWhileItHasFailed) {
    const auto told = std::make_exception_ptr(
        LogReport::HelperFailed(1, "CommandFailed(status: 1)", "No journal found"));
    const auto shown = [this] {
        const auto menu = model->lines().statusReason;
        EXPECT_EQ(model->dashboard().statusReason, menu);
        return menu;
    };
    const auto readAgain = [this] {
        model->refreshNow();
        finishLiveRead();
    };
    model->start();
    finishLiveRead();
    failRead(told);
    EXPECT_EQ(shown(), "No journal found");

    readAgain();
    EXPECT_EQ(shown(), std::nullopt);
    failRead(std::make_exception_ptr(LogReport::HelperFailed(1, "CommandFailed(status: 1)")));
    EXPECT_EQ(model->lines().status, "Could not read the power log");
    EXPECT_EQ(shown(), std::nullopt);

    readAgain();
    failRead(told);
    EXPECT_EQ(shown(), "No journal found");
    readAgain();
    finishRead(reportWithDays(1));
    EXPECT_EQ(shown(), std::nullopt);
    // With the report kept after a failure.
    readAgain();
    failRead(told);
    EXPECT_EQ(shown(), "No journal found");
}

TEST_F(MenuModelTest, DaySteppingStaysWithinTheReport) {
    model->showPreviousDay();
    model->showNextDay();
    EXPECT_EQ(model->dayIndex(), 0);

    startWithReport(3);
    model->showNextDay();
    EXPECT_EQ(model->dayIndex(), 0);
    for (int i = 0; i < 4; ++i) model->showPreviousDay();
    EXPECT_EQ(model->dayIndex(), 2);
    model->showNextDay();
    EXPECT_EQ(model->dayIndex(), 1);
    EXPECT_EQ(notified[Property::dayIndex], 3);
}

TEST_F(MenuModelTest, ATickReadsOnlyTheLiveStatusAndTellsOnlyOfChanges) {
    model->tick();
    finishLiveRead();
    EXPECT_EQ(notified[Property::live], 1);  // from unread to an empty table
    notified.clear();
    model->tick();
    finishLiveRead();
    EXPECT_EQ(live->started(), 2);
    EXPECT_TRUE(notified.empty());
    EXPECT_FALSE(model->readTask());

    live->set(std::nullopt);
    model->tick();
    finishLiveRead();
    EXPECT_EQ(notified[Property::live], 1);
    EXPECT_EQ(model->live().verdict(), LiveVerdict::unknown);
    EXPECT_EQ(model->lines().icon, "moon.zzz");
}

// A program that ends while its model reads destroys nothing a read still uses: it waits for the
// reads, or, when one outlasts the wait, ends without destroying its static objects. A build with
// a sanitizer sees a read that touches what the program's end destroyed, and its report fails the
// run; each run ends at another moment of the reads.
TEST(MenuModelAtExit, NothingAReadUsesIsDestroyedUnderIt) {
    for (const char* mode : {"finish", "outlast"}) {
        for (int run = 0; run < 6; ++run) {
            SCOPED_TRACE(std::string(mode) + " " + std::to_string(run));
            // The probe's standard error, where the sanitizers report, comes back as its output.
            const auto probe = runChild(
                "/bin/sh", {"-c", "exec \"$0\" \"$1\" 2>&1", DORMISCOPE_READS_AT_EXIT_PROBE, mode},
                {.time = std::chrono::minutes(2)});
            EXPECT_EQ(probe.status, 0);
            EXPECT_EQ(probe.output, "");
        }
    }
}

// The texts of the live holders are made once per status, on the live read's worker; the menu's
// and the dashboard's texts are those their builders make of the model's state, whatever the
// status before.
TEST_F(MenuModelTest, ItsTextsAreThoseOfItsState) {
    startWithReport(3);
    const auto calendar = Calendar::gregorian("Europe/Berlin");
    const icu::Locale english("en_US");
    const auto expectTextsOfTheState = [&] {
        EXPECT_EQ(model->rightNow(), RightNow(model->live(), english));
        EXPECT_EQ(model->lines(),
                  MenuLines(model->live(), model->report(), now, calendar, english));
        EXPECT_EQ(model->dashboard(), DashboardLines(model->live(), model->report(),
                                                     model->dayIndex(), now, calendar, english));
    };
    expectTextsOfTheState();

    const auto assertion = [](const char* process) {
        return PropertyDictionary{{"AssertType", "PreventSystemSleep"},
                                  {"AssertLevel", std::int64_t{1}},
                                  {"Process Name", process}};
    };
    // Spotlight indexing with three holds from two processes, and backupd.
    live->set(AssertionsByProcess{{40, {assertion("mds"), assertion("mds")}},
                                  {41, {assertion("mds_stores")}},
                                  {42, {assertion("backupd")}}});
    model->tick();
    finishLiveRead();
    ASSERT_EQ(model->rightNow().rows.size(), 2u);
    EXPECT_EQ(model->rightNow().rows[0].detail, "3 holds");
    now = start + 4000;
    model->showPreviousDay();
    expectTextsOfTheState();
    // The clock alone moves on: the read age follows it.
    now = start + 9000;
    expectTextsOfTheState();
    EXPECT_EQ(model->currentLines(), model->lines());
    EXPECT_EQ(model->currentDashboard(), model->dashboard());
    // A read: the same holders with another report.
    model->refreshNow();
    finishLiveRead();
    finishRead(reportWithDays(1));
    expectTextsOfTheState();

    live->set(oneHolder("backupd"));
    model->tick();
    finishLiveRead();
    EXPECT_EQ(model->rightNow().rows.size(), 1u);
    expectTextsOfTheState();
}
