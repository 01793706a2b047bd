#pragma once

#include <functional>
#include <optional>

#include <QMainWindow>
#include <QMargins>
#include <QPointer>

#include "Dormiscope/dashboard/DashboardActions.h"
#include "DormiscopeCore/lines/DashboardLines.h"

class QLabel;
class QScrollArea;
class QToolBar;
class QToolButton;

namespace Dormiscope {

class DashboardView;
class DayStepper;
class Workspace;

/// The dashboard window: one day of the report at a time, with the day stepper and Refresh in
/// its toolbar. It tells the model each time it is shown; closing it deletes it, and so does
/// Ctrl+W (the system's key to close a window).
///
/// It is never smaller than its content's least size where the work area of its screen, less
/// the window manager's frame, allows it; on a smaller screen its least size is the work area's,
/// and the content under the toolbar scrolls while the window is below the content's least size,
/// so every control stays in reach.
///
/// Nothing in it takes the focus when it opens: the window holds it until Tab brings it to the
/// first control, and every control the keyboard reaches shows that it has the focus.
class DashboardWindow : public QMainWindow {
    Q_OBJECT

public:
    static constexpr QSize defaultSize{1240, 820};

    DashboardWindow(DashboardActions actions, Workspace& workspace, QWidget* parent = nullptr);

    void setLines(const DormiscopeCore::DashboardLines& lines);

    /// Shows the one dashboard window: makes it with `make` when `window` holds none, otherwise
    /// brings the existing one to the front and activates it. A window it makes opens on its
    /// screen (`setScreen`) at its size where the work area holds it with the window manager's
    /// frame, else as large as the work area holds, centred in the work area.
    static DashboardWindow* present(QPointer<DashboardWindow>& window,
                                    const std::function<DashboardWindow*()>& make);

    /// The window's geometry (its frame excluded) when it opens at `preferred` size on a screen
    /// whose work area is `workArea`, framed by the window manager with `frame`: centred in the
    /// work area, and no larger than keeps the frame within it.
    static QRect openingGeometry(QSize preferred, QMargins frame, QRect workArea);
    /// The window's least size: `minimum`, or less where the work area with the frame is smaller.
    static QSize fittedMinimum(QSize minimum, QMargins frame, QRect workArea);

    DashboardView* view() const { return view_; }
    DayStepper* stepper() const { return stepper_; }
    QToolButton* refreshButton() const { return refresh_; }
    QLabel* statusLabel() const { return status_; }
    QToolBar* toolbar() const { return toolbar_; }
    /// The area under the toolbar that the content scrolls in when the window is smaller than it.
    QScrollArea* contentArea() const { return content_; }

protected:
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    /// The least size of the window for the content's least size, toolbar included.
    QSize contentMinimum() const;
    /// The frame the window manager draws around the window; a likely one until it has framed it.
    QMargins windowFrame() const;
    /// The window's least size follows the work area of the screen it is on.
    void followScreen();
    /// Sizes and places a new window in the work area of its screen.
    void openInWorkArea();
    /// Once the window manager has framed a new window, sizes and places it again for that frame.
    void settleInWorkArea();

    DashboardActions actions_;
    QToolBar* toolbar_;
    QLabel* status_;
    DayStepper* stepper_;
    QToolButton* refresh_;
    DashboardView* view_;
    QScrollArea* content_;
    std::optional<DormiscopeCore::DashboardLines> lines_;
    /// The size a new window opened at, until the window manager's frame is known.
    std::optional<QSize> wanted_;
    bool followsScreen_ = false;
};

}  // namespace Dormiscope
