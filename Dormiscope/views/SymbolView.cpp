/*
 * Draws one symbol centred in a widget of fixed size, optionally on a filled tile or circle.
 * setLook stores the look, fixes the widget to its frame and schedules a repaint, and paintEvent
 * resolves both adaptive colours each time it draws.
 */
#include "Dormiscope/views/SymbolView.h"

#include <QPainter>

#include "Dormiscope/views/Icons.h"

namespace Dormiscope {

SymbolView::SymbolView(const Look& look, QWidget* parent) : QWidget(parent) {
    setLook(look);
}

void SymbolView::setLook(const Look& look) {
    look_ = look;
    setFixedSize(look_.frame);
    setAccessibleName(QString());
    update();
}

void SymbolView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = rect();
    painter.setPen(Qt::NoPen);
    painter.setBrush(look_.fill.resolve());
    switch (look_.shape) {
        case Shape::none:
            break;
        case Shape::tile:
            painter.drawRoundedRect(frame, look_.radius, look_.radius);
            break;
        case Shape::circle:
            painter.drawEllipse(frame);
            break;
    }
    const QPixmap symbol =
        Icons::pixmap(look_.symbol, look_.color.resolve(), look_.symbolSize, devicePixelRatioF());
    // The symbol's square is centred on the frame: with a 20×20 frame and size 13 it spans 3.5 to
    // 16.5 on each axis.
    const QRectF target(frame.center().x() - look_.symbolSize / 2.0,
                        frame.center().y() - look_.symbolSize / 2.0, look_.symbolSize,
                        look_.symbolSize);
    painter.drawPixmap(target, symbol, QRectF(symbol.rect()));
}

}  // namespace Dormiscope
