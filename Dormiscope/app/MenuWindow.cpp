#include "Dormiscope/app/MenuWindow.h"

#include <algorithm>

#include <QCursor>
#include <QGuiApplication>
#include <QHideEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "Dormiscope/views/Palette.h"

namespace Dormiscope {

namespace {

// A click on the tray icon that closed the popup without reaching it arrives as an activation
// right after it.
constexpr qint64 closingClickMilliseconds = 300;

/// `start` moved as little as keeps `length` from `start` within `low` to `high` (exclusive),
/// or `low` where it is longer.
int keptWithin(int start, int length, int low, int high) {
    return std::clamp(start, low, std::max(low, high - length));
}

}  // namespace

/// The area the menu's content scrolls in: as large as the content where the room allows, else
/// as tall as the room, with the scroll bar beside the content. It follows the content's size as
/// the content changes.
class MenuScroller : public QScrollArea {
public:
    explicit MenuScroller(QWidget* parent) : QScrollArea(parent) {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The controls in it take the focus; the area itself is no stop of the keyboard.
        setFocusPolicy(Qt::NoFocus);
        viewport()->setAutoFillBackground(false);
    }

    /// The most the content may take, its scroll bar included.
    void setRoom(QSize room) {
        if (room == room_) return;
        room_ = room;
        updateGeometry();
    }

    QSize sizeHint() const override {
        const QWidget* content = widget();
        if (!content) return {0, 0};
        const QSize wanted = content->sizeHint()
                                 .expandedTo(content->minimumSize())
                                 .boundedTo(content->maximumSize());
        return MenuWindow::fittedSize(wanted, room_, verticalScrollBar()->sizeHint().width());
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool viewportEvent(QEvent* event) override {
        // The content asks its parent, the viewport, to lay it out anew when its size changes:
        // the area's own size follows.
        if (event->type() == QEvent::LayoutRequest) updateGeometry();
        return QScrollArea::viewportEvent(event);
    }

private:
    QSize room_{QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
};

MenuWindow::MenuWindow(QWidget* parent)
    : QWidget(parent), layout_(new QVBoxLayout(this)), scroller_(new MenuScroller(this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    layout_->setSizeConstraint(QLayout::SetFixedSize);
    layout_->addWidget(scroller_);
    setWindowTitle(QStringLiteral("Dormiscope"));
    // The dashboard has the same title: the role tells them apart, for window-manager rules too.
    setWindowRole(QStringLiteral("menu"));
    setPopup(true);
}

void MenuWindow::setContent(QWidget* content) {
    if (content == content_) return;
    delete scroller_->takeWidget();
    content_ = content;
    if (content) scroller_->setWidget(content);
}

QScrollArea* MenuWindow::scrollArea() const {
    return scroller_;
}

void MenuWindow::setPopup(bool popup) {
    const bool visible = isVisible();
    popup_ = popup;
    // WORKAROUND: a Wayland popup needs a parent window, which a tray menu has not; there it is
    // a frameless tool window that closes when it loses the focus.
    const bool wayland = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    const Qt::WindowFlags popupFlags =
        wayland ? Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                : Qt::Popup | Qt::FramelessWindowHint;
    setWindowFlags(popup ? popupFlags : Qt::Window);
    const int frame = popup ? 1 : 0;
    layout_->setContentsMargins(frame, frame, frame, frame);
    fitToScreen();
    if (visible) show();
}

void MenuWindow::toggle(std::optional<QRect> anchor) {
    if (isVisible()) {
        const QScopedValueRollback onClick(closingOnClick_, true);
        hide();
        return;
    }
    if (isPopup() && sinceHidden_.isValid() && sinceHidden_.elapsed() < closingClickMilliseconds) {
        return;
    }
    present(anchor);
}

void MenuWindow::present(std::optional<QRect> anchor) {
    if (isVisible()) {
        raise();
        activateWindow();
        return;
    }
    anchor_ = anchor.value_or(QRect(QCursor::pos(), QSize(0, 0)));
    fitToScreen();
    // The content may have changed while the window was hidden, which told nobody.
    scroller_->updateGeometry();
    adjustSize();
    // The ordinary window is placed by the window manager, which knows its frame.
    if (popup_) place();
    show();
    raise();
    activateWindow();
}

QScreen* MenuWindow::placementScreen() const {
    // The ordinary window opens where the window manager puts it, by the pointer as a rule.
    QScreen* screen =
        popup_ || !isVisible() ? QGuiApplication::screenAt(anchor_.center()) : QWidget::screen();
    return screen ? screen : QGuiApplication::primaryScreen();
}

void MenuWindow::fitToScreen() {
    const QScreen* screen = placementScreen();
    if (!screen) return;
    // The window manager's frame around the ordinary window is known once it has framed it.
    const QSize frame = popup_ ? QSize(0, 0) : frameGeometry().size() - geometry().size();
    const QMargins margins = layout_->contentsMargins();
    scroller_->setRoom(screen->availableGeometry().size() - frame -
                       QSize(margins.left() + margins.right(), margins.top() + margins.bottom()));
}

void MenuWindow::place() {
    const QScreen* screen = placementScreen();
    if (!screen) return;
    if (popup_) {
        move(placement(sizeHint().expandedTo(size()), anchor_, screen->availableGeometry()));
    } else {
        move(keptOnScreen(frameGeometry(), screen->availableGeometry()));
    }
}

QPoint MenuWindow::placement(QSize size, QRect anchor, QRect screen) {
    // Room on each side of the anchor; an empty anchor (the pointer) lies just before its edges.
    const int above = anchor.top() - screen.top();
    const int below = screen.bottom() - anchor.bottom();
    const int left = anchor.left() - screen.left();
    const int right = screen.right() - anchor.right();
    // Centres from the edges' sum: QRect::center() rounds an even width down by one.
    const bool under = 2 * anchor.y() + anchor.height() < 2 * screen.y() + screen.height();
    const int x = keptWithin(anchor.x() + (anchor.width() - size.width()) / 2, size.width(),
                             screen.left(), screen.right() + 1);
    const int y = under ? anchor.bottom() + 1 : anchor.top() - size.height();
    if (size.height() <= (under ? below : above)) return {x, y};
    const int level = keptWithin(anchor.y() + (anchor.height() - size.height()) / 2, size.height(),
                                 screen.top(), screen.bottom() + 1);
    if (size.width() <= std::max(left, right)) {
        return {right >= left ? anchor.right() + 1 : anchor.left() - size.width(), level};
    }
    return {x, keptWithin(y, size.height(), screen.top(), screen.bottom() + 1)};
}

QSize MenuWindow::fittedSize(QSize content, QSize room, int scrollBarWidth) {
    if (content.height() <= room.height()) return content;
    return {content.width() + scrollBarWidth, std::max(room.height(), 0)};
}

QPoint MenuWindow::keptOnScreen(QRect frame, QRect screen) {
    return {keptWithin(frame.x(), frame.width(), screen.left(), screen.right() + 1),
            keptWithin(frame.y(), frame.height(), screen.top(), screen.bottom() + 1)};
}

void MenuWindow::paintEvent(QPaintEvent*) {
    if (!isPopup()) return;
    QPainter painter(this);
    painter.setPen(Palette::separator.resolve(palette()));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

bool MenuWindow::event(QEvent* event) {
    // A real popup closes itself on a click elsewhere; the tool window stand-in goes when another
    // window takes the focus.
    if (event->type() == QEvent::WindowDeactivate && popup_ && windowType() != Qt::Popup &&
        isVisible()) {
        hide();
    }
    // The window manager has framed or moved the ordinary window: the room left for it follows.
    if (event->type() == QEvent::Move && !popup_ && isVisible()) fitToScreen();
    return QWidget::event(event);
}

void MenuWindow::mousePressEvent(QMouseEvent* event) {
    // A popup closes on a press outside it, which it takes from everyone else: from the tray
    // icon too, unless Qt hands it on, which a press on the icon must not be, or it would open
    // the popup again at once.
    const bool outside = !rect().contains(event->position().toPoint());
    if (popup_ && outside && anchor_.contains(event->globalPosition().toPoint())) {
        setAttribute(Qt::WA_NoMouseReplay);
    }
    const QScopedValueRollback onClick(closingOnClick_, popup_ && outside);
    QWidget::mousePressEvent(event);
}

void MenuWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The content grows when a report arrives, and shrinks.
    if (isVisible()) place();
}

void MenuWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (event->spontaneous()) return;
    if (!popup_ || closingOnClick_) {
        sinceHidden_.invalidate();
    } else {
        sinceHidden_.start();
    }
}

}  // namespace Dormiscope
