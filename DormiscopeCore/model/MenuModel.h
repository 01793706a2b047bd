#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unicode/locid.h>

#include "DormiscopeCore/lines/DashboardLines.h"
#include "DormiscopeCore/lines/MenuLines.h"
#include "DormiscopeCore/live/LiveStatus.h"
#include "DormiscopeCore/model/SystemReads.h"
#include "DormiscopeCore/report/ReportRefresh.h"
#include "DormiscopeCore/text/Calendar.h"

namespace DormiscopeCore {

/// Runs a closure later on the main thread. Called from worker threads too, also after the model
/// is gone: an executor whose main thread has stopped drops the closure.
using MainExecutor = std::function<void(std::function<void()>)>;

/// The application's one stateful object: the live status, the report with its refresh policy,
/// the selected dashboard day and the running log read, turned into the menu's and the
/// dashboard's texts on every read.
///
/// It belongs to the main thread: call everything there, and release it there. The main thread
/// never waits on the system: the live status and the log are read on worker threads, and their
/// outcomes come back through the main executor. At most one live read and one log read run at
/// a time; a trigger that finds a live read still running starts one more when it ends, and the
/// status shown stays until then. Nothing cancels a read; a model released while one runs is not
/// kept alive by it, and the read's outcome is then dropped. A read holds copies of the system
/// reads it calls, which may use static objects of the program (the system's own do): a program
/// that ends while reads run waits for them (`waitForReadsAtExit`).
class MenuModel : public std::enable_shared_from_this<MenuModel> {
public:
    /// The stored properties that observers can follow.
    enum class Property { live, dayIndex, refresh, started, readTask };
    using ObserverId = std::uint64_t;

    static std::shared_ptr<MenuModel> create(SystemReads reads, Calendar calendar,
                                             icu::Locale locale, MainExecutor mainThread);

    /// The launch refresh, once.
    void start();
    /// Reads the live status again, not the log. Returns at once; `live` changes when the read
    /// ends.
    void tick();
    /// The menu or the dashboard was shown.
    void opened();
    /// The Mac woke.
    void didWake();
    /// The user asked for a refresh.
    void refreshNow();
    /// Selects the next older day, when there is one.
    void showPreviousDay();
    /// Selects the next newer day, when there is one.
    void showNextDay();

    const LiveStatus& live() const { return *live_; }
    /// The right-now block of `live()` in the model's locale, made once per live status on the
    /// worker that read it: that of `currentLines()`.
    const RightNow& rightNow() const { return currentLines().rightNow; }
    /// The selected dashboard day: 0 is the last 24 hours. Never negative; it may point beyond
    /// the report until the next read ends (the dashboard shows the oldest day then).
    std::int64_t dayIndex() const { return dayIndex_; }
    const ReportState& report() const { return refresh_.state(); }
    /// A number for the running log read, absent while none runs.
    std::optional<std::uint64_t> readTask() const { return readTask_; }
    bool started() const { return started_; }

    /// The menu's texts, as the current state gives them at each call.
    MenuLines lines() const;
    /// The dashboard's texts for the selected day, as the current state gives them at each call.
    DashboardLines dashboard() const;
    /// The same texts as `lines()` and `dashboard()`, without copying them: built once per change
    /// of the state, their status line renewed for the clock at each call. A reference is good
    /// until the model changes or the same function is called again.
    const MenuLines& currentLines() const;
    const DashboardLines& currentDashboard() const;

    /// Calls `observer` whenever `property` changes: `live`, `dayIndex`, `started` and
    /// `readTask` only when their value differs, `refresh` on every refresh request and every
    /// finished read.
    ObserverId observe(Property property, std::function<void()> observer);
    void removeObserver(ObserverId id);

    /// Waits until no read that a model of this process started runs any more, its copies of the
    /// system reads released, at most `timeout`. Returns whether none runs. Any thread.
    static bool waitForReads(std::chrono::milliseconds timeout);
    /// For a program that ends, before it returns from `main`: waits for the reads as
    /// `waitForReads` does, and returns `status`. When a read still runs then, it ends the program
    /// at once with `status` instead (`std::quick_exit`, after flushing the C streams), so that the
    /// static objects the read may use are never destroyed under it.
    static int waitForReadsAtExit(int status, std::chrono::milliseconds timeout);

private:
    MenuModel(SystemReads reads, Calendar calendar, icu::Locale locale, MainExecutor mainThread);

    /// What a live read hands back: nothing when the status is the one held, else the status
    /// and its right-now block, one for the menu's texts and one for the dashboard's.
    struct LiveRead {
        std::shared_ptr<const LiveStatus> live;
        std::optional<RightNow> menuBlock;
        std::optional<RightNow> dashboardBlock;
    };
    /// What the main thread has let go of and the next live read's worker releases: with
    /// thousands of holders, releasing them takes longer than a frame.
    struct Retired {
        std::shared_ptr<const LiveStatus> live;
        std::vector<RightNow> blocks;
    };

    void readLiveStatus();
    void finishLiveRead(LiveRead read);
    void refresh(ReportRefresh::Trigger trigger);
    void loadReport();
    void finishRead(ReportRefresh::Outcome outcome);
    void setDayIndex(std::int64_t index);
    void setReadTask(std::optional<std::uint64_t> task);
    void notify(Property property);

    SystemReads reads_;
    Calendar calendar_;
    icu::Locale locale_;
    MainExecutor mainThread_;

    // Shared with the live read's worker, which compares its status with the one held: it is
    // never changed, only replaced.
    std::shared_ptr<const LiveStatus> live_;
    mutable Retired retired_;

    /// The texts built last, whether nothing has changed since, and the right-now block of a
    /// newer live status, when there is one, for the next texts built.
    template <typename Lines>
    struct Built {
        std::optional<Lines> lines;
        bool current = false;
        std::optional<RightNow> newBlock;
    };
    /// The right-now block for the next texts of `built`: the newer block when there is one,
    /// else that of the texts built before.
    template <typename Lines>
    RightNow nextBlock(Built<Lines>& built) const;
    /// The texts of `built`, made with `make(block, now)` when something has changed since they
    /// were built, else with their status line renewed for the clock.
    template <typename Lines, typename Make>
    const Lines& current(Built<Lines>& built, const Make& make) const;
    mutable Built<MenuLines> lines_;
    mutable Built<DashboardLines> dashboard_;
    bool liveReading_ = false;
    bool liveReadAgain_ = false;
    std::int64_t dayIndex_ = 0;
    ReportRefresh refresh_;
    /// Why the last read failed, in the power-log command's own words; empty while the report
    /// state is not failed, or when the failure gave none.
    std::string failureReason_;
    bool started_ = false;
    std::optional<std::uint64_t> readTask_;
    std::uint64_t nextReadTask_ = 1;

    std::map<ObserverId, std::pair<Property, std::function<void()>>> observers_;
    ObserverId nextObserver_ = 1;
};

}  // namespace DormiscopeCore
