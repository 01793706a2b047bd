/*
 * Pairs a localized button title with the Energy settings link. The link is built once as a
 * function-local static and handed out by reference.
 */
#include "DormiscopeCore/lines/SettingsLink.h"

#include "DormiscopeCore/text/LocalizedStringResource.h"

namespace DormiscopeCore {

SettingsLink SettingsLink::energySettings(const icu::Locale& locale) {
    return {localized("Open Energy Settings\u2026", locale), energySettingsURL()};
}

const std::string& energySettingsURL() {
    static const std::string url = "x-apple.systempreferences:com.apple.Battery-Settings.extension";
    return url;
}

}  // namespace DormiscopeCore
