// Services that do nothing, safely: for the tests, and the starting point of a port to a
// platform whose own services are not written yet.

#include "Dormiscope/platform/PlatformServices.h"

#include <stdexcept>

namespace Dormiscope {

namespace {

class InertWorkspace : public Workspace {
public:
    bool open(const QString&) override { return false; }
};

/// No tray: the menu window is an ordinary window.
class InertTray : public Tray {
public:
    bool isAvailable() const override { return false; }
    void setIcon(const QIcon&) override {}
    std::optional<QRect> iconGeometry() const override { return std::nullopt; }
};

class InertLoginItem : public LoginItem {
public:
    LoginItemStatus status() const override { return LoginItemStatus::notRegistered; }
    void setEnabled(bool enabled) override {
        // Refused aloud: a switch that silently flips back would leave the user guessing.
        if (enabled) throw std::runtime_error("Starting at login is not available on this system.");
    }
    void openSettings() override {
        throw std::runtime_error("There are no login-item settings on this system.");
    }
};

class InertUpdater : public Updater {
public:
    void start() override {}
    void checkForUpdates() override {}
};

}  // namespace

PlatformServices makePlatformServices() {
    return {
        .workspace = std::make_unique<InertWorkspace>(),
        .tray = std::make_unique<InertTray>(),
        .wakeObserver = nullptr,
        .loginItem = std::make_unique<InertLoginItem>(),
        .updater = std::make_unique<InertUpdater>(),
    };
}

}  // namespace Dormiscope
