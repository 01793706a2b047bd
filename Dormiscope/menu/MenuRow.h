#pragma once

#include <functional>

#include <QAbstractButton>

namespace Dormiscope {

/// One action row of the menu: a title, a flexible space and a shortcut text, as one button
/// whose whole rectangle is its hit area. Under the pointer it turns the highlight colour with
/// white text, until the pointer leaves or the row's window hides.
class MenuRow : public QAbstractButton {
    Q_OBJECT

public:
    /// `title` is shown as given (already translated); `shortcut` verbatim.
    MenuRow(const QString& title, const QString& shortcut, std::function<void()> action,
            QWidget* parent = nullptr);

    QString shortcutText() const { return shortcut_; }
    bool hovering() const { return hovering_; }
    void setHovering(bool hovering);

    /// The colours drawn now: the background and the texts.
    QColor backgroundColor() const;
    QColor textColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString shortcut_;
    std::function<void()> action_;
    bool hovering_ = false;
};

}  // namespace Dormiscope
