/*
 * Draws one elided line of text in a frame, centred vertically.
 */
#include "Dormiscope/dashboard/TextLine.h"

#include <QFontMetrics>
#include <QPainter>

namespace Dormiscope {

void drawTextLine(QPainter& painter, const QString& text, const QFont& font, const QColor& color,
                  const QRectF& frame, Qt::Alignment alignment) {
    const QFontMetrics metrics(font);
    painter.setFont(font);
    painter.setPen(color);
    // The elision width truncates to whole pixels, so a frame 100.7 wide elides to 100.
    painter.drawText(frame, alignment | Qt::AlignVCenter,
                     metrics.elidedText(text, Qt::ElideRight, static_cast<int>(frame.width())));
}

}  // namespace Dormiscope
