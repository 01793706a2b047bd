// The dashboard window's two costs that a user can feel: taking new texts (a read, a live tick
// that changed something, a step to another day) with twenty holders in the table, and
// repainting the timeline card, which happens on every scroll and resize.

#include <QApplication>
#include <QImage>
#include <benchmark/benchmark.h>

#include "DashboardFixture.h"
#include "Dormiscope/dashboard/DashboardView.h"
#include "Dormiscope/dashboard/DashboardWindow.h"
#include "Dormiscope/dashboard/TimelineCard.h"
#include "FakeWorkspace.h"
#include "ManyLocks.h"

namespace {

constexpr int holders = 20;

Dormiscope::DashboardActions noActions() {
    return {[] {}, [] {}, [] {}, [] {}};
}

/// Two dashboards with twenty holders each whose texts all differ, taken in turn, each laid out
/// before the next: every pass rebuilds the table's rows and the header.
void BM_DashboardNewLines(benchmark::State& state) {
    DormiscopeTest::FakeWorkspace workspace;
    Dormiscope::DashboardWindow window(noActions(), workspace);
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    const auto newest = DormiscopeTest::dashboardLines(0, holders);
    const auto older = DormiscopeTest::dashboardLines(1, holders + 1);
    window.setLines(newest);
    window.show();
    QApplication::processEvents();
    bool flip = false;
    for (auto _ : state) {
        window.setLines(flip ? newest : older);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        flip = !flip;
    }
}
BENCHMARK(BM_DashboardNewLines)->Unit(benchmark::kMicrosecond);

/// One full repaint of the timeline card with twenty holder rows, at the default window size.
void BM_TimelineCardRepaint(benchmark::State& state) {
    DormiscopeTest::FakeWorkspace workspace;
    Dormiscope::DashboardWindow window(noActions(), workspace);
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.setLines(DormiscopeTest::dashboardLines(0, holders));
    window.show();
    QApplication::processEvents();
    auto* card = window.view()->timelineCard();
    for (auto _ : state) card->repaint();
    state.counters["width"] = card->width();
    state.counters["height"] = card->height();
}
BENCHMARK(BM_TimelineCardRepaint)->Unit(benchmark::kMicrosecond);

/// A live tick at the most locks logind hands out, all of whose holders changed, between two
/// such dashboards: the "Right now" card takes the new holders and the window is laid out again.
void BM_DashboardLiveHoldersAtMostLocks(benchmark::State& state) {
    DormiscopeTest::FakeWorkspace workspace;
    Dormiscope::DashboardWindow window(noActions(), workspace);
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    const icu::Locale american("en_US");
    auto first = DormiscopeTest::dashboardLines(0, holders);
    auto second = first;
    first.rightNow = {DormiscopeTest::manyHolders(DormiscopeTest::mostLocks, 0), american};
    second.rightNow = {DormiscopeTest::manyHolders(DormiscopeTest::mostLocks, 1), american};
    window.setLines(first);
    window.show();
    QApplication::processEvents();
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        window.setLines(flip ? second : first);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
}
BENCHMARK(BM_DashboardLiveHoldersAtMostLocks)->Unit(benchmark::kMillisecond);

}  // namespace
