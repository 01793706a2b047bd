#pragma once

#include <optional>

#include <QIcon>
#include <QObject>
#include <QRect>

namespace Dormiscope {

/// The application's icon in the desktop's tray, from which the menu window opens.
class Tray : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    /// Whether the desktop shows tray icons. Without a tray the menu window is an ordinary window.
    virtual bool isAvailable() const = 0;
    /// Shows `icon` in the tray, from the first call on.
    virtual void setIcon(const QIcon& icon) = 0;
    /// Where the icon is on the screen, when the desktop tells.
    virtual std::optional<QRect> iconGeometry() const = 0;

signals:
    /// The user clicked the icon: the menu window opens, or closes when it is open.
    void activated();
    /// The user chose the menu window from the icon's context menu.
    void menuWindowRequested();
    /// The user chose to quit from the icon's context menu.
    void quitRequested();
};

}  // namespace Dormiscope
