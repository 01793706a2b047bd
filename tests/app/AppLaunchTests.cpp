// The application's own entry, as it ships, against a system bus that takes every connection and
// never answers: its menu window is on screen once its event loop turns, and it quits, within
// about a second. The live status and the wake observer wait for the bus on threads of their own;
// the live read is still waiting when the application ends, which then ends the program at once
// (std::quick_exit) rather than return.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdlib.h>

#include <QApplication>

#include "Dormiscope/app/MenuWindow.h"
#include "Dormiscope/app/RunApplication.h"
#include "SilentBus.h"

namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point launched;
/// When the event loop first turned, after the launch.
std::optional<Clock::duration> running;
bool menuShown = false;
/// The stuck system bus, for the application's whole run.
std::optional<SilentBus> bus;

/// Once the event loop turns: looks for the menu window on screen, then quits as the menu's Quit
/// item does.
void quitOnceRunning() {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
            running = Clock::now() - launched;
            for (const QWidget* window : QApplication::topLevelWidgets()) {
                menuShown = menuShown || (qobject_cast<const Dormiscope::MenuWindow*>(window) &&
                                          window->isVisible());
            }
            QCoreApplication::quit();
        },
        Qt::QueuedConnection);
}

long long milliseconds(Clock::duration duration) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(duration).count();
}

/// Tells how the application ran and ended with `status`, and gives the test's exit status.
int verdict(int status) {
    const auto ran = Clock::now() - launched;
    bool passed = status == 0 && running && menuShown;
    std::printf("event loop after %lld ms, menu window %s, quit after %lld ms, status %d\n",
                running ? milliseconds(*running) : -1LL, menuShown ? "shown" : "not shown",
                milliseconds(ran), status);
    if (ran > std::chrono::milliseconds(1500)) {
        std::printf("FAIL: the launch and the quit took longer than a second and a half\n");
        passed = false;
    }
    std::fflush(stdout);
    return passed ? 0 : 1;
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(quitOnceRunning)

int main(int argc, char** argv) {
    bus.emplace();
    setenv("DBUS_SYSTEM_BUS_ADDRESS", bus->address().c_str(), 1);
    // The application ends the program so with the status of its event loop, which is 0 after
    // quit(); the bus's scratch folder goes first.
    std::at_quick_exit([] {
        const int status = verdict(0);
        bus.reset();
        std::_Exit(status);
    });
    launched = Clock::now();
    return verdict(Dormiscope::runApplication(argc, argv));
}
