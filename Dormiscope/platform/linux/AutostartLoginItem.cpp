#include "Dormiscope/platform/linux/AutostartLoginItem.h"

#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

#include "Dormiscope/platform/linux/AutostartEntry.h"
#include "DormiscopeCore/system/FileContents.h"

namespace Dormiscope {

namespace {

/// Far above any desktop entry, even one with the names of many languages; the menu reads the
/// entry each time it opens.
constexpr std::size_t maximumEntrySize = std::size_t{1} << 20;

[[noreturn]] void fail(const QString& message) {
    throw std::runtime_error(message.toStdString());
}

std::filesystem::path localPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

/// Creates `path` with its parents; fails with the system's message.
void makeFolder(const QString& path) {
    std::error_code error;
    std::filesystem::create_directories(localPath(path), error);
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
    const QString configured = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (QDir::isAbsolutePath(configured)) return configured;
    return QDir::homePath() + QStringLiteral("/.config");
}

QString AutostartLoginItem::folder() const {
    return configHome_ + QStringLiteral("/autostart");
}

QString AutostartLoginItem::entryPath() const {
    return folder() + u'/' + applicationId_ + QStringLiteral(".desktop");
}

LoginItemStatus AutostartLoginItem::status() const {
    const auto bytes = DormiscopeCore::fileContents(localPath(entryPath()), maximumEntrySize);
    const auto program = bytes ? autostartProgram(*bytes) : std::nullopt;
    return program && startsThisApplication(*program) ? LoginItemStatus::enabled
                                                      : LoginItemStatus::notRegistered;
}

bool AutostartLoginItem::startsThisApplication(const std::string& program) const {
    const auto executable = localPath(executable_);
    if (program == executable) return true;
    // An entry that the desktop's settings copied from the installed desktop entry names the
    // program by its link in the folder of programs.
    std::error_code error;
    return program.starts_with('/') && std::filesystem::equivalent(program, executable, error);
}

void AutostartLoginItem::setEnabled(bool enabled) {
    const QString path = entryPath();
    const QFileInfo existing(path);
    if (!enabled) {
        QFile entry(path);
        if ((existing.exists() || existing.isSymLink()) && !entry.remove()) {
            fail(entry.errorString());
        }
        return;
    }
    makeFolder(folder());
    // QSaveFile writes through a link to the file it names, wherever that is, or creates it
    // there when it is missing: a link in the entry's place goes first.
    if (existing.isSymLink()) {
        std::error_code error;
        std::filesystem::remove(localPath(path), error);
        if (error) fail(QString::fromStdString(error.message()));
    }
    QSaveFile entry(path);
    // WORKAROUND: unbuffered, so that a failed write shows where it happens. Qt 6.4 writes a
    // buffer out when it commits, forgets a failure there (a full disk), and replaces the entry
    // with what got written, if anything.
    if (!entry.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) fail(entry.errorString());
    const std::string text =
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Name=Dormiscope\n"
        "Exec=" +
        execArgument(QFile::encodeName(executable_).toStdString()) +
        "\n"
        "Terminal=false\n"
        "X-GNOME-Autostart-enabled=true\n";
    const auto size = static_cast<qint64>(text.size());
    // A write cut short says nothing; the next one fails with the cause.
    for (qint64 written = 0; written < size;) {
        const qint64 more = entry.write(text.data() + written, size - written);
        if (more <= 0) {
            const QString error = entry.errorString();
            // The new file is then removed, and the entry stays as it was.
            entry.cancelWriting();
            fail(error);
        }
        written += more;
    }
    // The commit syncs the new file to the disk but ignores a failure to: a file system may
    // report a full disk only then.
    if (::fsync(entry.handle()) != 0) {
        const int error = errno;
        entry.cancelWriting();
        fail(QString::fromStdString(std::system_category().message(error)));
    }
    if (!entry.commit()) fail(entry.errorString());
}

void AutostartLoginItem::openSettings() {
    if (workspace_.open(Workspace::loginItemsSettingsURL())) return;
    makeFolder(folder());
    if (!workspace_.open(QUrl::fromLocalFile(folder()).toString())) {
        fail(QCoreApplication::translate("LoginItem", "Nothing could open the folder %1.")
                 .arg(folder()));
    }
}

}  // namespace Dormiscope
