/*
 * Draws a fixed-size badge. Its size hint is the text's width and height plus padding on each
 * side, and its paint fills a rounded rectangle and centres the text inside the same padding.
 */
#include "Dormiscope/views/Chip.h"

#include <QFontMetrics>
#include <QPainter>

#include "Dormiscope/views/Fonts.h"
#include "Dormiscope/views/Palette.h"

namespace Dormiscope {

namespace {

constexpr int horizontalPadding = 7;
constexpr int verticalPadding = 2;
constexpr qreal cornerRadius = 6;

}  // namespace

Chip::Chip(const QString& text, QWidget* parent) : QWidget(parent), text_(text) {
    setFont(appFont(11, QFont::DemiBold));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(text_);
}

void Chip::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    setAccessibleName(text_);
    // The size hint depends on the text, so the layout has to ask for it again. A bare update
    // would repaint at the old size.
    updateGeometry();
    update();
}

QSize Chip::sizeHint() const {
    const QFontMetrics metrics(font());
    // Worked case: text 30 pixels wide and 13 tall gives a hint of 44 by 17.
    return {metrics.horizontalAdvance(text_) + 2 * horizontalPadding,
            metrics.height() + 2 * verticalPadding};
}

void Chip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Palette::chipFill.resolve());
    painter.drawRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    painter.setPen(Palette::chipText.resolve());
    painter.drawText(
        rect().adjusted(horizontalPadding, verticalPadding, -horizontalPadding, -verticalPadding),
        Qt::AlignCenter | Qt::TextSingleLine, text_);
}

}  // namespace Dormiscope
