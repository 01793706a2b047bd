#pragma once

#include <functional>

#include "Dormiscope/platform/LoginItem.h"

namespace Dormiscope {

/// What the menu window's views can do. Every closure is called on the main thread.
struct MenuActions {
    /// The menu window was shown.
    std::function<void()> opened;
    /// The user asked for an update check.
    std::function<void()> checkForUpdates;
    std::function<LoginItemStatus()> loginItemStatus;
    /// Registers the application to start at login, or unregisters it. Throws the service's
    /// error (a `std::exception` whose `what()` is the system's own message) unchanged.
    std::function<void(bool)> setOpenAtLogin;
    /// Shows where the desktop keeps its login items. Throws, as `setOpenAtLogin` does, when
    /// nothing could be shown.
    std::function<void()> openLoginItemsSettings;
};

}  // namespace Dormiscope
