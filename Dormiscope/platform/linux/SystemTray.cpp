#include "Dormiscope/platform/linux/SystemTray.h"

#include <QGuiApplication>
#include <QStyleHints>

namespace Dormiscope {

SystemTray::SystemTray(QObject* parent) : Tray(parent) {
    menu_.addAction(tr("Show Dormiscope"), this, &Tray::menuWindowRequested);
    menu_.addSeparator();
    menu_.addAction(tr("Quit Dormiscope"), this, &Tray::quitRequested);
    icon_.setContextMenu(&menu_);
    icon_.setToolTip(QStringLiteral("Dormiscope"));
    connect(&icon_, &QSystemTrayIcon::activated, this, &SystemTray::iconActivated);
}

void SystemTray::iconActivated(QSystemTrayIcon::ActivationReason reason) {
    // A right click opens the context menu by itself.
    if (reason == QSystemTrayIcon::Trigger) {
        sinceTrigger_.start();
        emit activated();
    } else if (reason == QSystemTrayIcon::DoubleClick) {
        // The second click of a double click comes as a double click alone. One whose first
        // click came as a trigger is one click; one whose first click went to the open menu
        // window, closing it, is a click of its own that opens it again.
        const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
        if (!sinceTrigger_.isValid() || sinceTrigger_.elapsed() > interval) emit activated();
        sinceTrigger_.invalidate();
    }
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
