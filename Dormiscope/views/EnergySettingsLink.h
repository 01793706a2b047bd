#pragma once

#include "Dormiscope/views/LinkButton.h"

namespace Dormiscope {

class Workspace;

/// A link to a settings page. When the desktop cannot open `url`, it opens the desktop's
/// settings at their top level instead.
class EnergySettingsLink : public LinkButton {
    Q_OBJECT

public:
    /// `workspace` must outlive the link.
    EnergySettingsLink(const QString& url, const QString& title, Workspace& workspace,
                       QWidget* parent = nullptr);

    QString url() const { return url_; }
    /// Opens `url`, or the top-level settings when `url` does not open; reports nothing.
    void open();

private:
    QString url_;
    Workspace& workspace_;
};

}  // namespace Dormiscope
