#pragma once

namespace Dormiscope {

/// The application's updates.
class Updater {
public:
    virtual ~Updater() = default;

    /// Called once at launch; shows nothing.
    virtual void start() = 0;
    /// The user asked for updates: show them where they are offered.
    virtual void checkForUpdates() = 0;
};

}  // namespace Dormiscope
