#include "Dormiscope/views/TextLabel.h"

#include <QEvent>

#include "Dormiscope/views/Fonts.h"

namespace Dormiscope {

TextLabel::TextLabel(const QString& text, int size, QFont::Weight weight,
                     const AdaptiveColor& color, QWidget* parent)
    : QLabel(text, parent), color_(color) {
    setTextFormat(Qt::PlainText);
    setFont(appFont(size, weight));
    applyColor();
}

void TextLabel::setColor(const AdaptiveColor& color, qreal opacity) {
    color_ = color;
    opacity_ = opacity;
    applyColor();
}

QColor TextLabel::resolvedColor() const {
    return palette().color(QPalette::WindowText);
}

void TextLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    // The application palette is the appearance: follow it however the change arrives. Setting
    // the same colour again sends no further event.
    if (event->type() == QEvent::ApplicationPaletteChange ||
        event->type() == QEvent::PaletteChange) {
        applyColor();
    }
}

void TextLabel::applyColor() {
    QColor color = color_.resolve();
    color.setAlphaF(color.alphaF() * static_cast<float>(opacity_));
    if (palette().color(QPalette::WindowText) == color && testAttribute(Qt::WA_SetPalette)) return;
    QPalette colors = palette();
    colors.setColor(QPalette::WindowText, color);
    colors.setColor(QPalette::Text, color);
    setPalette(colors);
}

}  // namespace Dormiscope
