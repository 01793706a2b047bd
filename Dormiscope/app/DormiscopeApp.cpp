#include "Dormiscope/app/DormiscopeApp.h"

#include <QApplication>
#include <QCursor>
#include <QKeySequence>
#include <QScreen>
#include <QShortcut>

#include "Dormiscope/views/Icons.h"

namespace Dormiscope {

DormiscopeApp::DormiscopeApp(AppServices services, QObject* parent)
    : QObject(parent), services_(std::move(services)) {
    services_.platform.updater->start();
    bridge_ = std::make_unique<ModelBridge>(services_.reads, services_.calendar, services_.locale,
                                            services_.tickInterval);
    bridge_->start();
    if (services_.platform.wakeObserver) {
        connect(services_.platform.wakeObserver.get(), &WakeObserver::didWake, this,
                [this] { bridge_->model().didWake(); });
    }

    menuWindow_ = std::make_unique<MenuWindow>();
    menuContent_ = new MenuContent(bridge_->model().lines(), menuActions(),
                                   {
                                       .openWindow =
                                           [this](const QString& id) {
                                               if (id == MenuContent::dashboardWindowID)
                                                   openDashboard();
                                           },
                                       .activate = [this] { activateOtherWindows(); },
                                       .dismiss =
                                           [this] {
                                               // Without a tray the menu window is the only way
                                               // back in: it stays.
                                               if (trayAvailable_.value_or(false))
                                                   menuWindow_->hide();
                                           },
                                       .terminate = &DormiscopeApp::quit,
                                   },
                                   *services_.platform.workspace);
    menuWindow_->setContent(menuContent_);

    Tray& tray = *services_.platform.tray;
    // A click on the icon shows that the tray is there, whatever the last look found.
    connect(&tray, &Tray::activated, this, [this] {
        followTray();
        menuWindow_->toggle(services_.platform.tray->iconGeometry());
    });
    connect(&tray, &Tray::menuWindowRequested, this, [this] {
        followTray();
        menuWindow_->present(services_.platform.tray->iconGeometry());
    });
    connect(&tray, &Tray::quitRequested, this, &DormiscopeApp::quit);
    connect(bridge_.get(), &ModelBridge::changed, this, &DormiscopeApp::rebuild);
    connect(bridge_.get(), &ModelBridge::ticked, this, &DormiscopeApp::ticked);
    // Whether closing the window ends the application is decided as it closes.
    menuWindow_->installEventFilter(this);
    rebuild();
    followTray();
}

DormiscopeApp::~DormiscopeApp() {
    // The dashboard deletes itself when closed; one still open goes before the model it acts on.
    delete dashboardWindow_;
}

MenuActions DormiscopeApp::menuActions() {
    LoginItem& loginItem = *services_.platform.loginItem;
    return {
        .opened = [this] { bridge_->model().opened(); },
        .checkForUpdates = [this] { services_.platform.updater->checkForUpdates(); },
        .loginItemStatus = [&loginItem] { return loginItem.status(); },
        .setOpenAtLogin = [&loginItem](bool enabled) { loginItem.setEnabled(enabled); },
        .openLoginItemsSettings = [&loginItem] { loginItem.openSettings(); },
    };
}

DashboardActions DormiscopeApp::dashboardActions() {
    return {
        .opened = [this] { bridge_->model().opened(); },
        .previousDay = [this] { bridge_->model().showPreviousDay(); },
        .nextDay = [this] { bridge_->model().showNextDay(); },
        .refresh = [this] { bridge_->model().refreshNow(); },
    };
}

void DormiscopeApp::openDashboard() {
    DashboardWindow::present(dashboardWindow_, [this] {
        auto* window = new DashboardWindow(dashboardActions(), *services_.platform.workspace);
        window->setLines(bridge_->model().dashboard());
        // It opens on the screen the menu is on, else on the pointer's.
        QScreen* screen = menuWindow_->isVisible() ? menuWindow_->screen()
                                                   : QGuiApplication::screenAt(QCursor::pos());
        if (screen) window->setScreen(screen);
        // Quitting is the application's key in each of its windows, as the menu's is in its own.
        connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), window), &QShortcut::activated,
                this, &DormiscopeApp::quit);
        return window;
    });
}

void DormiscopeApp::activateOtherWindows() {
    // Linux has no application to activate: the application's other windows come forward.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window == menuWindow_.get() || !window->isVisible()) continue;
        window->raise();
        window->activateWindow();
    }
}

void DormiscopeApp::quit() {
    QCoreApplication::quit();
}

void DormiscopeApp::followTray() {
    const bool available = services_.platform.tray->isAvailable();
    if (available != trayAvailable_) {
        trayAvailable_ = available;
        QGuiApplication::setQuitOnLastWindowClosed(!available);
        if (!available) {
            // Without a tray the menu window is the application's only way in: an ordinary
            // window, shown at once. A popup beside an icon that is gone comes back as one.
            if (menuWindow_->isPopup()) {
                menuWindow_->hide();
                menuWindow_->setPopup(false);
            }
            menuWindow_->present(std::nullopt);
        }
    }
    // An ordinary window open when the tray came stays one until it closes: it does not vanish
    // under the user.
    if (available && !menuWindow_->isPopup() && !menuWindow_->isVisible()) {
        menuWindow_->setPopup(true);
    }
    // Qt turns this off for a popup and never on again; without a tray, closing the window
    // ends the application.
    menuWindow_->setAttribute(Qt::WA_QuitOnClose, !available);
}

void DormiscopeApp::ticked() {
    followTray();
    // The read age follows the clock. The popup has its texts anew each time it opens; the
    // window shown all along has them on the tick (and lays out nothing when they stayed).
    if (!menuWindow_->isPopup() && menuWindow_->isVisible()) {
        menuContent_->setLines(bridge_->model().currentLines());
    }
}

bool DormiscopeApp::eventFilter(QObject* watched, QEvent* event) {
    // The tray may have come since the last look: then closing must not end the application.
    if (watched == menuWindow_.get() && event->type() == QEvent::Close) followTray();
    return QObject::eventFilter(watched, event);
}

void DormiscopeApp::rebuild() {
    // The model builds its texts once per change; the views take them without a copy in between
    // (with thousands of live holders, a copy alone takes longer than a frame).
    const DormiscopeCore::MenuLines& lines = bridge_->model().currentLines();
    const QString symbol = QString::fromStdString(lines.icon);
    // Drawing the icon takes a while and most rebuilds keep the symbol: only a new one is drawn.
    if (symbol != traySymbol_) {
        traySymbol_ = symbol;
        services_.platform.tray->setIcon(Icons::trayIcon(symbol));
    }
    menuContent_->setLines(lines);
    if (dashboardWindow_) dashboardWindow_->setLines(bridge_->model().currentDashboard());
}

}  // namespace Dormiscope
