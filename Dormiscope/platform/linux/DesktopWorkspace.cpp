#include "Dormiscope/platform/linux/DesktopWorkspace.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "DormiscopeCore/lines/SettingsLink.h"

namespace Dormiscope {

namespace {

constexpr auto settingsScheme = "x-apple.systempreferences";

/// The settings programs of one desktop, each page with the commands that may show it, the
/// first found on the PATH winning.
struct DesktopSettings {
    const char* desktop;
    std::vector<DesktopWorkspace::Command> power;
    std::vector<DesktopWorkspace::Command> loginItems;
    std::vector<DesktopWorkspace::Command> settings;
};

/// Hands `url` to the desktop's URL handler, as written.
bool openWithTheDesktop(const QString& url) {
    // WORKAROUND: QDesktopServices hands the handler the link as QUrl writes it again, its host
    // in lower case. xdg-open takes it as written; Qt's own search for a browser serves only
    // where xdg-open is missing.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) return QDesktopServices::openUrl(QUrl(url));
    return QProcess::startDetached(opener, {url});
}

const std::vector<DesktopSettings>& knownDesktops() {
    static const std::vector<DesktopSettings> desktops = {
        // GNOME's own settings have no page of programs started at login; Tweaks has one, when
        // it is installed, but no argument that opens it.
        {"GNOME",
         {{"gnome-control-center", {"power"}}},
         {{"gnome-tweaks", {}}},
         {{"gnome-control-center", {}}}},
        // Plasma 6 opens a module by its plugin name, alone or inside System Settings; Plasma 5
        // named the autostart module "autostart".
        {"KDE",
         {{"systemsettings", {"kcm_powerdevilprofilesconfig"}}},
         {{"kcmshell6", {"kcm_autostart"}},
          {"systemsettings", {"kcm_autostart"}},
          {"kcmshell5", {"autostart"}}},
         {{"systemsettings", {}}}},
        // The session settings show their autostart list on a tab of their own.
        {"XFCE",
         {{"xfce4-power-manager-settings", {}}},
         {{"xfce4-session-settings", {}}},
         {{"xfce4-settings-manager", {}}}},
    };
    return desktops;
}

}  // namespace

DesktopWorkspace::DesktopWorkspace(QString currentDesktop, UrlOpener openUrl)
    : currentDesktop_(std::move(currentDesktop)), openUrl_(std::move(openUrl)) {
    if (!openUrl_) openUrl_ = openWithTheDesktop;
}

std::vector<DesktopWorkspace::Command> DesktopWorkspace::settingsCommands(
    const QString& url, const QString& currentDesktop) {
    if (QUrl(url).scheme() != QLatin1String(settingsScheme)) return {};
    // The first desktop of the list that we know decides, as the desktop entry rules read it.
    for (const auto& name : currentDesktop.split(u':', Qt::SkipEmptyParts)) {
        for (const auto& desktop : knownDesktops()) {
            if (name.compare(QLatin1String(desktop.desktop), Qt::CaseInsensitive) != 0) continue;
            if (url == QString::fromStdString(DormiscopeCore::energySettingsURL())) {
                return desktop.power;
            }
            if (url == loginItemsSettingsURL()) return desktop.loginItems;
            return desktop.settings;
        }
    }
    return {};
}

bool DesktopWorkspace::open(const QString& url) {
    const QUrl parsed(url);
    if (parsed.scheme() == QLatin1String(settingsScheme)) {
        for (const auto& command : settingsCommands(url, currentDesktop_)) {
            const QString program = QStandardPaths::findExecutable(command.program);
            if (!program.isEmpty()) return QProcess::startDetached(program, command.arguments);
        }
        return false;
    }
    if (!parsed.isValid() || parsed.scheme().isEmpty()) return false;
    const QString scheme = parsed.scheme();
    const bool common = parsed.isLocalFile() || scheme == QLatin1String("http") ||
                        scheme == QLatin1String("https") || scheme == QLatin1String("mailto");
    if (!common && !hasSchemeHandler(scheme)) return false;
    // Web and file links go encoded, where the case of a host does not matter; a link of a
    // scheme of its own goes as written, since QUrl writes its host in lower case and there it
    // may be an application id ("appstream://org.dormiscope.Dormiscope").
    return openUrl_(common ? QString::fromLatin1(parsed.toEncoded()) : url);
}

bool DesktopWorkspace::hasSchemeHandler(const QString& scheme) const {
    // The desktop's URL handler starts happily for a scheme nobody handles and then fails where
    // we cannot see it; the MIME database says beforehand whether a handler is registered.
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty()) return true;
    QProcess query;
    query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"),
                          QStringLiteral("x-scheme-handler/") + scheme});
    if (!query.waitForFinished(5000)) {
        query.kill();
        query.waitForFinished();
        return false;
    }
    return query.exitCode() == 0 && !query.readAllStandardOutput().trimmed().isEmpty();
}

}  // namespace Dormiscope
