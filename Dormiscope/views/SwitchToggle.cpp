#include "Dormiscope/views/SwitchToggle.h"

#include <QPainter>

#include "Dormiscope/views/Palette.h"

namespace Dormiscope {

namespace {

// The size of a mini switch.
constexpr int trackWidth = 26;
constexpr int trackHeight = 15;

}  // namespace

SwitchToggle::SwitchToggle(const QString& accessibleName, QWidget* parent)
    : QAbstractButton(parent) {
    setCheckable(true);
    setAccessibleName(accessibleName);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize SwitchToggle::sizeHint() const {
    return {trackWidth, trackHeight};
}

void SwitchToggle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track(0.5, 0.5, trackWidth - 1, trackHeight - 1);
    const qreal radius = track.height() / 2;
    painter.setPen(QPen(Palette::dividerFill.resolve(), 1));
    painter.setBrush(isChecked() ? Palette::highlightFill.resolve() : Palette::tileFill.resolve());
    painter.drawRoundedRect(track, radius, radius);
    const qreal knob = track.height() - 2;
    const qreal x = isChecked() ? track.right() - 1 - knob : track.left() + 1;
    painter.setPen(QPen(QColor(0, 0, 0, 40), 0.5));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(x, track.top() + 1, knob, knob));
    if (hasFocus()) {
        painter.setPen(QPen(Palette::highlightFill.resolve(), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(track, radius, radius);
    }
}

}  // namespace Dormiscope
