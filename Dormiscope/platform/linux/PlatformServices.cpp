/*
 * Builds the Linux platform services: a desktop workspace, a tray icon, a logind wake observer, an
 * autostart login item and a software-centre updater. The workspace is made first because the
 * login item and the updater both open their links through it.
 */
#include "Dormiscope/platform/PlatformServices.h"

#include <QCoreApplication>

#include "Dormiscope/platform/linux/AutostartLoginItem.h"
#include "Dormiscope/platform/linux/DesktopWorkspace.h"
#include "Dormiscope/platform/linux/LogindWakeObserver.h"
#include "Dormiscope/platform/linux/SoftwareCentreUpdater.h"
#include "Dormiscope/platform/linux/SystemTray.h"

namespace Dormiscope {

PlatformServices makePlatformServices() {
    const QString applicationId = QStringLiteral(DORMISCOPE_APPLICATION_ID);
    auto workspace = std::make_unique<DesktopWorkspace>();
    // The reference is taken before the pointer moves into the struct. The move changes only the
    // owner, not the object, so the login item and the updater hold a reference to the same
    // workspace.
    Workspace& opener = *workspace;
    return {
        .workspace = std::move(workspace),
        .tray = std::make_unique<SystemTray>(),
        .wakeObserver = std::make_unique<LogindWakeObserver>(),
        .loginItem = std::make_unique<AutostartLoginItem>(AutostartLoginItem::userConfigHome(),
                                                          QCoreApplication::applicationFilePath(),
                                                          applicationId, opener),
        .updater = std::make_unique<SoftwareCentreUpdater>(opener, applicationId,
                                                           QStringLiteral(DORMISCOPE_VERSION)),
    };
}

}  // namespace Dormiscope
