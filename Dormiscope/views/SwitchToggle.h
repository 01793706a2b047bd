#pragma once

#include <QAbstractButton>

namespace Dormiscope {

/// A small on/off switch: a rounded track with a knob, drawn in the highlight colour when on and
/// in a tint of the secondary text colour when off. It shows no text; its accessible name says
/// what it switches. Only the keyboard brings the focus to it (Tab, Backtab, or the arrow keys of
/// the menu it is in), and a focus ring shows while it has it; Space or Return flips it.
class SwitchToggle : public QAbstractButton {
    Q_OBJECT

public:
    explicit SwitchToggle(const QString& accessibleName, QWidget* parent = nullptr);

    /// The colour of the track now.
    QColor trackColor() const;
    /// Whether the focus ring is drawn.
    bool showsFocusRing() const { return hasFocus() && keyboardFocus_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool keyboardFocus_ = false;
};

}  // namespace Dormiscope
