#pragma once

#include <QElapsedTimer>
#include <QIcon>
#include <QMenu>
#include <QSystemTrayIcon>

#include "Dormiscope/platform/Tray.h"

namespace Dormiscope {

/// The tray icon of a Linux desktop (a status notifier item or an XEmbed icon, whichever the
/// desktop offers), with a context menu for desktops that show menus instead of sending clicks.
class SystemTray : public Tray {
    Q_OBJECT

public:
    explicit SystemTray(QObject* parent = nullptr);

    bool isAvailable() const override;
    void setIcon(const QIcon& icon) override;
    std::optional<QRect> iconGeometry() const override;

    /// The icon's context menu and the icon, for the tests.
    QMenu& contextMenu() { return menu_; }
    QSystemTrayIcon& icon() { return icon_; }

private:
    void iconActivated(QSystemTrayIcon::ActivationReason reason);

    QMenu menu_;
    QSystemTrayIcon icon_;
    /// Since the last click on the icon that came as a trigger.
    QElapsedTimer sinceTrigger_;
};

}  // namespace Dormiscope
