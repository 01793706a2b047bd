#include "Dormiscope/app/RunApplication.h"

#include <chrono>

#include <QApplication>
#include <QLocale>

#include "Dormiscope/app/AppLanguage.h"
#include "Dormiscope/app/DormiscopeApp.h"
#include "DormiscopeCore/model/MenuModel.h"
#include "DormiscopeCore/report/LogReport.h"
#include "DormiscopeCore/system/ChildProcess.h"
#include "DormiscopeCore/text/DisplayLocale.h"

namespace Dormiscope {

namespace {

/// How long the application waits at its end for the reads still running once its helper has
/// ended: they end in moments, but for a live read on a bus that does not answer, which may take
/// five seconds and is then left behind.
constexpr std::chrono::milliseconds readsAtEnd{500};

}  // namespace

int runApplication(int argc, char** argv) {
    QApplication application(argc, argv);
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
    int status = 0;
    {
        DormiscopeApp app(std::move(services));
        status = QApplication::exec();
    }
    // The windows are gone. A log read still running is of no use any more: its helper, and the
    // power-log command the helper ends with it, go with the application rather than read on
    // alone.
    DormiscopeCore::endChildren();
    DormiscopeCore::waitForChildren(DormiscopeCore::LogReport::helperLimits.grace +
                                    std::chrono::seconds(1));
    // What the reads use, static objects among it, must outlive them: a read left behind ends
    // with the program, which then destroys nothing.
    return DormiscopeCore::MenuModel::waitForReadsAtExit(status, readsAtEnd);
}

}  // namespace Dormiscope
