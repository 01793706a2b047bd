#include "Dormiscope/platform/linux/AutostartLoginItem.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextStream>
#include <QUrl>

namespace Dormiscope {

namespace {

[[noreturn]] void fail(const QString& message) {
    throw std::runtime_error(message.toStdString());
}

/// Creates `path` with its parents; fails with the system's message.
void makeFolder(const QString& path) {
    std::error_code error;
    std::filesystem::create_directories(QFile::encodeName(path).toStdString(), error);
    if (error) fail(QString::fromStdString(error.message()));
}

}  // namespace

AutostartLoginItem::AutostartLoginItem(QString configHome, QString executable,
                                       QString applicationId, Workspace& workspace)
    : configHome_(std::move(configHome)),
      executable_(std::move(executable)),
      applicationId_(std::move(applicationId)),
      workspace_(workspace) {}

QString AutostartLoginItem::userConfigHome() {
    // Honours XDG_CONFIG_HOME when it is an absolute path, as the base directory rules say.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QString AutostartLoginItem::folder() const {
    return configHome_ + QStringLiteral("/autostart");
}

QString AutostartLoginItem::entryPath() const {
    return folder() + u'/' + applicationId_ + QStringLiteral(".desktop");
}

LoginItemStatus AutostartLoginItem::status() const {
    QFile entry(entryPath());
    if (!entry.open(QIODevice::ReadOnly | QIODevice::Text)) return LoginItemStatus::notRegistered;
    QTextStream lines(&entry);
    bool mainGroup = false;
    while (!lines.atEnd()) {
        const QString line = lines.readLine().trimmed();
        if (line.startsWith(u'[')) {
            mainGroup = line == QLatin1String("[Desktop Entry]");
        } else if (mainGroup) {
            const auto equals = line.indexOf(u'=');
            if (equals <= 0) continue;
            const QString key = line.left(equals).trimmed();
            const QString value = line.mid(equals + 1).trimmed();
            // GNOME's startup-applications settings switch an entry off with their own key.
            if ((key == QLatin1String("Hidden") && value == QLatin1String("true")) ||
                (key == QLatin1String("X-GNOME-Autostart-enabled") &&
                 value == QLatin1String("false"))) {
                return LoginItemStatus::notRegistered;
            }
        }
    }
    return LoginItemStatus::enabled;
}

void AutostartLoginItem::setEnabled(bool enabled) {
    if (!enabled) {
        QFile entry(entryPath());
        if (entry.exists() && !entry.remove()) fail(entry.errorString());
        return;
    }
    makeFolder(folder());
    QSaveFile entry(entryPath());
    if (!entry.open(QIODevice::WriteOnly)) fail(entry.errorString());
    const QString text = QStringLiteral(
                             "[Desktop Entry]\n"
                             "Type=Application\n"
                             "Name=Dormiscope\n"
                             "Exec=%1\n"
                             "Terminal=false\n"
                             "X-GNOME-Autostart-enabled=true\n")
                             .arg(execArgument(executable_));
    entry.write(text.toUtf8());
    if (!entry.commit()) fail(entry.errorString());
}

void AutostartLoginItem::openSettings() {
    // Nothing to report: the row that offers this shows no failure of its own.
    if (QDir().mkpath(folder())) workspace_.open(QUrl::fromLocalFile(folder()).toString());
}

QString AutostartLoginItem::execArgument(const QString& argument) {
    QString quoted = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted += u'\\';
        quoted += c;
        // A literal percent sign would otherwise start a field code.
        if (c == u'%') quoted += u'%';
    }
    quoted += u'"';
    // The value is a desktop entry string as well, whose escapes are undone before the quoting.
    QString value;
    for (const QChar c : quoted) {
        switch (c.unicode()) {
            case u'\\':
                value += QStringLiteral("\\\\");
                break;
            case u'\n':
                value += QStringLiteral("\\n");
                break;
            case u'\t':
                value += QStringLiteral("\\t");
                break;
            case u'\r':
                value += QStringLiteral("\\r");
                break;
            default:
                value += c;
        }
    }
    return value;
}

}  // namespace Dormiscope
