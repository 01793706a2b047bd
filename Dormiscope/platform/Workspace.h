#pragma once

#include <QString>

namespace Dormiscope {

/// Opens links with the desktop: settings pages and ordinary URLs.
class Workspace {
public:
    /// The link to the desktop's settings at their top level; the fallback when a more precise
    /// settings link (such as the core's Energy settings link) cannot be opened.
    static QString systemSettingsURL() { return QStringLiteral("x-apple.systempreferences:"); }
    /// The link to the desktop's settings of the programs that start at login.
    static QString loginItemsSettingsURL() {
        return QStringLiteral("x-apple.systempreferences:com.apple.LoginItems-Settings.extension");
    }

    virtual ~Workspace() = default;

    /// Opens `url`: the core's Energy settings link, `loginItemsSettingsURL()` and
    /// `systemSettingsURL()` open the desktop's own settings programs, anything else goes to the
    /// desktop's URL handler. Answers false when nothing could be started, so the caller can fall
    /// back to another link.
    virtual bool open(const QString& url) = 0;
    /// Opens the settings page `url`, or the desktop's settings at their top level when it does
    /// not open; reports nothing.
    void openSettings(const QString& url) {
        // The answer of the fallback is not looked at: there is nothing further to try.
        if (!open(url)) open(systemSettingsURL());
    }
};

}  // namespace Dormiscope
