#pragma once

#include <functional>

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
    /// Draws the tray icon of a symbol name.
    using IconForSymbol = std::function<QIcon(const QString& symbol)>;

    explicit SystemTray(IconForSymbol iconForSymbol = symbolIcon, QObject* parent = nullptr);

    /// The tray icon of a symbol: white on a dark outline, so that it reads on light and dark
    /// panels alike, at the sizes panels use. A null icon for an unknown symbol.
    static QIcon symbolIcon(const QString& symbol);

    bool isAvailable() const override;
    void setSymbol(const QString& symbol) override;
    std::optional<QRect> iconGeometry() const override;

    /// The icon's context menu, for the tests.
    QMenu& contextMenu() { return menu_; }
    QIcon icon() const { return icon_.icon(); }

private:
    IconForSymbol iconForSymbol_;
    QString symbol_;
    QMenu menu_;
    QSystemTrayIcon icon_;
};

}  // namespace Dormiscope
