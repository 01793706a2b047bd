#include <string>
#include <vector>

#include <QApplication>
#include <QImage>
#include <QLayout>
#include <benchmark/benchmark.h>

#include "Dormiscope/menu/MenuContent.h"
#include "FakeWorkspace.h"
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
