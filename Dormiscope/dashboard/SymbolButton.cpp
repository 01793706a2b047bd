#include "Dormiscope/dashboard/SymbolButton.h"

#include <algorithm>

#include <QEvent>

#include "Dormiscope/views/Icons.h"
#include "Dormiscope/views/Palette.h"

namespace Dormiscope {

SymbolButton::SymbolButton(const QString& symbol, int symbolSize, QWidget* parent)
    : QToolButton(parent), symbol_(symbol) {
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setIconSize(QSize(symbolSize, symbolSize));
    applyIcon();
}

void SymbolButton::changeEvent(QEvent* event) {
    QToolButton::changeEvent(event);
    if (event->type() == QEvent::ApplicationPaletteChange) applyIcon();
}

bool SymbolButton::hitButton(const QPoint& position) const {
    if (!circular_) return QToolButton::hitButton(position);
    const QPointF centre = QRectF(rect()).center();
    const double radius = std::min(width(), height()) / 2.0;
    const QPointF offset = QPointF(position) + QPointF(0.5, 0.5) - centre;
    return QPointF::dotProduct(offset, offset) <= radius * radius;
}

void SymbolButton::applyIcon() {
    setIcon(Icons::icon(symbol_, Palette::primaryText.resolve()));
}

}  // namespace Dormiscope
