#include "Dormiscope/views/EnergySettingsLink.h"

#include "Dormiscope/platform/Workspace.h"

namespace Dormiscope {

EnergySettingsLink::EnergySettingsLink(const QString& url, const QString& title,
                                       Workspace& workspace, QWidget* parent)
    : LinkButton(title, parent), url_(url), workspace_(workspace) {
    connect(this, &QAbstractButton::clicked, this, &EnergySettingsLink::open);
}

void EnergySettingsLink::open() {
    // The answer of the fallback is not looked at: there is nothing further to try.
    if (!workspace_.open(url_)) workspace_.open(Workspace::systemSettingsURL());
}

}  // namespace Dormiscope
