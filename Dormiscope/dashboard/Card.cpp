/*
 * Paints the card look: cardBackground fills a rounded shape and strokes its border, and Card
 * hands that painting to its cached picture on each paint event.
 */
#include "Dormiscope/dashboard/Card.h"

#include <QPainter>
#include <QPainterPath>

#include "Dormiscope/views/Palette.h"

namespace Dormiscope {

void cardBackground(QPainter& painter, const QRectF& rect, double radius) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(rect, radius, radius);
    painter.fillPath(shape, Palette::cardFill.resolve());
    // A 1-pixel pen centred half a pixel inside the edge stays inside the shape.
    const QRectF inner = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(Palette::cardStroke.resolve(), 1));
    painter.setBrush(Qt::NoBrush);
    // The half-pixel inset shrinks the radius by as much, which keeps the border's curve parallel
    // to the fill's.
    painter.drawRoundedRect(inner, radius - 0.5, radius - 0.5);
    painter.restore();
}

Card::Card(QWidget* parent) : QWidget(parent) {}

void Card::paintEvent(QPaintEvent*) {
    background_.draw(*this, [this](QPainter& painter) {
        cardBackground(painter, QRectF(rect()), cornerRadius);
    });
}

}  // namespace Dormiscope
