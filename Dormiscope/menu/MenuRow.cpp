#include "Dormiscope/menu/MenuRow.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>

#include "Dormiscope/views/Fonts.h"
#include "Dormiscope/views/Palette.h"
#include "Dormiscope/views/TextLine.h"

namespace Dormiscope {

namespace {

constexpr int horizontalPadding = 10;
constexpr int minimumRowHeight = 28;
constexpr qreal cornerRadius = 6;
constexpr float shortcutOpacity = 0.85f;

}  // namespace

MenuRow::MenuRow(const QString& title, const QString& shortcut, std::function<void()> action,
                 QWidget* parent)
    : QAbstractButton(parent), shortcut_(shortcut), action_(std::move(action)) {
    setText(title);
    setFont(appFont(13));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The keyboard brings the focus; so does the pointer, through `becomeCurrent`. A click alone
    // takes none.
    setFocusPolicy(Qt::TabFocus);
    // A row that the keyboard left while the pointer rested on it lights again when the pointer
    // moves.
    setMouseTracking(true);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (action_) action_();
    });
}

void MenuRow::setHovering(bool hovering) {
    if (hovering == hovering_) return;
    hovering_ = hovering;
    update();
}

QColor MenuRow::backgroundColor() const {
    return hovering_ ? Palette::highlightFill.resolve() : QColor(Qt::transparent);
}

QColor MenuRow::textColor() const {
    return hovering_ ? QColor(Qt::white) : Palette::primaryText.resolve();
}

QString MenuRow::shownTitle() const {
    const QFontMetrics metrics(font());
    const int room =
        width() - 2 * horizontalPadding - textSpacing() - metrics.horizontalAdvance(shortcut_);
    return metrics.elidedText(text(), Qt::ElideRight, std::max(room, 0));
}

QSize MenuRow::sizeHint() const {
    const QFontMetrics metrics(font());
    return {2 * horizontalPadding + metrics.horizontalAdvance(text()) + textSpacing() +
                metrics.horizontalAdvance(shortcut_),
            std::max(minimumRowHeight, metrics.height())};
}

QSize MenuRow::minimumSizeHint() const {
    // The title gives way down to an ellipsis; the shortcut stays whole.
    const QFontMetrics metrics(font());
    return {2 * horizontalPadding + metrics.horizontalAdvance(QStringLiteral("\u2026")) +
                textSpacing() + metrics.horizontalAdvance(shortcut_),
            sizeHint().height()};
}

bool MenuRow::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        answerToolTip(*this, *static_cast<QHelpEvent*>(event),
                      shownTitle() != text() ? text() : QString());
        return true;
    }
    return QAbstractButton::event(event);
}

int MenuRow::textSpacing() const {
    return std::max(0,
                    style()->layoutSpacing(QSizePolicy::Label, QSizePolicy::Label, Qt::Horizontal));
}

void MenuRow::becomeCurrent() {
    setHovering(true);
    // The focus goes with the pointer, so that the keyboard goes on from here and no other row
    // stays lit.
    if (window()->focusWidget() != this) setFocus(Qt::MouseFocusReason);
}

void MenuRow::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    becomeCurrent();
}

void MenuRow::mouseMoveEvent(QMouseEvent* event) {
    QAbstractButton::mouseMoveEvent(event);
    if (!hovering_) becomeCurrent();
}

void MenuRow::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    setHovering(false);
    if (window()->focusWidget() != this) return;
    // Off the rows there is no current row: the focus goes back to the menu that holds them.
    for (QWidget* holder = parentWidget(); holder; holder = holder->parentWidget()) {
        if (holder->focusPolicy() != Qt::NoFocus) {
            holder->setFocus(Qt::MouseFocusReason);
            return;
        }
        if (holder->isWindow()) break;
    }
    clearFocus();
}

void MenuRow::focusInEvent(QFocusEvent* event) {
    QAbstractButton::focusInEvent(event);
    setHovering(true);
}

void MenuRow::focusOutEvent(QFocusEvent* event) {
    QAbstractButton::focusOutEvent(event);
    // A window that goes inactive keeps its current row, lit when it comes back.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        setHovering(false);
}

void MenuRow::keyPressEvent(QKeyEvent* event) {
    // Space presses the row as any button's; Return does too, as in a menu.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void MenuRow::hideEvent(QHideEvent* event) {
    QAbstractButton::hideEvent(event);
    // A window that closes under the pointer (on Escape, or on a click on this row) sends no
    // leave: the row would still be lit when the window opens again elsewhere.
    setHovering(false);
}

void MenuRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(backgroundColor());
    painter.drawRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    const QRect inside = rect().adjusted(horizontalPadding, 0, -horizontalPadding, 0);
    QColor color = textColor();
    painter.setPen(color);
    painter.drawText(inside, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shownTitle());
    color.setAlphaF(color.alphaF() * shortcutOpacity);
    painter.setPen(color);
    painter.drawText(inside, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, shortcut_);
}

}  // namespace Dormiscope
