#include "DormiscopeCore/model/MenuModel.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "DormiscopeCore/lines/ReadAge.h"
#include "DormiscopeCore/report/HelperProtocol.h"

namespace DormiscopeCore {

namespace {

/// Why a read failed, when the helper passed on its power-log command's reason.
std::string failureReason(const ReportRefresh::Outcome& outcome) {
    const auto* failure = std::get_if<std::exception_ptr>(&outcome);
    if (!failure || !*failure) return {};
    try {
        std::rethrow_exception(*failure);
    } catch (const LogReport::HelperFailed& failed) {
        return failed.reason;
    } catch (...) {
        return {};
    }
}

/// The reads of every model of this process that have not ended. Never destroyed, since a read may
/// end while the program does.
struct ReadsInFlight {
    std::mutex mutex;
    std::condition_variable noneLeft;
    int count = 0;
};

ReadsInFlight& readsInFlight() {
    static auto* const shared = new ReadsInFlight;
    return *shared;
}

/// Runs `read` on a thread of its own, counted among the reads in flight until what it holds is
/// released.
void startRead(std::function<void()> read) {
    ReadsInFlight& shared = readsInFlight();
    {
        const std::lock_guard lock(shared.mutex);
        ++shared.count;
    }
    const auto done = [&shared] {
        {
            const std::lock_guard lock(shared.mutex);
            --shared.count;
        }
        shared.noneLeft.notify_all();
    };
    try {
        std::thread([read = std::move(read), done]() mutable {
            read();
            // What the read holds (copies of the system reads and the executor) goes while it is
            // still counted.
            read = nullptr;
            done();
        }).detach();
    } catch (...) {
        done();
        throw;
    }
}

}  // namespace

std::shared_ptr<MenuModel> MenuModel::create(SystemReads reads, Calendar calendar,
                                             icu::Locale locale, MainExecutor mainThread) {
    return std::shared_ptr<MenuModel>(new MenuModel(std::move(reads), std::move(calendar),
                                                    std::move(locale), std::move(mainThread)));
}

MenuModel::MenuModel(SystemReads reads, Calendar calendar, icu::Locale locale,
                     MainExecutor mainThread)
    : reads_(std::move(reads)),
      calendar_(std::move(calendar)),
      locale_(std::move(locale)),
      mainThread_(std::move(mainThread)),
      live_(std::make_shared<const LiveStatus>(LiveStatus::unread())) {
    lines_.newBlock.emplace(*live_, locale_);
    dashboard_.newBlock = lines_.newBlock;
}

void MenuModel::start() {
    if (started_) return;
    started_ = true;
    notify(Property::started);
    refresh(ReportRefresh::Trigger::launch);
}

void MenuModel::tick() {
    readLiveStatus();
}
void MenuModel::opened() {
    refresh(ReportRefresh::Trigger::opened);
}
void MenuModel::didWake() {
    refresh(ReportRefresh::Trigger::wake);
}
void MenuModel::refreshNow() {
    refresh(ReportRefresh::Trigger::manual);
}

void MenuModel::showPreviousDay() {
    const LogReport* shown = report().shown();
    const auto days = shown ? static_cast<std::int64_t>(shown->days.size()) : 0;
    if (dayIndex_ + 1 < days) setDayIndex(dayIndex_ + 1);
}

void MenuModel::showNextDay() {
    if (dayIndex_ >= 1) setDayIndex(dayIndex_ - 1);
}

template <typename Lines>
RightNow MenuModel::nextBlock(Built<Lines>& built) const {
    if (!built.newBlock) return std::move(built.lines->rightNow);
    // The rows of the block replaced are released off the main thread.
    if (built.lines) retired_.blocks.push_back(std::move(built.lines->rightNow));
    RightNow block = std::move(*built.newBlock);
    built.newBlock.reset();
    return block;
}

MenuLines MenuModel::lines() const {
    return currentLines();
}

DashboardLines MenuModel::dashboard() const {
    return currentDashboard();
}

template <typename Lines, typename Make>
const Lines& MenuModel::current(Built<Lines>& built, const Make& make) const {
    const Instant now = reads_.now();
    if (built.lines && built.current) {
        // Only the read age follows the clock.
        if (auto status = ReadAge::text(refresh_.state(), now, locale_);
            status != built.lines->status) {
            built.lines->status = std::move(status);
        }
        return *built.lines;
    }
    built.lines.emplace(make(nextBlock(built), now));
    built.current = true;
    return *built.lines;
}

const MenuLines& MenuModel::currentLines() const {
    return current(lines_, [this](RightNow block, Instant now) {
        return MenuLines(*live_, std::move(block), refresh_.state(), now, calendar_, locale_,
                         failureReason_);
    });
}

const DashboardLines& MenuModel::currentDashboard() const {
    return current(dashboard_, [this](RightNow block, Instant now) {
        return DashboardLines(*live_, std::move(block), refresh_.state(), dayIndex_, now, calendar_,
                              locale_, failureReason_);
    });
}

MenuModel::ObserverId MenuModel::observe(Property property, std::function<void()> observer) {
    const ObserverId id = nextObserver_++;
    observers_.emplace(id, std::make_pair(property, std::move(observer)));
    return id;
}

void MenuModel::removeObserver(ObserverId id) {
    observers_.erase(id);
}

void MenuModel::readLiveStatus() {
    // One read at a time, so that no older status can arrive after a newer one. A trigger that
    // finds one running asks for one more after it: the running read may have begun before what
    // the trigger wants to see (a holder that has just begun, a menu that has just opened).
    if (liveReading_) {
        liveReadAgain_ = true;
        return;
    }
    liveReading_ = true;
    // Like the log read's worker, it holds copies of what it calls, never the model, which may be
    // gone when the read ends.
    startRead([model = weak_from_this(), assertionsByProcess = reads_.assertionsByProcess,
               powerPreferences = reads_.powerPreferences, powerSource = reads_.powerSource,
               mainThread = mainThread_, locale = locale_, held = live_,
               retired = std::exchange(retired_, {})]() mutable {
        retired = {};
        LiveRead read;
        {
            // In this order: assertions, preferences, power source.
            auto assertions = assertionsByProcess();
            auto preferences = powerPreferences();
            auto source = powerSource();
            read.live = std::make_shared<const LiveStatus>(assertions, preferences, source);
            // Released before the outcome is handed over: the main thread then finds nothing of
            // this thread's being released while it takes the outcome in.
        }
        // Any local user may hold thousands of locks: comparing the status and writing the texts
        // of its holders cost in proportion to them, so they are done here rather than on the
        // main thread. No other read changes the status held while this one runs.
        if (*read.live == *held) {
            read.live.reset();
        } else {
            read.menuBlock.emplace(*read.live, locale);
            read.dashboardBlock = read.menuBlock;
        }
        mainThread([model, read = std::move(read)]() mutable {
            if (const auto self = model.lock()) self->finishLiveRead(std::move(read));
        });
    });
}

void MenuModel::finishLiveRead(LiveRead read) {
    liveReading_ = false;
    const bool changed = read.live != nullptr;
    if (changed) {
        retired_.live = std::exchange(live_, std::move(read.live));
        for (auto* built : {&lines_.newBlock, &dashboard_.newBlock}) {
            // A block that no texts took is replaced by the newer one.
            if (*built) retired_.blocks.push_back(std::move(**built));
        }
        lines_.newBlock = std::move(read.menuBlock);
        dashboard_.newBlock = std::move(read.dashboardBlock);
    }
    // The next read compares with the status just taken in.
    if (std::exchange(liveReadAgain_, false)) readLiveStatus();
    if (changed) notify(Property::live);
}

void MenuModel::refresh(ReportRefresh::Trigger trigger) {
    readLiveStatus();
    const Instant now = reads_.now();
    const bool read = refresh_.shouldRead(trigger, now);
    // A read that starts ends the failure it was told with.
    if (read) failureReason_.clear();
    // Asked in place: observers hear of every request, also one that changes nothing.
    notify(Property::refresh);
    if (read) loadReport();
}

void MenuModel::loadReport() {
    setReadTask(nextReadTask_++);
    // The worker holds copies of the read and the executor, never the model itself: the model may
    // be gone (the application quit) before the read ends. Only the main thread looks the model
    // up, so it is never released on the worker either.
    startRead([model = weak_from_this(), readLog = reads_.readLog, mainThread = mainThread_] {
        ReportRefresh::Outcome outcome;
        try {
            outcome = readLog();
        } catch (...) {
            outcome = std::current_exception();
        }
        mainThread([model, outcome = std::move(outcome)]() mutable {
            if (const auto self = model.lock()) self->finishRead(std::move(outcome));
        });
    });
}

void MenuModel::finishRead(ReportRefresh::Outcome outcome) {
    failureReason_ = failureReason(outcome);
    refresh_.finished(std::move(outcome));
    notify(Property::refresh);
    if (const LogReport* shown = report().shown()) {
        const auto last =
            std::max<std::int64_t>(static_cast<std::int64_t>(shown->days.size()) - 1, 0);
        setDayIndex(std::min(dayIndex_, last));
    }
    setReadTask(std::nullopt);
}

void MenuModel::setDayIndex(std::int64_t index) {
    if (index == dayIndex_) return;
    dayIndex_ = index;
    notify(Property::dayIndex);
}

void MenuModel::setReadTask(std::optional<std::uint64_t> task) {
    if (task == readTask_) return;
    readTask_ = task;
    notify(Property::readTask);
}

void MenuModel::notify(Property property) {
    // Whatever changed, the texts are built anew when next asked for, before any observer asks.
    lines_.current = false;
    dashboard_.current = false;
    // Observers may add or remove observers while they are told.
    std::vector<std::function<void()>> toTell;
    for (const auto& [id, entry] : observers_) {
        if (entry.first == property) toTell.push_back(entry.second);
    }
    for (const auto& observer : toTell) observer();
}

bool MenuModel::waitForReads(std::chrono::milliseconds timeout) {
    ReadsInFlight& shared = readsInFlight();
    std::unique_lock lock(shared.mutex);
    return shared.noneLeft.wait_for(lock, timeout, [&shared] { return shared.count == 0; });
}

int MenuModel::waitForReadsAtExit(int status, std::chrono::milliseconds timeout) {
    if (waitForReads(timeout)) return status;
    std::fflush(nullptr);
    std::quick_exit(status);
}

}  // namespace DormiscopeCore
