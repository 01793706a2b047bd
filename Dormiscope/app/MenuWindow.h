#pragma once

#include <optional>

#include <QElapsedTimer>
#include <QPointer>
#include <QRect>
#include <QWidget>

class QScreen;
class QScrollArea;
class QVBoxLayout;

namespace Dormiscope {

class MenuScroller;

/// The small window that opens from the tray icon and holds the menu's content. With a tray it is
/// a frameless popup next to the icon that closes when the user clicks elsewhere (or when another
/// window takes the focus); without one it is an ordinary small window, placed by the window
/// manager. The popup has a hairline frame, since nothing else sets it off from what lies behind
/// it. Whenever its size changes while it is shown, the popup is placed again beside the icon,
/// and the ordinary window moved as little as keeps it on the screen. A content taller than the
/// work area of the screen (less the window manager's frame) is cut to it and scrolls, with its
/// scroll bar beside it; the control the keyboard reaches is scrolled into view.
class MenuWindow : public QWidget {
    Q_OBJECT

public:
    explicit MenuWindow(QWidget* parent = nullptr);

    /// Shows `content` in the window (which takes it over), in place of the one shown so far.
    void setContent(QWidget* content);
    QWidget* content() const { return content_; }
    /// The area the content scrolls in when it is taller than the screen allows.
    QScrollArea* scrollArea() const;

    /// A frameless popup (with a tray) or an ordinary window (without one).
    void setPopup(bool popup);
    bool isPopup() const { return popup_; }

    /// Opens the window, a popup next to `anchor` (the tray icon; else next to the pointer), an
    /// ordinary window where the window manager places it; or closes it when it is open.
    void toggle(std::optional<QRect> anchor);
    /// Opens the window as `toggle` does, or brings it forward when open.
    void present(std::optional<QRect> anchor);

    /// Where a popup of `size` opens on `screen`: under `anchor` when that lies in the upper half
    /// of the screen, else above it, centred on it and moved along it as little as keeps it
    /// within the screen. Taller than the room there, it stands beside the anchor instead, on the
    /// side with more room, level with it as far as the screen lets; it covers the anchor only
    /// where no side has room.
    static QPoint placement(QSize size, QRect anchor, QRect screen);
    /// Where a window whose frame is `frame` stands once moved as little as keeps it within
    /// `screen`; its top left corner stays on the screen when it is larger.
    static QPoint keptOnScreen(QRect frame, QRect screen);
    /// The size of the window's inside for a content of `content` (its margins included) where
    /// `room` is free: the content's size where it fits; cut to the room's height where it is
    /// taller, widened by `scrollBarWidth` for the scroll bar beside it.
    static QSize fittedSize(QSize content, QSize room, int scrollBarWidth);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool event(QEvent* event) override;

private:
    /// Places the shown window for its size: the popup beside its anchor, the ordinary window
    /// on the screen.
    void place();
    /// The screen the window shows on: the anchor's for the popup, else its own.
    QScreen* placementScreen() const;
    /// Sets the room the content may take: the work area of the window's screen less the window
    /// manager's frame, as far as it is known.
    void fitToScreen();

    QVBoxLayout* layout_;
    MenuScroller* scroller_;
    QPointer<QWidget> content_;
    bool popup_ = false;
    /// Where the popup opened last: the tray icon, or the pointer.
    QRect anchor_;
    /// The window closes on a click that it saw itself: no click on the tray icon follows.
    bool closingOnClick_ = false;
    /// Since the popup last closed by itself (on Escape, an action or the focus going
    /// elsewhere): where the click that closed it did not reach the popup, that click reaches
    /// the tray icon after the popup has closed.
    QElapsedTimer sinceHidden_;
};

}  // namespace Dormiscope
