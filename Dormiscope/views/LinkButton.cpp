#include "Dormiscope/views/LinkButton.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>

#include "Dormiscope/views/Fonts.h"
#include "Dormiscope/views/Palette.h"

namespace Dormiscope {

LinkButton::LinkButton(const QString& title, QWidget* parent) : QAbstractButton(parent) {
    setText(title);
    setFont(appFont(12, QFont::Medium));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The keyboard brings the focus; a click follows the link and leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
}

QSize LinkButton::sizeHint() const {
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(text()), metrics.height()};
}

void LinkButton::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void LinkButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QColor color = Palette::linkText.resolve();
    if (isDown()) color.setAlphaF(color.alphaF() * 0.6f);
    // Keyboard focus shows as an underline, since the link has no frame to highlight.
    QFont look = font();
    look.setUnderline(hasFocus());
    painter.setFont(look);
    painter.setPen(color);
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
}

}  // namespace Dormiscope
