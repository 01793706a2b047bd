#pragma once

namespace Dormiscope {

/// Whether the application starts at login, as the desktop's login-item service sees it.
enum class LoginItemStatus { notRegistered, enabled, requiresApproval, notFound };

/// The desktop's service that starts the application when the user logs in.
class LoginItem {
public:
    virtual ~LoginItem() = default;

    virtual LoginItemStatus status() const = 0;
    /// Registers the application to start at login, or unregisters it. Throws a
    /// `std::runtime_error` whose `what()` is the system's own message when that fails.
    virtual void setEnabled(bool enabled) = 0;
    /// Shows the user where the desktop keeps its login items. Throws a `std::runtime_error`
    /// whose `what()` says why when nothing could be shown.
    virtual void openSettings() = 0;
};

}  // namespace Dormiscope
