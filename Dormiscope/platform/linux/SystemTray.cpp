#include "Dormiscope/platform/linux/SystemTray.h"

#include <QPainter>

#include "Dormiscope/views/Icons.h"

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
                // A right click opens the context menu by itself; a double click has already
                // sent its first click as a trigger.
                if (reason == QSystemTrayIcon::Trigger) emit activated();
            });
}

QIcon SystemTray::symbolIcon(const QString& symbol) {
    if (!Icons::contains(symbol)) return {};
    QIcon icon;
    for (const qreal ratio : {1.0, 2.0}) {
        for (const int size : {16, 22, 24, 32}) {
            const qreal glyph = size - 2;
            const QPixmap outline = Icons::pixmap(symbol, QColor(0, 0, 0, 160), glyph, ratio);
            const QPixmap face = Icons::pixmap(symbol, Qt::white, glyph, ratio);
            QPixmap result(QSize(size, size) * ratio);
            result.setDevicePixelRatio(ratio);
            result.fill(Qt::transparent);
            QPainter painter(&result);
            for (const QPointF offset :
                 {QPointF(0, 0), QPointF(1, 0), QPointF(2, 0), QPointF(0, 1), QPointF(2, 1),
                  QPointF(0, 2), QPointF(1, 2), QPointF(2, 2)}) {
                painter.drawPixmap(offset, outline);
            }
            painter.drawPixmap(QPointF(1, 1), face);
            painter.end();
            icon.addPixmap(result);
        }
    }
    return icon;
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
