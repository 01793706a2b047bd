/*
 * Checks that dormiscopeDisplayLocale keeps the current locale's script, region and keywords and
 * takes only the language from the app's language. A hyphenated or underscored tag gives the same
 * result. The language falls back to English when the app's language is absent, empty or not a
 * language.
 */
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "DormiscopeCore/text/DisplayLocale.h"

using namespace DormiscopeCore;

TEST(DisplayLocale, ReplacesOnlyTheLanguage) {
    struct Case {
        const char* current;
        std::optional<std::string> appLanguage;
        const char* display;
    };
    const Case cases[] = {
        {"de_CH", "en", "en_CH"},
        {"de_CH", std::nullopt, "en_CH"},
        {"en_US", "pt-BR", "pt_US"},
        {"en_US", "pt_BR", "pt_US"},
        {"de_DE@calendar=buddhist;hours=h12", "fr", "fr_DE@calendar=buddhist;hours=h12"},
        {"sr_Latn_RS", "de", "de_Latn_RS"},
        {"fr_FR", "", "en_FR"},
        {"fr_FR", "not a language", "en_FR"},
    };
    for (const auto& c : cases) {
        // The streamed pair names the failing case, since one loop runs all eight.
        EXPECT_STREQ(dormiscopeDisplayLocale(icu::Locale(c.current), c.appLanguage).getName(),
                     c.display)
            << c.current << " + " << c.appLanguage.value_or("(none)");
    }
}
