#pragma once

#include <functional>
#include <optional>

#include <QMainWindow>
#include <QPointer>

#include "Dormiscope/dashboard/DashboardActions.h"
#include "DormiscopeCore/lines/DashboardLines.h"

class QLabel;
class QToolBar;
class QToolButton;

namespace Dormiscope {

class DashboardView;
class DayStepper;
class Workspace;

/// The dashboard window: one day of the report at a time, with the day stepper and Refresh in
/// its toolbar. It tells the model each time it is shown; closing it deletes it.
class DashboardWindow : public QMainWindow {
    Q_OBJECT

public:
    static constexpr QSize defaultSize{1240, 820};

    DashboardWindow(DashboardActions actions, Workspace& workspace, QWidget* parent = nullptr);

    void setLines(const DormiscopeCore::DashboardLines& lines);

    /// Shows the one dashboard window: makes it with `make` when `window` holds none, otherwise
    /// brings the existing one to the front and activates it.
    static DashboardWindow* present(QPointer<DashboardWindow>& window,
                                    const std::function<DashboardWindow*()>& make);

    DashboardView* view() const { return view_; }
    DayStepper* stepper() const { return stepper_; }
    QToolButton* refreshButton() const { return refresh_; }
    QLabel* statusLabel() const { return status_; }
    QToolBar* toolbar() const { return toolbar_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    DashboardActions actions_;
    QToolBar* toolbar_;
    QLabel* status_;
    DayStepper* stepper_;
    QToolButton* refresh_;
    DashboardView* view_;
    std::optional<DormiscopeCore::DashboardLines> lines_;
};

}  // namespace Dormiscope
