#include "Dormiscope/platform/linux/SoftwareCentreUpdater.h"

#include <QCoreApplication>

namespace Dormiscope {

SoftwareCentreUpdater::SoftwareCentreUpdater(Workspace& workspace, QString applicationId,
                                             QString version)
    : workspace_(workspace),
      applicationId_(std::move(applicationId)),
      version_(std::move(version)) {}

SoftwareCentreUpdater::~SoftwareCentreUpdater() {
    delete dialog_;
}

void SoftwareCentreUpdater::checkForUpdates() {
    if (workspace_.open(QStringLiteral("appstream://") + applicationId_)) return;
    if (!dialog_) {
        // Not modal: the menu-bar application has no window of its own to block.
        dialog_ = new QMessageBox(
            QMessageBox::Information, QCoreApplication::translate("Updater", "Check for Updates"),
            QCoreApplication::translate("Updater", "Dormiscope %1").arg(version_), QMessageBox::Ok);
        dialog_->setInformativeText(QCoreApplication::translate(
            "Updater", "Updates of Dormiscope come with your system\u2019s packages."));
        dialog_->setWindowModality(Qt::NonModal);
        dialog_->setAttribute(Qt::WA_DeleteOnClose);
    }
    dialog_->show();
    dialog_->raise();
    dialog_->activateWindow();
}

}  // namespace Dormiscope
