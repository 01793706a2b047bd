#include "Dormiscope/views/SwitchToggle.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>

#include "Dormiscope/views/KeyboardFocus.h"
#include "Dormiscope/views/Palette.h"

namespace Dormiscope {

namespace {

// The size of a mini switch.
constexpr int trackWidth = 26;
constexpr int trackHeight = 15;
// The off track: the secondary text colour, faint enough to read as a background yet clearly
// apart from the menu's own in both appearances.
constexpr float offTrackOpacity = 0.35f;

}  // namespace

SwitchToggle::SwitchToggle(const QString& accessibleName, QWidget* parent)
    : QAbstractButton(parent) {
    setCheckable(true);
    setAccessibleName(accessibleName);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The keyboard brings the focus; a click flips the switch and leaves the focus where it was,
    // so the switch never holds a focus it does not show.
    setFocusPolicy(Qt::TabFocus);
}

QColor SwitchToggle::trackColor() const {
    if (isChecked()) return Palette::highlightFill.resolve();
    QColor color = Palette::secondaryText.resolve();
    color.setAlphaF(color.alphaF() * offTrackOpacity);
    return color;
}

QSize SwitchToggle::sizeHint() const {
    return {trackWidth, trackHeight};
}

void SwitchToggle::focusInEvent(QFocusEvent* event) {
    QAbstractButton::focusInEvent(event);
    keyboardFocus_ = keyboardFocusAfter(*event, keyboardFocus_);
    update();
}

void SwitchToggle::focusOutEvent(QFocusEvent* event) {
    QAbstractButton::focusOutEvent(event);
    keyboardFocus_ = keyboardFocusAfter(*event, keyboardFocus_);
    update();
}

void SwitchToggle::keyPressEvent(QKeyEvent* event) {
    // Return flips the switch as Space does, as it presses the menu's other rows.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void SwitchToggle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track(0.5, 0.5, trackWidth - 1, trackHeight - 1);
    const qreal radius = track.height() / 2;
    painter.setPen(QPen(Palette::dividerFill.resolve(), 1));
    painter.setBrush(trackColor());
    painter.drawRoundedRect(track, radius, radius);
    const qreal knob = track.height() - 2;
    const qreal x = isChecked() ? track.right() - 1 - knob : track.left() + 1;
    painter.setPen(QPen(QColor(0, 0, 0, 40), 0.5));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(x, track.top() + 1, knob, knob));
    if (showsFocusRing()) {
        painter.setPen(QPen(Palette::highlightFill.resolve(), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(track, radius, radius);
    }
}

}  // namespace Dormiscope
