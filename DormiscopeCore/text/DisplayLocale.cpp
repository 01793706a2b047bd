/*
 * Derives the display locale by parsing the app language with ICU and putting only its language
 * subtag into `current` through a LocaleBuilder; a tag that fails to parse or yields an empty
 * language leaves English.
 */
#include "DormiscopeCore/text/DisplayLocale.h"

#include <algorithm>

#include <unicode/localebuilder.h>

namespace DormiscopeCore {

icu::Locale dormiscopeDisplayLocale(const icu::Locale& current,
                                    const std::optional<std::string>& appLanguage) {
    std::string language = "en";
    if (appLanguage) {
        // Bundles name localizations both ways: "pt-BR" and "pt_BR".
        std::string tag = *appLanguage;
        std::replace(tag.begin(), tag.end(), '_', '-');
        UErrorCode status = U_ZERO_ERROR;
        const auto app = icu::Locale::forLanguageTag(tag, status);
        if (U_SUCCESS(status) && *app.getLanguage() != '\0') language = app.getLanguage();
    }
    UErrorCode status = U_ZERO_ERROR;
    auto display = icu::LocaleBuilder().setLocale(current).setLanguage(language).build(status);
    // When the builder fails, only the bare language survives, without the region or keywords of
    // `current`.
    if (U_FAILURE(status)) return icu::Locale(language.c_str());
    return display;
}

}  // namespace DormiscopeCore
