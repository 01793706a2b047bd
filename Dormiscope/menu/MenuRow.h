#pragma once

#include <functional>

#include <QAbstractButton>

namespace Dormiscope {

/// One action row of the menu: a title, a flexible space and a shortcut text, as one button
/// whose whole rectangle is its hit area. As in a menu, the row under the pointer and the row the
/// keyboard reached are one current row: it holds the focus and is drawn in the highlight colour
/// with white text, until the pointer leaves it, the keyboard moves on or the row's window hides.
/// Tab and the menu's arrow keys reach it; Return or Space presses it. A title too wide for the
/// row ends in "…", with the whole title as the tooltip.
class MenuRow : public QAbstractButton {
    Q_OBJECT

public:
    /// `title` is shown as given (already translated); `shortcut` verbatim.
    MenuRow(const QString& title, const QString& shortcut, std::function<void()> action,
            QWidget* parent = nullptr);

    QString shortcutText() const { return shortcut_; }
    /// The title as drawn at the row's width: the whole title, or its head and "…".
    QString shownTitle() const;
    /// Whether the row is the current one, under the pointer or reached by the keyboard.
    bool hovering() const { return hovering_; }
    void setHovering(bool hovering);

    /// The colours drawn now: the background and the texts.
    QColor backgroundColor() const;
    QColor textColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    /// The least room between the title and the shortcut.
    int textSpacing() const;
    /// Makes the row under the pointer the current one.
    void becomeCurrent();

    QString shortcut_;
    std::function<void()> action_;
    bool hovering_ = false;
};

}  // namespace Dormiscope
