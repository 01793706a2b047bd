#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>

namespace Dormiscope {

/// The application's symbols, drawn as our own monochrome SVGs and tinted when drawn. They are
/// named like the system symbols the texts refer to ("moon.zzz", "cup.and.heat.waves", …).
class Icons {
public:
    Icons() = delete;

    /// Every symbol the application ships.
    static QStringList names();
    /// Whether a symbol of that name ships.
    static bool contains(const QString& name);
    /// The symbol in a square of `size` device-independent pixels, every drawn pixel in `color`
    /// (its opacity included), at `devicePixelRatio`. A null pixmap for an unknown name.
    static QPixmap pixmap(const QString& name, const QColor& color, qreal size,
                          qreal devicePixelRatio = 1);
    /// The symbol in `color` at the sizes a tray or a window title uses, for screens of ratio 1
    /// and 2. A null icon for an unknown name.
    static QIcon icon(const QString& name, const QColor& color);
    /// The symbol as a tray icon: white on a dark outline, so that it reads on light and dark
    /// panels alike, at the sizes panels use. A null icon for an unknown name.
    static QIcon trayIcon(const QString& name);
};

}  // namespace Dormiscope
