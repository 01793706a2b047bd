/*
 * Lists the languages that have a translation in the resources, picks the first of the user's
 * languages that matches one by language part alone, and installs the translators for it. The list
 * from shippedLanguages is what appLanguage takes as `shipped`, and its answer is what
 * installTranslation takes.
 */
#include "Dormiscope/app/AppLanguage.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

namespace Dormiscope {

namespace {

const QString english = QStringLiteral("en");
const QString translationsFolder = QStringLiteral(":/i18n");
const QString translationPrefix = QStringLiteral("Dormiscope_");

/// The language part of a language tag: "de" of "de-DE" and of "de_DE".
QString languageOf(const QString& tag) {
    // Case does not matter: "PT_br" gives "pt".
    return tag.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0).toLower();
}

}  // namespace

QStringList shippedLanguages() {
    QStringList languages{english};
    const QStringList files =
        QDir(translationsFolder)
            .entryList({translationPrefix + QStringLiteral("*.qm")}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        // "Dormiscope_de.qm" gives "de": the prefix and ".qm" are cut off.
        languages.append(file.mid(translationPrefix.size()).chopped(3));
    }
    return languages;
}

QString appLanguage(const QStringList& uiLanguages, const QStringList& shipped) {
    for (const QString& tag : uiLanguages) {
        const QString language = languageOf(tag);
        for (const QString& candidate : shipped) {
            // The shipped name is returned, not the user's tag: "de-DE" selects "de".
            if (languageOf(candidate) == language) return candidate;
        }
    }
    return english;
}

bool installTranslation(QCoreApplication& application, const QString& language) {
    if (languageOf(language) == english) return false;
    auto* own = new QTranslator(&application);
    // A translation that fails to load is deleted and never installed.
    if (!own->load(translationPrefix + language, translationsFolder)) {
        delete own;
        return false;
    }
    QCoreApplication::installTranslator(own);
    // Qt's own texts (the buttons of standard dialogs) follow when the system has them.
    auto* qt = new QTranslator(&application);
    // A missing Qt translation leaves the answer true.
    if (qt->load(QStringLiteral("qtbase_") + language,
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qt);
    } else {
        delete qt;
    }
    return true;
}

}  // namespace Dormiscope
