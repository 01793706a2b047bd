#include "Dormiscope/platform/linux/SystemTray.h"

namespace Dormiscope {

SystemTray::SystemTray(QObject* parent) : Tray(parent) {
    menu_.addAction(tr("Show Dormiscope"), this, &Tray::menuWindowRequested);
    menu_.addSeparator();
    menu_.addAction(tr("Quit Dormiscope"), this, &Tray::quitRequested);
    icon_.setContextMenu(&menu_);
    icon_.setToolTip(QStringLiteral("Dormiscope"));
    connect(&icon_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                // A right click opens the context menu by itself; a double click has already
                // sent its first click as a trigger.
                if (reason == QSystemTrayIcon::Trigger) emit activated();
            });
}

bool SystemTray::isAvailable() const {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void SystemTray::setIcon(const QIcon& icon) {
    icon_.setIcon(icon);
    icon_.show();
}

std::optional<QRect> SystemTray::iconGeometry() const {
    const QRect geometry = icon_.geometry();
    if (geometry.isEmpty()) return std::nullopt;
    return geometry;
}

}  // namespace Dormiscope
