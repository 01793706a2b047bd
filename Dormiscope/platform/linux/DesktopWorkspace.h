#pragma once

#include <functional>
#include <vector>

#include <QString>
#include <QStringList>

#include "Dormiscope/platform/Workspace.h"

namespace Dormiscope {

/// Opens links on a Linux desktop. The settings links start the settings program of the desktop
/// named by `XDG_CURRENT_DESKTOP` (GNOME, KDE or XFCE): the first of its candidates found on the
/// `PATH`, started detached with an argument list, never through a shell. Other links go to the
/// desktop's URL handler (`xdg-open`): a web or file link encoded, a link of a scheme of its own
/// (such as "appstream:") as written, and only when the desktop has a handler for that scheme.
class DesktopWorkspace : public Workspace {
public:
    /// Opens a link, as given, with the desktop's URL handler; answers whether it was started.
    using UrlOpener = std::function<bool(const QString&)>;

    /// `currentDesktop` is a colon-separated list of desktop names, as in `XDG_CURRENT_DESKTOP`.
    explicit DesktopWorkspace(QString currentDesktop = qEnvironmentVariable("XDG_CURRENT_DESKTOP"),
                              UrlOpener openUrl = {});

    bool open(const QString& url) override;

    /// A program and its arguments.
    struct Command {
        QString program;
        QStringList arguments;
        friend bool operator==(const Command&, const Command&) = default;
    };
    /// The commands that may show `url` when it is one of the settings links, in the order they
    /// are tried: the power settings for the core's Energy settings link, the autostart settings
    /// for `loginItemsSettingsURL()`, the settings' top level for any other settings link. Empty
    /// for other links, and for desktops without a known program for that page.
    static std::vector<Command> settingsCommands(const QString& url, const QString& currentDesktop);

private:
    bool hasSchemeHandler(const QString& scheme) const;

    QString currentDesktop_;
    UrlOpener openUrl_;
};

}  // namespace Dormiscope
