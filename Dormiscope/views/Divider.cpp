/*
 * Paints a one-pixel line of the divider colour at a fixed opacity, as wide as the layout makes
 * it.
 */
#include "Dormiscope/views/Divider.h"

#include <QPainter>

#include "Dormiscope/views/Palette.h"

namespace Dormiscope {

Divider::Divider(QWidget* parent, double opacity) : QWidget(parent), opacity_(opacity) {
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void Divider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setOpacity(opacity_);
    painter.fillRect(contentsRect(), Palette::dividerFill.resolve());
}

}  // namespace Dormiscope
