#pragma once

#include <QString>

namespace Dormiscope {

/// Opens links with the desktop: settings pages and ordinary URLs.
class Workspace {
public:
    /// The link to the desktop's settings at their top level; the fallback when a more precise
    /// settings link (such as the core's Energy settings link) cannot be opened.
    static QString systemSettingsURL() { return QStringLiteral("x-apple.systempreferences:"); }

    virtual ~Workspace() = default;

    /// Opens `url`: the core's Energy settings link and `systemSettingsURL()` open the desktop's
    /// own settings programs, anything else goes to the desktop's URL handler. Answers false when
    /// nothing could be started, so the caller can fall back to another link.
    virtual bool open(const QString& url) = 0;
};

}  // namespace Dormiscope
