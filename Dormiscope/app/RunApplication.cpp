#include "Dormiscope/app/RunApplication.h"

#include <chrono>

#include <QApplication>
#include <QLocale>

#include "Dormiscope/app/AppLanguage.h"
#include "Dormiscope/app/DormiscopeApp.h"
#include "Dormiscope/app/OpenDisplay.h"
#include "DormiscopeCore/report/LogReport.h"
#include "DormiscopeCore/system/ChildProcess.h"
#include "DormiscopeCore/text/Bundle.h"
#include "DormiscopeCore/text/DisplayLocale.h"

namespace Dormiscope {

int runApplication(int argc, char** argv) {
    // Without its resource bundle the program has no words: it stops here, before a display, a
    // thread or a read has started.
    DormiscopeCore::Bundle::module();
    QApplication application = openDisplay(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dormiscope"));
    QApplication::setApplicationVersion(QStringLiteral(DORMISCOPE_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(DORMISCOPE_APPLICATION_ID));
    // The application lives in the tray: closing a window does not end it.
    QGuiApplication::setQuitOnLastWindowClosed(false);

    // The same language is the one the core's texts are written in (its display locale).
    const QString language = appLanguage(QLocale::system().uiLanguages(), shippedLanguages());
    installTranslation(application, language);

    AppServices services{
        .reads = DormiscopeCore::SystemReads::live(),
        .calendar = DormiscopeCore::Calendar::current(),
        .locale = DormiscopeCore::dormiscopeDisplayLocale(icu::Locale::getDefault(),
                                                          language.toStdString()),
        .platform = makePlatformServices(),
    };
    DormiscopeApp app(std::move(services));
    const int status = QApplication::exec();
    // A log read still running is of no use any more: its helper, and the power-log command the
    // helper ends with it, go with the application rather than read on alone.
    DormiscopeCore::endChildren();
    DormiscopeCore::waitForChildren(DormiscopeCore::LogReport::helperLimits.grace +
                                    std::chrono::seconds(1));
    return status;
}

}  // namespace Dormiscope
