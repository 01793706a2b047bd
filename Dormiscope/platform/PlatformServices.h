#pragma once

#include <memory>

#include "Dormiscope/platform/LoginItem.h"
#include "Dormiscope/platform/Tray.h"
#include "Dormiscope/platform/Updater.h"
#include "Dormiscope/platform/WakeObserver.h"
#include "Dormiscope/platform/Workspace.h"

namespace Dormiscope {

/// The desktop's services the application uses. The login item and the updater may open links
/// through the workspace, which is destroyed after them.
struct PlatformServices {
    std::unique_ptr<Workspace> workspace;
    std::unique_ptr<Tray> tray;
    /// Absent where nothing tells of wakes.
    std::unique_ptr<WakeObserver> wakeObserver;
    std::unique_ptr<LoginItem> loginItem;
    std::unique_ptr<Updater> updater;
};

/// The services of the platform the application is built for (one folder beside this header
/// each), for the running program. Call it once the `QApplication` exists.
PlatformServices makePlatformServices();

}  // namespace Dormiscope
