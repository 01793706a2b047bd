#pragma once

#include <QString>

#include "Dormiscope/platform/LoginItem.h"
#include "Dormiscope/platform/Workspace.h"

namespace Dormiscope {

/// The login item as an XDG autostart entry: `<config home>/autostart/<application id>.desktop`,
/// which the desktop's session manager starts at login. The application starts at login while
/// that entry exists and is neither hidden nor switched off in GNOME's settings.
class AutostartLoginItem : public LoginItem {
public:
    /// `configHome` is the user's configuration folder (`$XDG_CONFIG_HOME`, by default
    /// `~/.config`); `executable` the absolute path the entry starts.
    AutostartLoginItem(QString configHome, QString executable, QString applicationId,
                       Workspace& workspace);

    /// The user's configuration folder: `$XDG_CONFIG_HOME`, else `~/.config`.
    static QString userConfigHome();

    LoginItemStatus status() const override;
    /// Writes the entry in one step (a reader sees the old file or the new one, never half of
    /// one), or removes it.
    void setEnabled(bool enabled) override;
    /// Opens the autostart folder, creating it when it is missing.
    void openSettings() override;

    QString folder() const;
    QString entryPath() const;

    /// `argument` quoted for an `Exec=` value of a desktop entry so that unquoting gives it back
    /// unchanged, as one argument: in double quotes, with `"`, `` ` ``, `$` and `\` escaped by
    /// a backslash, `%` doubled, and the value then escaped as a desktop entry string.
    static QString execArgument(const QString& argument);

private:
    QString configHome_;
    QString executable_;
    QString applicationId_;
    Workspace& workspace_;
};

}  // namespace Dormiscope
