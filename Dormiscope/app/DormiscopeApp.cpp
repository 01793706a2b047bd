#include "Dormiscope/app/DormiscopeApp.h"

#include <QApplication>
#include <QLocale>

#include "Dormiscope/app/AppLanguage.h"

namespace Dormiscope {

int runApplication(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dormiscope"));
    // The same language is the one the core's texts are written in (its display locale).
    const QString language = appLanguage(QLocale::system().uiLanguages(), shippedLanguages());
    installTranslation(application, language);
    return QApplication::exec();
}

}  // namespace Dormiscope
