/*
 * Draws a focus ring as a sibling widget laid over a scroll area's parent. The frame watches the
 * area through an event filter. On each move, resize, show, hide or focus change, it refits to the
 * area's geometry plus the outside margins. It shows itself only while the area is both visible
 * and focused.
 */
#include "Dormiscope/dashboard/FocusFrame.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QPainter>

#include "Dormiscope/views/Palette.h"

namespace Dormiscope {

namespace {

constexpr double ringWidth = 2;
constexpr double ringRadius = 5;

}  // namespace

FocusFrame* FocusFrame::install(QAbstractScrollArea* area, QMargins outside) {
    return new FocusFrame(area, outside);
}

FocusFrame::FocusFrame(QAbstractScrollArea* area, QMargins outside)
    : QWidget(area->parentWidget()), area_(area), outside_(outside) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    area->installEventFilter(this);
    follow();
}

bool FocusFrame::isShown() const {
    return area_->isVisible() && area_->hasFocus();
}

void FocusFrame::follow() {
    setGeometry(area_->geometry().marginsAdded(outside_));
    setVisible(isShown());
    // Raising keeps the ring stacked above the area and any sibling added after it.
    raise();
}

bool FocusFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == area_) {
        switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::Hide:
            case QEvent::FocusIn:
            case QEvent::FocusOut:
                follow();
                break;
            default:
                break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FocusFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Palette::highlightFill.resolve(), ringWidth));
    painter.setBrush(Qt::NoBrush);
    // A pen straddles its path, so insetting by half the pen width keeps the whole 2-pixel stroke
    // inside the widget. On a 100 × 40 frame, the path runs from 1 to 99 across and from 1 to 39
    // down.
    const double inset = ringWidth / 2;
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), ringRadius,
                            ringRadius);
}

}  // namespace Dormiscope
