#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

namespace Dormiscope {

/// Draws `text` on one line in `frame`, vertically centred and aligned by `alignment`, cut at
/// the tail with an ellipsis when it is wider than the frame.
void drawTextLine(QPainter& painter, const QString& text, const QFont& font, const QColor& color,
                  const QRectF& frame, Qt::Alignment alignment = Qt::AlignLeft);

}  // namespace Dormiscope
