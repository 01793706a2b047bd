#include <atomic>
#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QImage>
#include <QLayout>
#include <benchmark/benchmark.h>

#include "Dormiscope/app/DormiscopeApp.h"
#include "Dormiscope/menu/MenuContent.h"
#include "FakeWorkspace.h"
#include "ManyLocks.h"
#include "MenuFixtures.h"

namespace {

// The menu is rebuilt whenever the model's texts change while it is open: measured between two
// full sets of lines (a seven-day report with twenty dark-wake holders a day, twenty live
// holders against two, the Never warning on and off), so every block changes each time.

DormiscopeCore::LiveStatus liveHolders(int count, bool never, int extraHolds = 0) {
    DormiscopeCore::LiveStatus live;
    std::vector<DormiscopeCore::LiveHolder> holders;
    for (int i = 0; i < count; ++i) {
        holders.push_back({"process" + std::to_string(i),
                           i % 3 + 1 + extraHolds,
                           {"process" + std::to_string(i)}});
    }
    live.holders = holders;
    live.sleepIsNever = never;
    return live;
}

struct Menus {
    DormiscopeCore::MenuLines busy =
        DormiscopeTest::fixtureLines(liveHolders(20, true), icu::Locale("en_US"), 7, 20);
    DormiscopeCore::MenuLines quiet =
        DormiscopeTest::fixtureLines(liveHolders(2, false), icu::Locale("en_US"), 7, 3);
    DormiscopeTest::FakeWorkspace workspace;
    Dormiscope::MenuActions actions;

    Menus() {
        actions.opened = [] {};
        actions.loginItemStatus = [] { return Dormiscope::LoginItemStatus::notRegistered; };
    }
};

/// Setting new lines and laying the menu out again, as the next turn of the event loop does.
void BM_MenuRebuild(benchmark::State& state) {
    Menus menus;
    Dormiscope::MenuContent content(menus.quiet, menus.actions, {}, menus.workspace);
    content.show();
    bool busy = false;
    for (auto _ : state) {
        busy = !busy;
        content.setLines(busy ? menus.busy : menus.quiet);
        content.layout()->activate();
        content.resize(content.sizeHint());
    }
}
BENCHMARK(BM_MenuRebuild)->Unit(benchmark::kMicrosecond);

/// The same, and painting the whole menu.
void BM_MenuRebuildAndPaint(benchmark::State& state) {
    Menus menus;
    Dormiscope::MenuContent content(menus.quiet, menus.actions, {}, menus.workspace);
    content.show();
    bool busy = false;
    QImage image(Dormiscope::MenuContent::menuWidth, 1200, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        busy = !busy;
        content.setLines(busy ? menus.busy : menus.quiet);
        content.layout()->activate();
        content.resize(content.sizeHint());
        content.render(&image);
    }
}
BENCHMARK(BM_MenuRebuildAndPaint)->Unit(benchmark::kMicrosecond);

/// A live tick with twenty holders whose counts changed: only the right-now block differs, and
/// the menu is laid out again.
void BM_MenuLiveHoldersChange(benchmark::State& state) {
    Menus menus;
    const auto fewer =
        DormiscopeTest::fixtureLines(liveHolders(20, false), icu::Locale("en_US"), 7, 20);
    const auto more =
        DormiscopeTest::fixtureLines(liveHolders(20, false, 1), icu::Locale("en_US"), 7, 20);
    Dormiscope::MenuContent content(fewer, menus.actions, {}, menus.workspace);
    content.show();
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        content.setLines(flip ? more : fewer);
        content.layout()->activate();
        content.resize(content.sizeHint());
    }
}
BENCHMARK(BM_MenuLiveHoldersChange)->Unit(benchmark::kMicrosecond);

/// A tick that changes nothing: the lines compare equal and nothing is rebuilt.
void BM_MenuUnchangedLines(benchmark::State& state) {
    Menus menus;
    Dormiscope::MenuContent content(menus.busy, menus.actions, {}, menus.workspace);
    content.show();
    for (auto _ : state) content.setLines(menus.busy);
}
BENCHMARK(BM_MenuUnchangedLines)->Unit(benchmark::kMicrosecond);

/// A live tick at the most locks logind hands out, all of whose holders changed, between two
/// such sets of lines: the right-now block takes the new holders, and the menu is laid out again.
void BM_MenuLiveHoldersAtMostLocks(benchmark::State& state) {
    Menus menus;
    const icu::Locale american("en_US");
    const auto first = DormiscopeTest::fixtureLines(
        DormiscopeTest::manyHolders(DormiscopeTest::mostLocks, 0), american, 7, 20);
    const auto second = DormiscopeTest::fixtureLines(
        DormiscopeTest::manyHolders(DormiscopeTest::mostLocks, 1), american, 7, 20);
    Dormiscope::MenuContent content(first, menus.actions, {}, menus.workspace);
    content.show();
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        content.setLines(flip ? second : first);
        content.layout()->activate();
        content.resize(content.sizeHint());
    }
    state.counters["height"] = content.height();
}
BENCHMARK(BM_MenuLiveHoldersAtMostLocks)->Unit(benchmark::kMillisecond);

/// The CPU time the calling thread has used, in seconds.
double threadSeconds() {
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) * 1e-9;
}

/// A whole live tick of the application at the most locks logind hands out, all of whose
/// holders changed, with the menu window and the dashboard open: what its main thread spends
/// from starting the read to the menu and the dashboard drawn anew. The read itself runs on a
/// worker, where the main thread only waits; its time is the main thread's CPU time.
void BM_AppTickAtMostLocks(benchmark::State& state) {
    const auto tables = std::make_shared<std::vector<DormiscopeCore::AssertionsByProcess>>(
        std::vector{DormiscopeTest::manyAssertions(DormiscopeTest::mostLocks, 0),
                    DormiscopeTest::manyAssertions(DormiscopeTest::mostLocks, 1)});
    const auto turn = std::make_shared<std::atomic<int>>(0);
    DormiscopeCore::SystemReads reads;
    reads.assertionsByProcess = [tables, turn] {
        return std::optional((*tables)[static_cast<std::size_t>(turn->fetch_add(1) % 2)]);
    };
    reads.powerPreferences = [] { return std::optional<DormiscopeCore::PropertyDictionary>(); };
    reads.powerSource = [] { return std::optional<std::string>(); };
    reads.readLog = [] { return DormiscopeTest::fixtureReport(7, 20); };
    reads.now = [] { return DormiscopeTest::fixtureReadAt() + 300; };
    Dormiscope::DormiscopeApp app({
        .reads = reads,
        .calendar = DormiscopeCore::Calendar::gregorian("Europe/Berlin"),
        .locale = icu::Locale("en_US"),
        .tickInterval = std::chrono::hours(1),
        .platform = Dormiscope::makePlatformServices(),
    });
    bool rebuilt = false;
    // Connected after the application's own rebuild, so it tells when that is done.
    QObject::connect(&app.bridge(), &Dormiscope::ModelBridge::changed, [&] { rebuilt = true; });
    auto& model = app.bridge().model();
    const auto untilRebuilt = [&] {
        while (!rebuilt) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        rebuilt = false;
        // The layouts and the repaints the new texts asked for.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    };
    // The launch: the log read and the first status, then the dashboard, and both sets of
    // holders once, so that what is measured is a change between two statuses shown before.
    untilRebuilt();
    while (model.readTask() || !model.live().holders) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    app.openDashboard();
    for (int i = 0; i < 2; ++i) {
        model.tick();
        untilRebuilt();
    }
    for (auto _ : state) {
        const double start = threadSeconds();
        model.tick();
        untilRebuilt();
        state.SetIterationTime(threadSeconds() - start);
    }
    state.counters["menuHeight"] = app.menuWindow().height();
}
BENCHMARK(BM_AppTickAtMostLocks)->UseManualTime()->Iterations(16)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
