#include "Dormiscope/platform/linux/SoftwareCentreUpdater.h"

#include <algorithm>
#include <cmath>

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QLabel>

namespace Dormiscope {

namespace {

// The widest the sentence's lines grow before it wraps, in device-independent pixels: a
// comfortable measure for reading, and a dialog well within the smallest screens.
constexpr int sentenceMeasure = 420;

/// Gives the message box's sentence the width of its line, up to `sentenceMeasure`. The box
/// sizes itself to its first line and its guess of the title bar's room, and squeezes the
/// sentence under them: a short first line left it a narrow column over four lines, and a
/// window too narrow for its title in the window manager's frame.
void sizeToText(QMessageBox& dialog) {
    auto* sentence = dialog.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
    if (sentence == nullptr) return;
    const double line = QFontMetricsF(sentence->font()).horizontalAdvance(sentence->text());
    // One pixel more than the line, so the rounding of a laid-out line cannot wrap its last word.
    sentence->setMinimumWidth(std::min(static_cast<int>(std::ceil(line)) + 1, sentenceMeasure));
}

}  // namespace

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
        sizeToText(*dialog_);
        dialog_->setWindowModality(Qt::NonModal);
        dialog_->setAttribute(Qt::WA_DeleteOnClose);
    }
    dialog_->show();
    dialog_->raise();
    dialog_->activateWindow();
}

}  // namespace Dormiscope
