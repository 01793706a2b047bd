#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "Dormiscope/app/MenuWindow.h"
#include "Dormiscope/app/ModelBridge.h"
#include "Dormiscope/dashboard/DashboardActions.h"
#include "Dormiscope/dashboard/DashboardWindow.h"
#include "Dormiscope/menu/MenuActions.h"
#include "Dormiscope/menu/MenuContent.h"
#include "Dormiscope/platform/PlatformServices.h"

namespace Dormiscope {

/// What the application reaches the system through: the model's system reads and the desktop's
/// services. `runApplication` passes the real ones; tests pass their own.
struct AppServices {
    DormiscopeCore::SystemReads reads;
    DormiscopeCore::Calendar calendar;
    /// The locale of the core's texts.
    icu::Locale locale;
    std::chrono::milliseconds tickInterval = ModelBridge::tickInterval;
    PlatformServices platform;
};

/// The tray application: starts the updater and the model with its launch read, its live-status
/// tick and its wake refresh, then shows the tray icon and the menu window, and builds the
/// closures through which the views act. The tray icon and the menu follow the model's lines.
/// The menu window follows the tray, looked for again on each tick, click and closing: a popup
/// beside the icon while the desktop shows a tray, else an ordinary window whose closing ends
/// the application.
class DormiscopeApp : public QObject {
    Q_OBJECT

public:
    /// The launch: everything the model needs is running before any window is shown.
    explicit DormiscopeApp(AppServices services, QObject* parent = nullptr);
    ~DormiscopeApp() override;

    ModelBridge& bridge() { return *bridge_; }
    MenuWindow& menuWindow() { return *menuWindow_; }
    MenuContent& menuContent() { return *menuContent_; }
    Workspace& workspace() { return *services_.platform.workspace; }
    /// The dashboard window while it is open.
    DashboardWindow* dashboardWindow() const { return dashboardWindow_; }

    /// What the menu's views may do.
    MenuActions menuActions();
    /// What the dashboard's views may do.
    DashboardActions dashboardActions();

    /// Shows the one dashboard window, making it when none is open, else bringing it forward. A
    /// new one opens on the menu window's screen (else the pointer's), and Ctrl+Q in it quits.
    void openDashboard();
    /// Ends the application, asking nothing. A log read still running ends with it.
    static void quit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// Looks whether the desktop shows a tray, and makes the menu window a popup beside the icon
    /// when it does, else an ordinary window, shown, whose closing ends the application.
    void followTray();
    /// The live-status tick: the tray is looked for again, and the texts that follow the clock
    /// are brought up to date in the window shown without a tray.
    void ticked();
    /// Brings the tray icon, the menu window and the dashboard up to date with the model.
    void rebuild();
    /// Brings the application's windows but the menu forward.
    void activateOtherWindows();

    AppServices services_;
    std::unique_ptr<ModelBridge> bridge_;
    std::unique_ptr<MenuWindow> menuWindow_;
    MenuContent* menuContent_ = nullptr;
    /// The symbol of the tray's icon.
    QString traySymbol_;
    /// Whether the desktop showed a tray at the last look; none before the first.
    std::optional<bool> trayAvailable_;
    QPointer<DashboardWindow> dashboardWindow_;
};

}  // namespace Dormiscope
