/*
 * A tool button that shows one named symbol tinted with the primary text colour, and re-tints it
 * when the application palette changes. In plain mode it skips the tool-button drawing and paints
 * the symbol itself, centred. The symbol is dimmed while pressed and fainter while disabled, and a
 * ring is drawn on the inscribed circle while the focus arrived by keyboard. The optional circular
 * hit area uses that same circle. The focus handlers keep keyboardFocus_ current, and only the
 * plain painting reads it.
 */
#include "Dormiscope/dashboard/SymbolButton.h"

#include <algorithm>

#include <QEvent>
#include <QFocusEvent>
#include <QPainter>

#include "Dormiscope/views/Icons.h"
#include "Dormiscope/views/KeyboardFocus.h"
#include "Dormiscope/views/Palette.h"

namespace Dormiscope {

namespace {

// How much of the symbol's colour shows while pressed and while disabled: the disabled one
// stays readable as a symbol, clearly fainter than an enabled one in either appearance.
constexpr float pressedOpacity = 0.6f;
constexpr float disabledOpacity = 0.3f;

}  // namespace

SymbolButton::SymbolButton(const QString& symbol, int symbolSize, QWidget* parent)
    : QToolButton(parent), symbol_(symbol) {
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setIconSize(QSize(symbolSize, symbolSize));
    applyIcon();
}

void SymbolButton::setPlain(bool plain) {
    plain_ = plain;
    update();
}

QColor SymbolButton::symbolColor() const {
    QColor color = Palette::primaryText.resolve();
    // Disabled is tested first, so it wins over pressed: with an opaque text colour a disabled
    // button draws at alpha 0.3 even while held down.
    if (!isEnabled()) {
        color.setAlphaF(color.alphaF() * disabledOpacity);
    } else if (isDown()) {
        color.setAlphaF(color.alphaF() * pressedOpacity);
    }
    return color;
}

void SymbolButton::changeEvent(QEvent* event) {
    QToolButton::changeEvent(event);
    // The icon was rendered with the colour resolved at the time, so a palette change must render
    // it again to follow the new appearance.
    if (event->type() == QEvent::ApplicationPaletteChange) applyIcon();
}

void SymbolButton::focusInEvent(QFocusEvent* event) {
    QToolButton::focusInEvent(event);
    // The ring comes back with the window when the keyboard had left the focus here.
    keyboardFocus_ = keyboardFocusAfter(*event, keyboardFocus_);
}

void SymbolButton::focusOutEvent(QFocusEvent* event) {
    QToolButton::focusOutEvent(event);
    keyboardFocus_ = keyboardFocusAfter(*event, keyboardFocus_);
}

bool SymbolButton::hitButton(const QPoint& position) const {
    if (!circular_) return QToolButton::hitButton(position);
    const QPointF centre = QRectF(rect()).center();
    const double radius = std::min(width(), height()) / 2.0;
    // The half-pixel shift measures from the pixel's centre: on a 20×20 button the centre is (10,
    // 10) and the radius 10, so pixel (0, 10) gives offset (-9.5, 0.5), and 90.5 ≤ 100 counts as a
    // hit.
    const QPointF offset = QPointF(position) + QPointF(0.5, 0.5) - centre;
    return QPointF::dotProduct(offset, offset) <= radius * radius;
}

void SymbolButton::paintEvent(QPaintEvent* event) {
    if (!plain_) {
        QToolButton::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const QSize size = iconSize();
    const QPixmap symbol = Icons::pixmap(symbol_, symbolColor(), size.width(), devicePixelRatioF());
    painter.drawPixmap(QRectF(rect()).center() - QPointF(size.width(), size.height()) / 2, symbol);
    if (hasFocus() && keyboardFocus_) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Palette::highlightFill.resolve(), 1));
        // One less than the shorter side keeps the 1-pixel pen inside the widget instead of
        // clipped at its edge.
        const double diameter = std::min(width(), height()) - 1;
        painter.drawEllipse(QRectF(rect()).center(), diameter / 2, diameter / 2);
    }
}

void SymbolButton::applyIcon() {
    setIcon(Icons::icon(symbol_, Palette::primaryText.resolve()));
}

}  // namespace Dormiscope
