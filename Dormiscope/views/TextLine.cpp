#include "Dormiscope/views/TextLine.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace Dormiscope {

void TextLine::set(const QString& text, const QFont& font, const QRectF& frame,
                   Qt::Alignment alignment) {
    if (measured_ && text == text_ && font == font_ && frame == frame_ && alignment == alignment_) {
        return;
    }
    measured_ = true;
    text_ = text;
    font_ = font;
    frame_ = frame;
    alignment_ = alignment;
    const QFontMetricsF metrics(font);
    // Widths in whole pixels, as widgets are sized: a text that a label's size hint says fits is
    // never cut for a fraction of a pixel.
    const QString shown = QFontMetrics(font).horizontalAdvance(text) <= frame.width()
                              ? text
                              : metrics.elidedText(text, Qt::ElideRight, frame.width());
    shown_.setTextFormat(Qt::PlainText);
    shown_.setText(shown);
    shown_.prepare(QTransform(), font);
    const double width = metrics.horizontalAdvance(shown);
    double x = frame.left();
    if (alignment & Qt::AlignRight) {
        x = frame.right() - width;
    } else if (alignment & Qt::AlignHCenter) {
        x = frame.left() + (frame.width() - width) / 2;
    }
    double y = frame.top() + (frame.height() - metrics.height()) / 2;
    if (alignment & Qt::AlignTop) {
        y = frame.top();
    } else if (alignment & Qt::AlignBottom) {
        y = frame.bottom() - metrics.height();
    }
    at_ = {x, y};
}

void TextLine::draw(QPainter& painter, const QColor& color) const {
    painter.setFont(font_);
    painter.setPen(color);
    painter.drawStaticText(at_, shown_);
}

void answerToolTip(QWidget& widget, QHelpEvent& event, const QString& tip, const QRect& area) {
    if (tip.isEmpty()) {
        QToolTip::hideText();
        event.ignore();
    } else {
        QToolTip::showText(event.globalPos(), tip, &widget, area);
    }
}

QString paragraphToolTip(const QString& text) {
    // Rich text, which the tooltip wraps; the text escaped, so that nothing in it is markup.
    if (text.isEmpty()) return {};
    return QStringLiteral("<p>") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

}  // namespace Dormiscope
