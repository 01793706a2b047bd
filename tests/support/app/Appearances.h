/*
 * Two palette builders for the light and dark test appearances, and a guard that swaps the
 * application palette for its own lifetime. The guard saves the current palette when constructed,
 * sets the given one and restores the saved palette on destruction. It cannot be copied, so each
 * saved palette is restored exactly once.
 */
#pragma once

#include <QApplication>
#include <QPalette>

namespace DormiscopeTest {

/// A light desktop palette with distinct colours for every role the palette borrows.
inline QPalette lightAppearance() {
    // The QColor constructor derives every role from one button colour; the setColor calls then
    // override the roles the tests look at.
    QPalette palette(QColor(236, 236, 236));
    palette.setColor(QPalette::Window, QColor(236, 236, 236));
    palette.setColor(QPalette::WindowText, QColor(0, 0, 0, 217));
    palette.setColor(QPalette::PlaceholderText, QColor(0, 0, 0, 128));
    palette.setColor(QPalette::Base, QColor(255, 255, 255));
    palette.setColor(QPalette::Mid, QColor(0, 0, 0, 26));
    palette.setColor(QPalette::AlternateBase, QColor(0, 0, 0, 13));
    return palette;
}

/// A dark desktop palette.
inline QPalette darkAppearance() {
    QPalette palette(QColor(40, 40, 40));
    palette.setColor(QPalette::Window, QColor(40, 40, 40));
    palette.setColor(QPalette::WindowText, QColor(255, 255, 255));
    palette.setColor(QPalette::PlaceholderText, QColor(255, 255, 255, 140));
    palette.setColor(QPalette::Base, QColor(30, 30, 30));
    return palette;
}

/// Makes `palette` the application's palette while it lives.
class ScopedAppearance {
public:
    explicit ScopedAppearance(const QPalette& palette) : saved_(QApplication::palette()) {
        QApplication::setPalette(palette);
    }
    ~ScopedAppearance() { QApplication::setPalette(saved_); }
    // Copies are deleted, because two guards holding the same saved palette would each restore it.
    ScopedAppearance(const ScopedAppearance&) = delete;
    ScopedAppearance& operator=(const ScopedAppearance&) = delete;

private:
    QPalette saved_;
};

}  // namespace DormiscopeTest
