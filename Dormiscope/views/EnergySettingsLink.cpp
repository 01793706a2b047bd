/*
 * Binds a link button to a url: each click passes the stored url to the opener that was moved into
 * the connection.
 */
#include "Dormiscope/views/EnergySettingsLink.h"

namespace Dormiscope {

EnergySettingsLink::EnergySettingsLink(const QString& url, const QString& title, Opener opener,
                                       QWidget* parent)
    : LinkButton(title, parent), url_(url) {
    connect(this, &QAbstractButton::clicked, this,
            [this, opener = std::move(opener)] { opener(url_); });
}

}  // namespace Dormiscope
