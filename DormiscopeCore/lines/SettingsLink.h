#pragma once

#include <string>

#include <unicode/locid.h>

namespace DormiscopeCore {

/// A button that opens a settings pane: the dashboard's checks and the Never warning use it.
struct SettingsLink {
    std::string title;
    std::string url;

    /// "Open Energy Settings…", opening `energySettingsURL()`.
    static SettingsLink energySettings(const icu::Locale& locale);

    friend bool operator==(const SettingsLink&, const SettingsLink&) = default;
};

/// The link that opens the Energy settings pane of System Settings, made once per process.
const std::string& energySettingsURL();

}  // namespace DormiscopeCore
