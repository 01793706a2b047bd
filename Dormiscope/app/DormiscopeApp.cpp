#include "Dormiscope/app/DormiscopeApp.h"

#include <QApplication>
#include <QLocale>

#include "Dormiscope/platform/linux/AutostartLoginItem.h"
#include "Dormiscope/platform/linux/DesktopWorkspace.h"
#include "Dormiscope/platform/linux/LogindWakeObserver.h"
#include "Dormiscope/platform/linux/SoftwareCentreUpdater.h"
#include "Dormiscope/platform/linux/SystemTray.h"
#include "DormiscopeCore/text/DisplayLocale.h"

namespace Dormiscope {

DormiscopeApp::DormiscopeApp(AppServices services, QObject* parent)
    : QObject(parent), services_(std::move(services)) {
    services_.updater->start();
    bridge_ = std::make_unique<ModelBridge>(services_.reads, services_.calendar, services_.locale,
                                            services_.tickInterval);
    bridge_->start();
    if (services_.wakeObserver) {
        connect(services_.wakeObserver.get(), &WakeObserver::didWake, this,
                [this] { bridge_->model().didWake(); });
    }

    menuWindow_ = std::make_unique<MenuWindow>();
    connect(menuWindow_.get(), &MenuWindow::shown, this, [this] { bridge_->model().opened(); });
    connect(menuWindow_.get(), &MenuWindow::dashboardShortcut, this, &DormiscopeApp::openDashboard);
    connect(menuWindow_.get(), &MenuWindow::quitShortcut, this, &DormiscopeApp::quit);

    Tray& tray = *services_.tray;
    connect(&tray, &Tray::activated, this,
            [this] { menuWindow_->toggle(services_.tray->iconGeometry()); });
    connect(&tray, &Tray::menuWindowRequested, this,
            [this] { menuWindow_->present(services_.tray->iconGeometry()); });
    connect(&tray, &Tray::quitRequested, this, &DormiscopeApp::quit);
    connect(bridge_.get(), &ModelBridge::changed, this, &DormiscopeApp::rebuild);
    rebuild();

    if (!tray.isAvailable()) {
        // Without a tray the menu window is the application's only way in: an ordinary window,
        // shown at once, whose closing ends the application.
        menuWindow_->setPopup(false);
        menuWindow_->present(std::nullopt);
        QGuiApplication::setQuitOnLastWindowClosed(true);
    }
}

DormiscopeApp::~DormiscopeApp() = default;

MenuActions DormiscopeApp::menuActions() {
    LoginItem& loginItem = *services_.loginItem;
    return {
        .opened = [this] { bridge_->model().opened(); },
        .checkForUpdates = [this] { services_.updater->checkForUpdates(); },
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
    if (openDashboardWindow_) openDashboardWindow_();
    // The dashboard comes forward by itself when it is shown; the menu window then goes.
    if (menuWindow_->isPopup()) menuWindow_->hide();
}

void DormiscopeApp::checkForUpdates() {
    if (menuWindow_->isPopup()) menuWindow_->hide();
    services_.updater->checkForUpdates();
}

void DormiscopeApp::quit() {
    QCoreApplication::quit();
}

QString DormiscopeApp::appLanguage(const QStringList& uiLanguages, const QStringList& shipped) {
    for (const QString& wanted : uiLanguages) {
        const QLocale::Language language = QLocale(wanted).language();
        if (language == QLocale::English) return QStringLiteral("en");
        for (const QString& offered : shipped) {
            if (language != QLocale::C && QLocale(offered).language() == language) return offered;
        }
    }
    return QStringLiteral("en");
}

void DormiscopeApp::rebuild() {
    const DormiscopeCore::MenuLines lines = bridge_->model().lines();
    services_.tray->setSymbol(QString::fromStdString(lines.icon));
}

int runApplication(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dormiscope"));
    QApplication::setApplicationVersion(QStringLiteral(DORMISCOPE_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(DORMISCOPE_APPLICATION_ID));
    // The application lives in the tray: closing a window does not end it.
    QGuiApplication::setQuitOnLastWindowClosed(false);

    const QString language =
        DormiscopeApp::appLanguage(QLocale::system().uiLanguages(), {QStringLiteral("de")});

    auto workspace = std::make_unique<DesktopWorkspace>();
    Workspace& opener = *workspace;
    AppServices services{
        .reads = DormiscopeCore::SystemReads::live(),
        .calendar = DormiscopeCore::Calendar::current(),
        .locale = DormiscopeCore::dormiscopeDisplayLocale(icu::Locale::getDefault(),
                                                          language.toStdString()),
        .workspace = std::move(workspace),
        .tray = std::make_unique<SystemTray>([](const QString&) { return QIcon(); }),
        .wakeObserver = std::make_unique<LogindWakeObserver>(),
        .loginItem = std::make_unique<AutostartLoginItem>(
            AutostartLoginItem::userConfigHome(), QCoreApplication::applicationFilePath(),
            QStringLiteral(DORMISCOPE_APPLICATION_ID), opener),
        .updater = std::make_unique<SoftwareCentreUpdater>(
            opener, QStringLiteral(DORMISCOPE_APPLICATION_ID), QStringLiteral(DORMISCOPE_VERSION)),
    };
    DormiscopeApp app(std::move(services));
    return QApplication::exec();
}

}  // namespace Dormiscope
