#pragma once

#include <QString>
#include <QStringList>

class QCoreApplication;

namespace Dormiscope {

/// The languages the application has its own texts in: English, in which the texts are written,
/// and every language of a translation in its resources.
QStringList shippedLanguages();

/// The language the application speaks: the first of the user's `uiLanguages` (such as
/// "de-DE", "pt_BR" or "en") whose language the application ships, as named in `shipped`;
/// "en" when there is none.
QString appLanguage(const QStringList& uiLanguages, const QStringList& shipped);

/// Installs the application's translation into `language` (and Qt's own, where the system has
/// it) into `application`. English needs none. Answers whether the application's translation
/// is in use.
bool installTranslation(QCoreApplication& application, const QString& language);

}  // namespace Dormiscope
