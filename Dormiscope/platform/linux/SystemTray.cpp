#include "Dormiscope/platform/linux/SystemTray.h"

namespace Dormiscope {

SystemTray::SystemTray(IconForSymbol iconForSymbol, QObject* parent)
    : Tray(parent), iconForSymbol_(std::move(iconForSymbol)) {
    menu_.addAction(tr("Show Dormiscope"), this, &Tray::menuWindowRequested);
    menu_.addSeparator();
    menu_.addAction(tr("Quit Dormiscope"), this, &Tray::quitRequested);
    icon_.setContextMenu(&menu_);
    icon_.setToolTip(QStringLiteral("Dormiscope"));
    connect(&icon_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                // A right click opens the context menu by itself.
                if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
                    emit activated();
            });
}

bool SystemTray::isAvailable() const {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void SystemTray::setSymbol(const QString& symbol) {
    if (symbol == symbol_) return;
    symbol_ = symbol;
    icon_.setIcon(iconForSymbol_(symbol));
    icon_.show();
}

std::optional<QRect> SystemTray::iconGeometry() const {
    const QRect geometry = icon_.geometry();
    if (geometry.isEmpty()) return std::nullopt;
    return geometry;
}

}  // namespace Dormiscope
