#pragma once

#include <functional>

#include <QString>
#include <QWidget>

#include "Dormiscope/menu/MenuActions.h"
#include "DormiscopeCore/lines/MenuLines.h"

namespace Dormiscope {

class DayBlock;
class LoginItemRow;
class MenuRow;
class RightNowBlock;
class WarningBox;
class Workspace;

/// What the menu's rows ask of the window they are in and of the application, beside the
/// model's `MenuActions`.
struct MenuWindowActions {
    /// Shows the window with the given id ("dashboard"), bringing it forward when it is open.
    std::function<void(const QString& id)> openWindow;
    /// Brings the application to the front.
    std::function<void()> activate;
    /// Closes the menu window.
    std::function<void()> dismiss;
    /// Ends the application, asking nothing.
    std::function<void()> terminate;
};

/// The content of the menu window, 320 wide: what keeps the computer awake, the Never warning,
/// the last 24 hours and the action rows. A plain widget for a window to host.
///
/// Each time its window is shown it calls `actions.opened()` once and reads the login-item
/// status again; the hosting window does not call `opened` itself. Rebuilding from new lines
/// calls neither.
///
/// The keyboard walks the menu's controls as in a menu: Down, Right and Tab go to the next one,
/// Up, Left and Backtab to the one before, from the last to the first and back; Return or Space
/// presses the one reached. The content itself holds the focus whenever no control does: each
/// time its window is shown, so a key pressed then reaches nothing until the user moves to a
/// control, and after a click outside the rows.
class MenuContent : public QWidget {
    Q_OBJECT

public:
    /// The width of the whole content, margins included (`width` would hide QWidget::width).
    static constexpr int menuWidth = 320;
    /// The id of the dashboard window.
    static inline const QString dashboardWindowID = QStringLiteral("dashboard");
    /// The height of the screen's work area kept for the frame of the window around the menu (a
    /// window manager's title bar and borders; a popup's hairline takes less). The menu is never
    /// taller than the rest: the right-now block lays out the live holders that fit it.
    static constexpr int windowFrameRoom = 40;

    /// `workspace` opens the warning's settings link and must outlive the content.
    MenuContent(const DormiscopeCore::MenuLines& lines, MenuActions actions,
                MenuWindowActions window, Workspace& workspace, QWidget* parent = nullptr);

    /// Shows `lines`, changing only the blocks whose values differ.
    void setLines(const DormiscopeCore::MenuLines& lines);
    const DormiscopeCore::MenuLines& lines() const { return lines_; }

    /// Opens the dashboard, brings the application forward, then closes the menu.
    void openDashboard();
    /// Closes the menu, brings the application forward, then asks for an update check.
    void checkForUpdates();
    /// Ends the application.
    void quit();

    /// The parts, for the tests.
    RightNowBlock* rightNowBlock() const { return rightNow_; }
    WarningBox* warningBox() const { return warning_; }
    DayBlock* dayBlock() const { return day_; }
    LoginItemRow* loginItemRow() const { return loginItem_; }
    QList<MenuRow*> menuRows() const;
    /// The controls the keyboard walks through, top to bottom: the rows, the switch and the
    /// settings links shown.
    QList<QWidget*> keyboardControls() const;

    QSize sizeHint() const override;
    /// The content is as tall as its lines need at its one width, never less: a window lower
    /// than that scrolls it.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void showWarning(const std::optional<DormiscopeCore::NeverWarning>& warning);
    /// Gives the right-now block the height that the rest of the menu leaves in the work area.
    void fitRightNow();

    DormiscopeCore::MenuLines lines_;
    MenuActions actions_;
    MenuWindowActions window_;
    Workspace& workspace_;

    RightNowBlock* rightNow_;
    QWidget* warningSlot_;
    WarningBox* warning_ = nullptr;
    DayBlock* day_;
    LoginItemRow* loginItem_;
};

}  // namespace Dormiscope
