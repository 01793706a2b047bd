#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <stdexcept>

#include <gtest/gtest.h>

#include "DormiscopeCore/model/MenuModel.h"

using namespace DormiscopeCore;
using Property = MenuModel::Property;

namespace {

const Instant start = Instant::sinceReferenceDate(736000000);

/// The main thread's queue, drained by the test itself.
class ManualQueue {
public:
    void post(std::function<void()> task) {
        {
            const std::lock_guard lock(mutex_);
            tasks_.push_back(std::move(task));
        }
        posted_.notify_all();
    }
    /// Waits for the next task (a read finishing on its worker thread) and runs it.
    bool runNext() {
        std::unique_lock lock(mutex_);
        if (!posted_.wait_for(lock, std::chrono::seconds(10), [&] { return !tasks_.empty(); })) {
            return false;
        }
        auto task = std::move(tasks_.front());
        tasks_.pop_front();
        lock.unlock();
        task();
        return true;
    }
    bool empty() {
        const std::lock_guard lock(mutex_);
        return tasks_.empty();
    }

private:
    std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<std::function<void()>> tasks_;
};

/// Log reads that block until the test ends them, one at a time, with a report or a failure.
class PendingReads {
public:
    LogReport read() {
        std::unique_lock lock(mutex_);
        ++started_;
        changed_.notify_all();
        changed_.wait(lock, [&] { return outcome_.has_value(); });
        auto outcome = std::move(*outcome_);
        outcome_.reset();
        if (!outcome) throw std::runtime_error("the helper failed");
        return std::move(*outcome);
    }
    /// Ends the running read; an absent report makes it fail.
    void finish(std::optional<LogReport> report) {
        const std::lock_guard lock(mutex_);
        outcome_ = std::move(report);
        changed_.notify_all();
    }
    int started() {
        const std::lock_guard lock(mutex_);
        return started_;
    }
    /// Waits until `count` reads have begun on their worker threads.
    bool waitUntilStarted(int count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return started_ >= count; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int started_ = 0;
    std::optional<std::optional<LogReport>> outcome_;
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
        SystemReads reads;
        reads.assertionsByProcess = [this] {
            ++liveReads;
            return assertions;
        };
        reads.powerPreferences = [] { return std::optional<PropertyDictionary>(); };
        reads.powerSource = [] { return std::optional<std::string>("AC Power"); };
        reads.readLog = [this] { return pending.read(); };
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
        // A read still running ends so that its worker thread lets go of the model.
        if (model && model->readTask()) {
            pending.finish(std::nullopt);
            queue->runNext();
        }
    }

    /// Lets the running read end with `report` (absent: failure) and the model take it in.
    void finishRead(std::optional<LogReport> report) {
        ASSERT_TRUE(model->readTask());
        pending.finish(std::move(report));
        ASSERT_TRUE(queue->runNext());
        EXPECT_FALSE(model->readTask());
    }

    /// Starts the model and loads a report of `days` days.
    void startWithReport(std::size_t days) {
        model->start();
        finishRead(reportWithDays(days));
        notified.clear();
    }

    std::optional<AssertionsByProcess> assertions = AssertionsByProcess{};
    Instant now = start;
    int liveReads = 0;
    PendingReads pending;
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

    finishRead(reportWithDays(2));
    EXPECT_EQ(pending.started(), 1);
    EXPECT_EQ(model->report().kind(), ReportState::Case::loaded);
    EXPECT_EQ(model->lines().status, "Read just now");
    EXPECT_EQ(notified[Property::refresh], 2);
    EXPECT_EQ(notified[Property::readTask], 2);
    EXPECT_EQ(notified[Property::dayIndex], 0);
}

TEST_F(MenuModelTest, OpenedWithinTheHourReadsOnlyTheLiveStatus) {
    startWithReport(7);
    now = start + 600;
    assertions = oneHolder("backupd");
    model->opened();
    EXPECT_FALSE(model->readTask());
    EXPECT_EQ(pending.started(), 1);
    EXPECT_EQ(notified[Property::refresh], 1);
    EXPECT_EQ(notified[Property::live], 1);
    EXPECT_EQ(model->live().verdict(), LiveVerdict::keptAwake);
    EXPECT_EQ(model->lines().icon, "cup.and.heat.waves");

    now = start + 3600;
    model->opened();
    EXPECT_TRUE(model->readTask());
    finishRead(reportWithDays(7));
    EXPECT_EQ(pending.started(), 2);
}

TEST_F(MenuModelTest, NoSecondReadWhileOneRuns) {
    model->start();
    const auto task = model->readTask();
    notified.clear();
    assertions = oneHolder("cloudd");
    model->refreshNow();
    model->didWake();
    EXPECT_EQ(model->readTask(), task);
    EXPECT_EQ(notified[Property::readTask], 0);
    EXPECT_EQ(notified[Property::refresh], 2);
    EXPECT_EQ(notified[Property::live], 1);
    EXPECT_EQ(model->live().holders->front().name, "iCloud sync");
    EXPECT_TRUE(queue->empty());
    // The read never ends: the model stays reading and later triggers read the live status only.
    ASSERT_TRUE(pending.waitUntilStarted(1));
    now = start + 86400;
    model->opened();
    EXPECT_EQ(model->report().kind(), ReportState::Case::reading);
    EXPECT_EQ(pending.started(), 1);
}

TEST_F(MenuModelTest, AReadDoesNotKeepAReleasedModelAndItsEndTouchesNothing) {
    model->start();
    ASSERT_TRUE(pending.waitUntilStarted(1));
    const std::weak_ptr<MenuModel> released = model;
    notified.clear();
    // The application quits while the helper runs.
    model.reset();
    EXPECT_TRUE(released.expired());

    pending.finish(reportWithDays(2));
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
        finishRead(reportWithDays(c.days));
        EXPECT_EQ(model->dayIndex(), c.index) << c.days;
        EXPECT_EQ(notified[Property::dayIndex], c.index == 5 ? 0 : 1) << c.days;
    }
}

TEST_F(MenuModelTest, AFailedReadKeepsTheReportAndTheDay) {
    model->start();
    finishRead(std::nullopt);
    EXPECT_EQ(model->report().kind(), ReportState::Case::failed);
    EXPECT_EQ(model->report().shown(), nullptr);
    EXPECT_EQ(model->dayIndex(), 0);
    EXPECT_EQ(model->lines().status, "Could not read the power log");

    model->refreshNow();
    finishRead(reportWithDays(4));
    model->showPreviousDay();
    model->showPreviousDay();
    notified.clear();
    model->refreshNow();
    finishRead(std::nullopt);
    ASSERT_NE(model->report().shown(), nullptr);
    EXPECT_EQ(model->report().shown()->days.size(), 4u);
    EXPECT_EQ(model->dayIndex(), 2);
    EXPECT_EQ(notified[Property::dayIndex], 0);
    EXPECT_EQ(model->dashboard().pickerLabel.substr(0, 12), "24 hours to ");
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
    EXPECT_EQ(notified[Property::live], 1);  // from unread to an empty table
    notified.clear();
    const int reads = liveReads;
    model->tick();
    EXPECT_EQ(liveReads, reads + 1);
    EXPECT_TRUE(notified.empty());
    EXPECT_FALSE(model->readTask());

    assertions.reset();
    model->tick();
    EXPECT_EQ(notified[Property::live], 1);
    EXPECT_EQ(model->live().verdict(), LiveVerdict::unknown);
    EXPECT_EQ(model->lines().icon, "moon.zzz");
}
