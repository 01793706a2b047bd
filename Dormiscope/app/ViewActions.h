#pragma once

#include <functional>

namespace Dormiscope {

/// Whether the application starts at login, as the desktop's login-item service sees it.
enum class LoginItemStatus { notRegistered, enabled, requiresApproval, notFound };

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
    std::function<void()> openLoginItemsSettings;
};

/// What the dashboard window's views can do. Every closure is called on the main thread.
struct DashboardActions {
    /// The dashboard window was shown.
    std::function<void()> opened;
    /// Selects the next older day.
    std::function<void()> previousDay;
    /// Selects the next newer day.
    std::function<void()> nextDay;
    /// Reads the power log again.
    std::function<void()> refresh;
};

}  // namespace Dormiscope
