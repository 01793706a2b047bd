/*
 * Draws a widget from a kept pixmap and repaints that pixmap only when it has gone out of date.
 */
#include "Dormiscope/views/CachedPicture.h"

#include <QGuiApplication>
#include <QPainter>
#include <QWidget>

namespace Dormiscope {

void CachedPicture::draw(QWidget& widget, const std::function<void(QPainter&)>& paint) {
    const qreal ratio = widget.devicePixelRatioF();
    const qint64 palette = QGuiApplication::palette().cacheKey();
    // Any one change forces a repaint. For example, moving the widget to a screen of ratio 2 while
    // the pixmap was made at ratio 1 repaints it at twice the pixels.
    if (pixmap_.isNull() || pixmap_.deviceIndependentSize() != QSizeF(widget.size()) ||
        pixmap_.devicePixelRatio() != ratio || palette != palette_) {
        pixmap_ = QPixmap(widget.size() * ratio);
        pixmap_.setDevicePixelRatio(ratio);
        pixmap_.fill(Qt::transparent);
        QPainter painter(&pixmap_);
        paint(painter);
        palette_ = palette;
    }
    QPainter(&widget).drawPixmap(0, 0, pixmap_);
}

}  // namespace Dormiscope
