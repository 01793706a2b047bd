#include <atomic>
#include <condition_variable>
#include <mutex>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "DashboardFixture.h"
#include "Dormiscope/app/DormiscopeApp.h"
#include "Dormiscope/dashboard/DashboardView.h"
#include "Dormiscope/dashboard/DayStepper.h"
#include "Dormiscope/dashboard/RightNowSection.h"
#include "Dormiscope/dashboard/SideColumn.h"
#include "Dormiscope/menu/DayBlock.h"
#include "Dormiscope/menu/RightNowBlock.h"
#include "Dormiscope/views/Icons.h"
#include "Dormiscope/views/TextLabel.h"
#include "FakeWorkspace.h"

using namespace Dormiscope;
using DormiscopeCore::MenuModel;

namespace {

/// A tray that records the icons it is handed and is clicked by the test.
class FakeTray : public Tray {
public:
    explicit FakeTray(bool available) : available(available) {}
    bool isAvailable() const override { return available; }
    void setIcon(const QIcon& shown) override {
        icon = shown;
        ++icons;
    }
    std::optional<QRect> iconGeometry() const override { return iconAt; }

    /// The symbol whose tray icon is shown, empty for any other icon.
    QString symbol() const {
        const auto image = [](const QIcon& drawn) { return drawn.pixmap(22).toImage(); };
        for (const char* name : {"moon.zzz", "cup.and.heat.waves"}) {
            if (image(icon) == image(Icons::trayIcon(QString::fromLatin1(name))))
                return QString::fromLatin1(name);
        }
        return {};
    }

    QIcon icon;
    /// How many icons it was handed.
    int icons = 0;
    /// Whether the desktop shows a tray.
    bool available;
    /// Where the icon is: in a tray at the top of the screen unless the test moves it.
    QRect iconAt{600, 0, 24, 24};
};

class FakeLoginItem : public LoginItem {
public:
    LoginItemStatus status() const override { return LoginItemStatus::requiresApproval; }
    void setEnabled(bool enabled) override {
        ++changes;
        if (enabled) throw std::runtime_error("Permission denied");
        ++unregistered;
    }
    void openSettings() override { ++settingsOpened; }

    /// How many changes were asked for, refused or not.
    int changes = 0;
    int unregistered = 0;
    int settingsOpened = 0;
};

class FakeUpdater : public Updater {
public:
    void start() override { ++started; }
    void checkForUpdates() override { ++checks; }

    int started = 0;
    int checks = 0;
};

/// The system as the application sees it: live assertions the test sets, and log reads that wait
/// until the test lets them end. The reads hold it: their worker threads may end after the test.
struct FakeSystem : std::enable_shared_from_this<FakeSystem> {
    std::mutex mutex;
    std::condition_variable changed;
    DormiscopeCore::AssertionsByProcess assertions;
    int liveReads = 0;
    int logReads = 0;
    int releasedReads = 0;
    /// Held by every copy of the log read: the worker thread of a read lets go of it last.
    std::shared_ptr<int> readToken = std::make_shared<int>();
    /// Whether a window was on screen when the launch refresh asked for the time, on the main
    /// thread.
    std::optional<bool> windowAtLaunch;
    /// How far the model's clock runs ahead of the real one, in seconds.
    std::atomic<double> clockAhead = 0;
    /// What the log read numbered `read` (from 1) gives; when absent, three empty windows read
    /// now. Called on the read's worker thread.
    std::function<DormiscopeCore::LogReport(int read)> report;

    DormiscopeCore::SystemReads reads() {
        return {
            .assertionsByProcess =
                [self = shared_from_this()] {
                    const std::lock_guard lock(self->mutex);
                    ++self->liveReads;
                    return std::optional(self->assertions);
                },
            .powerPreferences = [] { return std::optional<DormiscopeCore::PropertyDictionary>(); },
            .powerSource = [] { return std::optional<std::string>("AC Power"); },
            .readLog =
                [self = shared_from_this(), token = readToken] {
                    std::unique_lock lock(self->mutex);
                    const int read = ++self->logReads;
                    self->changed.wait(lock, [&] { return self->releasedReads >= read; });
                    if (self->report) return self->report(read);
                    DormiscopeCore::LogReport report{DormiscopeCore::Instant::now(), {}};
                    report.days.resize(3);
                    return report;
                },
            .now =
                [self = shared_from_this()] {
                    if (!self->windowAtLaunch) {
                        bool visible = false;
                        for (const QWidget* window : QApplication::topLevelWidgets())
                            visible = visible || window->isVisible();
                        self->windowAtLaunch = visible;
                    }
                    return DormiscopeCore::Instant::now() + self->clockAhead;
                },
        };
    }
    /// Lets every read begun so far end.
    void releaseReads() {
        const std::lock_guard lock(mutex);
        releasedReads = logReads;
        changed.notify_all();
    }
    int live() {
        const std::lock_guard lock(mutex);
        return liveReads;
    }
    int logs() {
        const std::lock_guard lock(mutex);
        return logReads;
    }
    /// One process keeps the computer awake; none when `process` is absent.
    void keepAwake(std::optional<std::string> process) {
        const std::lock_guard lock(mutex);
        assertions.clear();
        if (!process) return;
        assertions = {{42,
                       {{{"AssertType", "PreventSystemSleep"},
                         {"AssertLevel", std::int64_t{1}},
                         {"Process Name", *process}}}}};
    }
};

/// What changes while a window is open, as the user brings it about or sees it come.
enum class Change { dayBack, dayForward, finishedRead, liveChange };

QString text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

/// The texts of the labels in `widget` that show with it.
QStringList shownTexts(const QWidget* widget) {
    QStringList texts;
    for (const QLabel* label : widget->findChildren<QLabel*>()) {
        if (label->isVisibleTo(widget) && !label->text().isEmpty()) texts << label->text();
    }
    return texts;
}

/// Adds to `differences` each text of `now` that `block` does not show: the name of every live
/// holder, or the title when there is none.
void compareLive(const QWidget* block, const DormiscopeCore::RightNow& now,
                 QStringList& differences) {
    QStringList wanted;
    for (const auto& row : now.rows) wanted << text(row.name);
    if (wanted.isEmpty()) wanted << text(now.title);
    const QStringList shown = shownTexts(block);
    for (const QString& one : wanted) {
        if (!shown.contains(one))
            differences << QStringLiteral("right now: no \"%1\" in %2").arg(one, shown.join(" | "));
    }
}

void compare(const char* what, const QString& shown, const QString& wanted,
             QStringList& differences) {
    if (shown != wanted)
        differences << QStringLiteral("%1: \"%2\", not \"%3\"").arg(what, shown, wanted);
}

QString enabled(bool on) {
    return on ? QStringLiteral("enabled") : QStringLiteral("disabled");
}

/// Where the dashboard window does not show `lines`: its stepper, status and live block; empty
/// when it shows them.
QString dashboardDifferences(const DashboardWindow& window,
                             const DormiscopeCore::DashboardLines& lines) {
    QStringList differences;
    const DayStepper& stepper = *window.stepper();
    compare("day", stepper.label()->text(), text(lines.pickerLabel), differences);
    compare("back", enabled(stepper.backButton()->isEnabled()), enabled(lines.canGoBack),
            differences);
    compare("forward", enabled(stepper.forwardButton()->isEnabled()), enabled(lines.canGoForward),
            differences);
    compare("status", window.statusLabel()->text(), text(lines.status), differences);
    compareLive(window.view()->sideColumn()->rightNow(), lines.rightNow, differences);
    return differences.join(QLatin1Char('\n'));
}

/// Where the menu does not show `lines`: its status and live block; empty when it shows them.
QString menuDifferences(const MenuContent& menu, const DormiscopeCore::MenuLines& lines) {
    QStringList differences;
    compare("status", menu.dayBlock()->statusLabel()->text(), text(lines.status), differences);
    compareLive(menu.rightNowBlock(), lines.rightNow, differences);
    return differences.join(QLatin1Char('\n'));
}

/// Takes the application's request to quit and keeps it from ending the event loop, noting it.
class QuitWatcher : public QObject {
public:
    bool asked = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != qApp || event->type() != QEvent::Quit) return false;
        asked = true;
        return true;
    }
};

/// Whether `act`, run inside the event loop (where alone a request to quit counts), asks the
/// application to quit.
bool asksToQuit(const std::function<void()>& act) {
    QuitWatcher watcher;
    qApp->installEventFilter(&watcher);
    QTimer::singleShot(0, qApp, [&] {
        act();
        QCoreApplication::exit();
    });
    QApplication::exec();
    qApp->removeEventFilter(&watcher);
    return watcher.asked;
}

}  // namespace

Q_DECLARE_METATYPE(Change)

class AppEntryTests : public QObject {
    Q_OBJECT

private:
    /// Launches the application on `system` with fakes of every desktop service.
    void launch(std::chrono::milliseconds tick = std::chrono::hours(1), bool trayAvailable = true) {
        auto tray = std::make_unique<FakeTray>(trayAvailable);
        tray_ = tray.get();
        auto wake = std::make_unique<WakeObserver>();
        wake_ = wake.get();
        auto loginItem = std::make_unique<FakeLoginItem>();
        loginItem_ = loginItem.get();
        auto updater = std::make_unique<FakeUpdater>();
        updater_ = updater.get();
        app_ = std::make_unique<DormiscopeApp>(AppServices{
            .reads = system_->reads(),
            .calendar = DormiscopeCore::Calendar::gregorian("Europe/Berlin"),
            .locale = icu::Locale("en_US"),
            .tickInterval = tick,
            .platform =
                {
                    .workspace = std::make_unique<DormiscopeTest::FakeWorkspace>(),
                    .tray = std::move(tray),
                    .wakeObserver = std::move(wake),
                    .loginItem = std::move(loginItem),
                    .updater = std::move(updater),
                },
        });
        auto& model = app_->bridge().model();
        refreshes_ = 0;
        model.observe(MenuModel::Property::refresh, [this] { ++refreshes_; });
        readsStarted_ = model.readTask() ? 1 : 0;
        model.observe(MenuModel::Property::readTask, [this] {
            if (app_->bridge().model().readTask()) ++readsStarted_;
        });
    }

    /// Launches the application and lets its launch reads end, of the log and of the live
    /// status; counts refreshes from then on.
    void launchAndLoad(std::chrono::milliseconds tick = std::chrono::hours(1)) {
        launch(tick);
        finishReads();
        QTRY_VERIFY(app_->bridge().model().live() != DormiscopeCore::LiveStatus::unread());
        refreshes_ = 0;
    }

    /// Lets the reads the model started end and waits until the model has taken them in.
    void finishReads() {
        QTRY_COMPARE(system_->logs(), readsStarted_);
        system_->releaseReads();
        QTRY_VERIFY(!app_->bridge().model().readTask());
    }

    /// Where the menu window stands as a popup beside the tray's icon.
    QPoint besideTheIcon() {
        const MenuWindow& window = app_->menuWindow();
        return MenuWindow::placement(window.size(), *tray_->iconGeometry(),
                                     window.screen()->availableGeometry());
    }

    /// Closes the menu window inside the event loop, where alone Qt ends an application whose
    /// last window closed; answers whether that asked the application to end.
    bool closingTheMenuWindowEndsTheApplication() {
        QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);
        bool ends = false;
        QTimer::singleShot(0, qApp, [&] {
            app_->menuWindow().close();
            ends = lastClosed.count() == 1 && QGuiApplication::quitOnLastWindowClosed();
            QCoreApplication::exit();
        });
        QApplication::exec();
        return ends;
    }

    std::shared_ptr<FakeSystem> system_;
    std::unique_ptr<DormiscopeApp> app_;
    FakeTray* tray_ = nullptr;
    WakeObserver* wake_ = nullptr;
    FakeLoginItem* loginItem_ = nullptr;
    FakeUpdater* updater_ = nullptr;
    int refreshes_ = 0;
    int readsStarted_ = 0;

private slots:
    void init() { system_ = std::make_shared<FakeSystem>(); }

    void cleanup() {
        if (app_) finishReads();
        app_.reset();
        // The application without a tray ends when its window closes; the next test has a tray.
        QGuiApplication::setQuitOnLastWindowClosed(false);
    }

    void launchReadsBeforeAnyWindowShows() {
        launch();
        QCOMPARE(updater_->started, 1);
        QCOMPARE(system_->windowAtLaunch, std::optional(false));
        QVERIFY(app_->bridge().model().readTask());
        QTRY_COMPARE(system_->logs(), 1);
        QCOMPARE(tray_->symbol(), QStringLiteral("moon.zzz"));
        QVERIFY(!app_->menuWindow().isVisible());
        finishReads();
    }

    void ticksReadTheLiveStatusAndNeverTheLog() {
        launchAndLoad(std::chrono::milliseconds(10));
        const int before = system_->live();
        QTRY_VERIFY(system_->live() >= before + 3);
        QCOMPARE(system_->logs(), 1);
        QCOMPARE(refreshes_, 0);
    }

    void trayIconFollowsTheLiveStatusWithoutTheMenu() {
        launchAndLoad(std::chrono::milliseconds(10));
        system_->keepAwake("backupd");
        QTRY_COMPARE(tray_->symbol(), QStringLiteral("cup.and.heat.waves"));
        system_->keepAwake(std::nullopt);
        QTRY_COMPARE(tray_->symbol(), QStringLiteral("moon.zzz"));
        QVERIFY(!app_->menuWindow().isVisible());
        QCOMPARE(system_->logs(), 1);
    }

    void changesOfOneTurnRebuildOnce() {
        launchAndLoad();
        QSignalSpy changed(&app_->bridge(), &ModelBridge::changed);
        auto& model = app_->bridge().model();
        system_->keepAwake("cloudd");
        model.tick();
        // The live status comes back from its worker thread on a later turn.
        QTRY_COMPARE(tray_->symbol(), QStringLiteral("cup.and.heat.waves"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(tray_->icons, 2);
        model.opened();
        model.refreshNow();
        model.didWake();
        QCOMPARE(changed.count(), 1);
        QTRY_COMPARE(changed.count(), 2);
        finishReads();
        QCOMPARE(changed.count(), 3);
        // The symbol stayed: the tray keeps the icon it has.
        QCOMPARE(tray_->icons, 2);
    }

    void theMenuWindowTellsOfEachShowingOnce() {
        launchAndLoad();
        system_->keepAwake("cloudd");
        emit tray_->activated();
        QVERIFY(app_->menuWindow().isVisible());
        QVERIFY(app_->menuWindow().isPopup());
        QCOMPARE(app_->menuWindow().pos(), besideTheIcon());
        QCOMPARE(refreshes_, 1);
        // The live status the showing read brings rebuilds the open menu: no new showing.
        QTRY_COMPARE(tray_->symbol(), QStringLiteral("cup.and.heat.waves"));
        QCOMPARE(refreshes_, 1);
        emit tray_->activated();
        QVERIFY(!app_->menuWindow().isVisible());
        emit tray_->menuWindowRequested();
        QVERIFY(app_->menuWindow().isVisible());
        emit tray_->menuWindowRequested();
        QCOMPARE(refreshes_, 2);
        // The click on the icon that closed the popup arrives after the popup closed itself.
        app_->menuWindow().hide();
        emit tray_->activated();
        QVERIFY(!app_->menuWindow().isVisible());
        // Opened within the hour of the launch read: the live status only.
        QCOMPARE(system_->logs(), 1);
    }

    void aClickThatClosesThePopupIsOneClick() {
        launchAndLoad();
        MenuWindow& window = app_->menuWindow();
        emit tray_->activated();
        QVERIFY(window.isVisible());
        // The press on the icon goes to the open popup, which closes on it; the icon never sees
        // it, so a second click at once is the user's own and opens the popup again.
        QTest::mouseClick(&window, Qt::LeftButton, {},
                          window.mapFromGlobal(tray_->iconGeometry()->center()));
        QVERIFY(!window.isVisible());
        emit tray_->activated();
        QVERIFY(window.isVisible());
    }

    void eachWakeRefreshesOnce() {
        launchAndLoad();
        emit wake_->didWake();
        QCOMPARE(refreshes_, 1);
        QTRY_COMPARE(system_->logs(), 2);
        finishReads();
        emit wake_->didWake();
        QTRY_COMPARE(system_->logs(), 3);
        QCOMPARE(refreshes_, 3);  // the two requests and the read that ended
    }

    void withoutATrayTheMenuIsAnOrdinaryWindow() {
        launch(std::chrono::hours(1), false);
        QVERIFY(app_->menuWindow().isVisible());
        QVERIFY(!app_->menuWindow().isPopup());
        // The only way in: closing it ends the application.
        QVERIFY(closingTheMenuWindowEndsTheApplication());
    }

    void theMenuWindowFollowsTheTrayOnTheTick() {
        launch(std::chrono::milliseconds(10), false);
        finishReads();
        // The tray comes while the window is open: the window stays, but no longer ends the
        // application when it closes.
        tray_->available = true;
        QTRY_VERIFY(!QGuiApplication::quitOnLastWindowClosed());
        QVERIFY(app_->menuWindow().isVisible());
        QVERIFY(!closingTheMenuWindowEndsTheApplication());
        emit tray_->activated();
        QVERIFY(app_->menuWindow().isVisible());
        QVERIFY(app_->menuWindow().isPopup());
        QCOMPARE(app_->menuWindow().pos(), besideTheIcon());
        // The tray goes: the window is the way in again.
        tray_->available = false;
        QTRY_VERIFY(!app_->menuWindow().isPopup());
        QVERIFY(app_->menuWindow().isVisible());
        QVERIFY(closingTheMenuWindowEndsTheApplication());
    }

    void withoutATrayTheMenuFollowsTheClock() {
        launch(std::chrono::milliseconds(10), false);
        finishReads();
        const auto& model = app_->bridge().model();
        QTRY_VERIFY(app_->menuContent().lines() == model.lines());
        const std::string justRead = model.lines().status;
        // Nothing but the clock changes: no live status, no read.
        system_->clockAhead = 2 * 3600;
        QTRY_VERIFY(app_->menuContent().lines().status != justRead);
        QVERIFY(app_->menuContent().lines() == model.lines());
    }

    void aTrayThatComesAndGoesLeavesTheWindowOpen() {
        launch(std::chrono::milliseconds(10), false);
        finishReads();
        tray_->available = true;
        QTRY_VERIFY(!QGuiApplication::quitOnLastWindowClosed());
        tray_->available = false;
        QTRY_VERIFY(QGuiApplication::quitOnLastWindowClosed());
        QVERIFY(app_->menuWindow().isVisible());
        QVERIFY(!app_->menuWindow().isPopup());
        QVERIFY(closingTheMenuWindowEndsTheApplication());
    }

    void theUsersActsLookForTheTray_data() {
        QTest::addColumn<bool>("click");
        QTest::addRow("closing the window") << false;
        QTest::addRow("a click on the icon") << true;
    }
    void theUsersActsLookForTheTray() {
        QFETCH(bool, click);
        // No tick comes: the tray that came since launch is found by what the user does.
        launch(std::chrono::hours(1), false);
        finishReads();
        tray_->available = true;
        if (!click) {
            QVERIFY(!closingTheMenuWindowEndsTheApplication());
            return;
        }
        // The first click closes the open window, the second opens the popup beside the icon.
        emit tray_->activated();
        QVERIFY(!app_->menuWindow().isVisible());
        emit tray_->activated();
        QVERIFY(app_->menuWindow().isVisible());
        QVERIFY(app_->menuWindow().isPopup());
        QVERIFY(!QGuiApplication::quitOnLastWindowClosed());
    }

    void withATrayClosingTheMenuEndsNothing() {
        launchAndLoad();
        emit tray_->activated();
        QVERIFY(app_->menuWindow().isVisible());
        QVERIFY(!closingTheMenuWindowEndsTheApplication());
    }

    void actionsReachTheModelAndTheServices() {
        launchAndLoad();
        const auto& model = app_->bridge().model();
        const auto dashboard = app_->dashboardActions();
        dashboard.previousDay();
        dashboard.previousDay();
        QCOMPARE(model.dayIndex(), 2);
        dashboard.nextDay();
        QCOMPARE(model.dayIndex(), 1);
        dashboard.refresh();
        QTRY_COMPARE(system_->logs(), 2);
        finishReads();
        dashboard.opened();
        QCOMPARE(refreshes_, 3);  // the manual request, its read's end, the opening
        QCOMPARE(system_->logs(), 2);

        const auto menu = app_->menuActions();
        QCOMPARE(menu.loginItemStatus(), LoginItemStatus::requiresApproval);
        try {
            menu.setOpenAtLogin(true);
            QFAIL("the service's error did not reach the caller");
        } catch (const std::runtime_error& error) {
            QCOMPARE(error.what(), "Permission denied");
        }
        menu.setOpenAtLogin(false);
        menu.openLoginItemsSettings();
        menu.checkForUpdates();
        QCOMPARE(loginItem_->unregistered, 1);
        QCOMPARE(loginItem_->settingsOpened, 1);
        QCOMPARE(updater_->checks, 1);
    }

    void openingTheDashboardClosesTheMenu() {
        launchAndLoad();
        QVERIFY(!app_->dashboardWindow());
        emit tray_->activated();
        QVERIFY(app_->menuWindow().isVisible());
        app_->menuContent().openDashboard();
        QPointer<DashboardWindow> dashboard = app_->dashboardWindow();
        QVERIFY(dashboard && dashboard->isVisible());
        QVERIFY(!app_->menuWindow().isVisible());
        // A second opening brings the same window forward.
        emit tray_->menuWindowRequested();
        app_->menuContent().openDashboard();
        QCOMPARE(app_->dashboardWindow(), dashboard.data());
        QCOMPARE(dashboard->statusLabel()->text(),
                 QString::fromStdString(app_->bridge().model().dashboard().status));
        emit tray_->menuWindowRequested();
        app_->menuContent().checkForUpdates();
        QVERIFY(!app_->menuWindow().isVisible());
        QCOMPARE(updater_->checks, 1);
        // The dashboard goes with the application.
        app_.reset();
        QVERIFY(dashboard.isNull());
    }

    void runsOnTheInertPlatform() {
        app_ = std::make_unique<DormiscopeApp>(AppServices{
            .reads = system_->reads(),
            .calendar = DormiscopeCore::Calendar::gregorian("Europe/Berlin"),
            .locale = icu::Locale("en_US"),
            .platform = makePlatformServices(),
        });
        readsStarted_ = 1;
        // No tray: the menu window is the way in.
        QVERIFY(app_->menuWindow().isVisible());
        QVERIFY(!app_->menuWindow().isPopup());
        finishReads();

        // Every service answers and changes nothing; the refusals reach the switch.
        const auto menu = app_->menuActions();
        QCOMPARE(menu.loginItemStatus(), LoginItemStatus::notRegistered);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, menu.setOpenAtLogin(true));
        menu.setOpenAtLogin(false);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, menu.openLoginItemsSettings());
        menu.checkForUpdates();
        app_->workspace().openSettings(QStringLiteral("x-apple.systempreferences:energy"));
        app_->menuContent().openDashboard();
        QVERIFY(app_->dashboardWindow() && app_->dashboardWindow()->isVisible());
        QCOMPARE(system_->logs(), 1);
    }

    void quittingDuringAReadLeavesItToEndAlone() {
        launch();
        QTRY_COMPARE(system_->logs(), 1);
        const std::weak_ptr<int> worker = system_->readToken;
        system_->readToken.reset();
        app_.reset();
        system_->releaseReads();
        // The worker lets go of its copy of the read after handing on the outcome, which finds
        // no application: nothing is left to run.
        QTRY_VERIFY(worker.expired());
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    void thePopupStaysBesideTheIconAsItGrows() {
        launch();
        // An icon in a tray at the bottom: the popup grows towards it.
        tray_->iconAt = QRect(600, 576, 24, 24);
        emit tray_->activated();
        const QSize reading = app_->menuWindow().size();
        QCOMPARE(app_->menuWindow().pos(), besideTheIcon());
        finishReads();
        QTRY_VERIFY(app_->menuWindow().height() > reading.height());
        QCOMPARE(app_->menuWindow().pos(), besideTheIcon());
    }

    void openWindowsFollowEachChange_data() {
        QTest::addColumn<bool>("dashboard");
        QTest::addColumn<Change>("change");
        QTest::addRow("dashboard, a day back") << true << Change::dayBack;
        QTest::addRow("dashboard, a day forward") << true << Change::dayForward;
        QTest::addRow("dashboard, a finished read") << true << Change::finishedRead;
        QTest::addRow("dashboard, a live change") << true << Change::liveChange;
        QTest::addRow("menu, a finished read") << false << Change::finishedRead;
        QTest::addRow("menu, a live change") << false << Change::liveChange;
    }
    void openWindowsFollowEachChange() {
        QFETCH(bool, dashboard);
        QFETCH(Change, change);
        // A week of days read long ago, then a read that finds a log only just begun.
        system_->report = [](int read) {
            if (read == 1) return DormiscopeTest::dashboardReport();
            const auto now = DormiscopeCore::Instant::now();
            DormiscopeCore::PowerLog log;
            log.stretches.push_back({.state = DormiscopeCore::PowerState::awake,
                                     .start = now - 3600,
                                     .end = now,
                                     .reason = std::nullopt});
            return DormiscopeCore::LogReport::build(std::move(log), now);
        };
        launchAndLoad();
        const auto& model = app_->bridge().model();
        DashboardWindow* window = nullptr;
        // The day before, where a step forward goes, is chosen before the window opens on it.
        if (change == Change::dayForward) app_->dashboardActions().previousDay();
        if (dashboard) {
            emit tray_->activated();
            app_->menuContent().openDashboard();
            window = app_->dashboardWindow();
            QVERIFY(window && window->isVisible());
        } else {
            emit tray_->activated();
            QVERIFY(app_->menuWindow().isVisible());
        }
        const auto differences = [&] {
            return window ? dashboardDifferences(*window, model.dashboard())
                          : menuDifferences(app_->menuContent(), model.lines());
        };
        QTRY_COMPARE(differences(), QString());
        const auto dashboardBefore = model.dashboard();
        const auto menuBefore = model.lines();

        switch (change) {
            case Change::dayBack:
                QTest::mouseClick(window->stepper()->backButton(), Qt::LeftButton);
                break;
            case Change::dayForward:
                QTest::mouseClick(window->stepper()->forwardButton(), Qt::LeftButton);
                break;
            case Change::finishedRead:
                // The dashboard's Refresh, or the wake that reads the log while the menu is open.
                if (window)
                    QTest::mouseClick(window->refreshButton(), Qt::LeftButton);
                else
                    emit wake_->didWake();
                QTRY_COMPARE(system_->logs(), 2);
                finishReads();
                break;
            case Change::liveChange:
                system_->keepAwake("cloudd");
                app_->bridge().model().tick();
                break;
        }
        // The change is one the user can see, and the open window shows it.
        if (window)
            QTRY_VERIFY(!(model.dashboard() == dashboardBefore));
        else
            QTRY_VERIFY(!(model.lines() == menuBefore));
        QTRY_COMPARE(differences(), QString());
        QVERIFY(window ? window->isVisible() : app_->menuWindow().isVisible());
    }

    void noControlHasTheFocusAtStart_data() {
        QTest::addColumn<int>("key");
        QTest::addRow("Space") << int(Qt::Key_Space);
        QTest::addRow("Return") << int(Qt::Key_Return);
    }
    void noControlHasTheFocusAtStart() {
        QFETCH(int, key);
        // Without a tray the menu window shows at start and takes the keyboard.
        launch(std::chrono::hours(1), false);
        finishReads();
        QTRY_COMPARE(QApplication::activeWindow(), &app_->menuWindow());
        QCOMPARE(QApplication::focusWidget(), &app_->menuContent());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QCOMPARE(loginItem_->changes, 0);
        QCOMPARE(loginItem_->settingsOpened, 0);
        QCOMPARE(updater_->checks, 0);
        QVERIFY(!app_->dashboardWindow());
        QVERIFY(app_->menuWindow().isVisible());
    }

    void theDashboardAnswersTheSystemsKeys() {
        launchAndLoad();
        app_->openDashboard();
        QPointer<DashboardWindow> dashboard = app_->dashboardWindow();
        QTRY_COMPARE(QApplication::activeWindow(), dashboard.data());
        QTest::keyClick(dashboard, Qt::Key_W, Qt::ControlModifier);
        QTRY_VERIFY(dashboard.isNull());
        app_->openDashboard();
        dashboard = app_->dashboardWindow();
        QTRY_COMPARE(QApplication::activeWindow(), dashboard.data());
        QVERIFY(asksToQuit([&] { QTest::keyClick(dashboard, Qt::Key_Q, Qt::ControlModifier); }));
        // The key that closes the window quits nothing.
        QVERIFY(!asksToQuit([&] { QTest::keyClick(dashboard, Qt::Key_W, Qt::ControlModifier); }));
    }

    void theDashboardOpensOnTheMenusScreen() {
        launchAndLoad();
        emit tray_->activated();
        app_->menuContent().openDashboard();
        DashboardWindow* dashboard = app_->dashboardWindow();
        QCOMPARE(dashboard->screen(), app_->menuWindow().screen());
        // Within the work area of that screen, smaller than the default size where it is.
        const QRect workArea = dashboard->screen()->availableGeometry();
        const QRect frame = dashboard->frameGeometry();
        QVERIFY(workArea.contains(frame));
        const QSize frameSize = frame.size() - dashboard->size();
        QCOMPARE(dashboard->size(),
                 DashboardWindow::defaultSize.boundedTo(workArea.size() - frameSize));
    }

    void aTallMenuWindowScrollsWithinTheScreen() {
        MenuWindow window;
        auto* content = new QWidget;
        content->setFixedSize(320, 2000);
        window.setContent(content);
        const QRect icon(600, 576, 24, 24);
        window.present(icon);
        const QRect screen = window.screen()->availableGeometry();
        QVERIFY(screen.height() < 2000);
        QCOMPARE(window.height(), screen.height());
        QVERIFY(screen.contains(window.geometry()));
        QCOMPARE(window.pos(), MenuWindow::placement(window.size(), icon, screen));
        // The content keeps its size and scrolls, its scroll bar beside it.
        QCOMPARE(content->size(), QSize(320, 2000));
        QScrollBar* bar = window.scrollArea()->verticalScrollBar();
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->maximum(), 2000 - window.scrollArea()->viewport()->height());
        QCOMPARE(window.scrollArea()->viewport()->width(), 320);
        // Growing no taller, it stays beside the icon.
        content->setFixedSize(320, 2500);
        QTRY_COMPARE(bar->maximum(), 2500 - window.scrollArea()->viewport()->height());
        QCOMPARE(window.height(), screen.height());
        // Shorter than the screen, it is as tall as its content again, and scrolls no more.
        content->setFixedSize(320, 300);
        QTRY_COMPARE(window.height(), 302);
        QCOMPARE(window.width(), 322);
        QVERIFY(!bar->isVisible());
        QCOMPARE(window.pos(), MenuWindow::placement(window.size(), icon, screen));
    }

    void fittedSize_data() {
        QTest::addColumn<QSize>("content");
        QTest::addColumn<QSize>("room");
        QTest::addColumn<QSize>("fitted");
        QTest::addRow("fits") << QSize(322, 500) << QSize(1024, 742) << QSize(322, 500);
        QTest::addRow("just fits") << QSize(322, 742) << QSize(1024, 742) << QSize(322, 742);
        QTest::addRow("cut to the room, with the scroll bar beside")
            << QSize(322, 743) << QSize(1024, 742) << QSize(336, 742);
        QTest::addRow("a 1024 x 420 screen with a tray")
            << QSize(322, 540) << QSize(1024, 394) << QSize(336, 394);
        QTest::addRow("no room") << QSize(322, 540) << QSize(1024, -4) << QSize(336, 0);
    }
    void fittedSize() {
        QFETCH(QSize, content);
        QFETCH(QSize, room);
        QFETCH(QSize, fitted);
        QCOMPARE(MenuWindow::fittedSize(content, room, 14), fitted);
    }

    void placement_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("anchor");
        QTest::addColumn<QPoint>("position");
        const QSize menu(320, 400);
        QTest::addRow("under an icon at the top")
            << menu << QRect(900, 0, 24, 24) << QPoint(752, 24);
        QTest::addRow("above an icon at the bottom")
            << menu << QRect(900, 1056, 24, 24) << QPoint(752, 656);
        QTest::addRow("kept off the right edge")
            << menu << QRect(1900, 0, 20, 20) << QPoint(1600, 20);
        QTest::addRow("kept off the left edge") << menu << QRect(0, 1060, 20, 20) << QPoint(0, 660);
        QTest::addRow("at the pointer") << menu << QRect(500, 300, 0, 0) << QPoint(340, 300);
        QTest::addRow("filling the room above an icon at the bottom")
            << QSize(320, 1056) << QRect(900, 1056, 24, 24) << QPoint(752, 0);
        // Taller than the room above and below the icon: beside it, on the screen, clear of it.
        QTest::addRow("taller than the room above an icon at the bottom right")
            << QSize(320, 1060) << QRect(1896, 1056, 24, 24) << QPoint(1576, 20);
        QTest::addRow("taller than the room below an icon at the top left")
            << QSize(320, 1060) << QRect(0, 0, 24, 24) << QPoint(24, 0);
        QTest::addRow("taller than the room beside the pointer")
            << QSize(320, 900) << QRect(1000, 500, 0, 0) << QPoint(680, 50);
        QTest::addRow("taller than the screen")
            << QSize(320, 1200) << QRect(1896, 1056, 24, 24) << QPoint(1576, 0);
    }
    void placement() {
        QFETCH(QSize, size);
        QFETCH(QRect, anchor);
        QFETCH(QPoint, position);
        QCOMPARE(MenuWindow::placement(size, anchor, QRect(0, 0, 1920, 1080)), position);
    }

    void keptOnScreen_data() {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QPoint>("position");
        QTest::addRow("on the screen") << QRect(700, 400, 322, 380) << QPoint(700, 400);
        QTest::addRow("below its bottom edge") << QRect(700, 900, 322, 380) << QPoint(700, 700);
        QTest::addRow("beyond its right edge") << QRect(1700, 40, 322, 380) << QPoint(1598, 40);
        QTest::addRow("above its top edge") << QRect(-20, -30, 322, 380) << QPoint(0, 0);
        QTest::addRow("taller than the screen") << QRect(40, 300, 322, 1200) << QPoint(40, 0);
    }
    void keptOnScreen() {
        QFETCH(QRect, frame);
        QFETCH(QPoint, position);
        QCOMPARE(MenuWindow::keptOnScreen(frame, QRect(0, 0, 1920, 1080)), position);
    }
};

QTEST_MAIN(AppEntryTests)
#include "AppEntryTests.moc"
