#pragma once

#include <functional>

#include "Dormiscope/views/LinkButton.h"

namespace Dormiscope {

/// A link to a settings page, which a click hands to the opener it was given.
class EnergySettingsLink : public LinkButton {
    Q_OBJECT

public:
    /// Opens a settings page; falling back to another page is the opener's business.
    using Opener = std::function<void(const QString& url)>;

    EnergySettingsLink(const QString& url, const QString& title, Opener opener,
                       QWidget* parent = nullptr);

    QString url() const { return url_; }

private:
    QString url_;
};

}  // namespace Dormiscope
