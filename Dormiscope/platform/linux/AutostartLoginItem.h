#pragma once

#include <string>

#include <QString>

#include "Dormiscope/platform/LoginItem.h"
#include "Dormiscope/platform/Workspace.h"

namespace Dormiscope {

/// The login item as an XDG autostart entry: `<config home>/autostart/<application id>.desktop`,
/// which the desktop's session manager starts at login. The application starts at login while
/// that entry is a desktop entry that starts this application and is neither hidden nor switched
/// off in GNOME's settings.
class AutostartLoginItem : public LoginItem {
public:
    /// `configHome` is the user's configuration folder (`$XDG_CONFIG_HOME`, by default
    /// `~/.config`); `executable` the absolute path the entry starts.
    AutostartLoginItem(QString configHome, QString executable, QString applicationId,
                       Workspace& workspace);

    /// The user's configuration folder: `$XDG_CONFIG_HOME` when it is an absolute path (the base
    /// directory rules ignore a relative one), else `~/.config`.
    static QString userConfigHome();

    /// Enabled when the entry, read through a link as the session manager reads it, is a
    /// regular file whose `Exec` starts this application: the executable itself, or a link to
    /// it such as the one the installed desktop entry names. A FIFO in its place is not waited
    /// on.
    LoginItemStatus status() const override;
    /// Writes the entry in one step (a reader sees the old file or the new one, never half of
    /// one), or removes it. A link in the entry's place is replaced, never written through. A
    /// write that fails, as on a full disk, leaves the old entry as it was and throws with the
    /// system's message.
    void setEnabled(bool enabled) override;
    /// Opens the desktop's autostart settings, or else the autostart folder, creating it when it
    /// is missing.
    void openSettings() override;

    QString folder() const;
    QString entryPath() const;

private:
    bool startsThisApplication(const std::string& program) const;

    QString configHome_;
    QString executable_;
    QString applicationId_;
    Workspace& workspace_;
};

}  // namespace Dormiscope
