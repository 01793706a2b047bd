#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QString>

#include "Dormiscope/platform/Updater.h"
#include "Dormiscope/platform/Workspace.h"

namespace Dormiscope {

/// Updates come with the system's packages: a check opens the application's page in the
/// desktop's software centre (`appstream://<application id>`), where updates of installed
/// packages are offered. When nothing handles that link, a small dialog names the installed
/// version and says where updates come from.
class SoftwareCentreUpdater : public Updater {
public:
    SoftwareCentreUpdater(Workspace& workspace, QString applicationId, QString version);
    ~SoftwareCentreUpdater() override;

    void start() override {}
    void checkForUpdates() override;

    /// The dialog shown last, while it is open.
    QMessageBox* dialog() const { return dialog_; }

private:
    Workspace& workspace_;
    QString applicationId_;
    QString version_;
    QPointer<QMessageBox> dialog_;
};

}  // namespace Dormiscope
