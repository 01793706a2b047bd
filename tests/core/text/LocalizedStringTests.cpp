/*
 * Checks that LocalizedStringResource and the localized and localizedStyled helpers look a key up
 * in a bundle's JSON tables for a locale and then fill its placeholders. When a language has no
 * entry, or the entry does not fit the key's placeholders, the key itself is used. The fixture
 * bundle under DORMISCOPE_FIXTURES_DIR holds both fitting and faulty entries. The core's own
 * bundle is walked to check every table it ships.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "DormiscopeCore/text/Bundle.h"
#include "DormiscopeCore/text/LocalizedStringResource.h"

using namespace DormiscopeCore;
namespace fs = std::filesystem;
using Runs = std::vector<StyledText::Run>;

namespace {

// Bundle whose tables the lookup tests read in place of the core's own bundle.
const fs::path translations = fs::path(DORMISCOPE_FIXTURES_DIR) / "Translations.bundle";

// Builds a resource from key and arguments, then points it at the fixture bundle and the named
// locale, leaving the table at its default.
LocalizedStringResource fixture(std::string key, const char* locale,
                                std::vector<FormatArgument> arguments = {}) {
    LocalizedStringResource resource(std::move(key), std::move(arguments));
    resource.bundleURL = translations;
    resource.locale = icu::Locale(locale);
    return resource;
}

}  // namespace

TEST(LocalizedStringResource, StartsWithTheDefaults) {
    // With nothing set, a resource reads the Localizable table of the core's bundle in the default
    // locale, and resolve fills the key's placeholder with 3.
    const LocalizedStringResource resource("%lld wakes", {3});
    EXPECT_EQ(resource.key, "%lld wakes");
    EXPECT_EQ(resource.table, "Localizable");
    EXPECT_EQ(resource.bundleURL, Bundle::module().url());
    EXPECT_EQ(resource.locale, icu::Locale::getDefault());
    EXPECT_EQ(resource.arguments, (std::vector<FormatArgument>{3}));
    EXPECT_EQ(resource.resolve(), "3 wakes");
}

TEST(LocalizedStringResource, UsesOnlyTranslationsThatFitTheKey) {
    struct Case {
        const char* key;
        const char* locale;
        std::vector<FormatArgument> arguments;
        const char* text;
    };
    // A translation may reorder positional arguments, as the German Bluetooth line shows. When the
    // German entry has another placeholder kind, drops one, or leaves an argument out, the English
    // key is filled instead. French has no entry, so the key comes back.
    const Case cases[] = {
        {"Hello", "de_DE", {}, "Hallo"},
        {"Hello", "de_CH", {}, "Hallo"},
        {"Street", "de_CH", {}, "Strasse"},
        {"Hello", "en_US", {}, "Hello"},
        {"Hello", "fr_FR", {}, "Hello"},
        {"Not translated: %lld", "de_DE", {4}, "Not translated: 4"},
        {"%1$@ woke the Mac %2$lld times",
         "de_DE",
         {"Bluetooth", 3},
         "3-mal weckte Bluetooth den Mac"},
        {"%1$@ woke the Mac %2$lld times",
         "en_US",
         {"Bluetooth", 3},
         "Bluetooth woke the Mac 3 times"},
        // Padding is the translation's own choice.
        {"Awake %lld:%02lld", "de_DE", {1, 5}, "Wach 1:5"},
        // Faulty translations: another kind, a placeholder dropped, an argument left out.
        {"%lld minutes asleep", "de_DE", {5}, "5 minutes asleep"},
        {"%lld wakes", "de_DE", {2}, "2 wakes"},
        {"%@ and %@", "de_DE", {"a", "b"}, "a and b"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fixture(c.key, c.locale, c.arguments).resolve(), c.text)
            << c.key << " in " << c.locale;
    }
    // Setting table reads another file of the same language, so the same key can give another
    // text.
    auto other = fixture("Hello", "de_DE");
    other.table = "Other";
    EXPECT_EQ(other.resolve(), "Guten Tag");
}

TEST(LocalizedStringResource, StyledTranslationKeepsTheArgumentsEmphasis) {
    // The strong argument stays its own bold run wherever the German word order puts it.
    const auto resource =
        fixture("%1$@ woke the Mac %2$lld times", "de_DE", {StyledText::strong("Bluetooth"), 3});
    EXPECT_EQ(resource.resolveStyled().runs(),
              (Runs{{"3-mal weckte ", false}, {"Bluetooth", true}, {" den Mac", false}}));
}

TEST(Localized, TheSameBuilderInTwoLocales) {
    // The inner localized call translates the argument before the outer format is resolved. The
    // outer key comes back untranslated in both locales, so only the bold run differs.
    const auto build = [](const icu::Locale& locale) {
        return localizedStyled("%@ and %lld more", locale,
                               {StyledText::strong(localized("Spotlight indexing", locale)), 2});
    };
    EXPECT_EQ(build(icu::Locale("de_DE")).runs(),
              (Runs{{"Spotlight-Indexierung", true}, {" and 2 more", false}}));
    EXPECT_EQ(build(icu::Locale("en_US")).runs(),
              (Runs{{"Spotlight indexing", true}, {" and 2 more", false}}));
}

TEST(Localized, CoreTable) {
    struct Case {
        const char* locale;
        const char* text;
    };
    // de_CH and bare de also reach the German entry, while fr_FR gets the key back.
    const Case cases[] = {
        {"de_DE", "Spotlight-Indexierung"}, {"de_CH", "Spotlight-Indexierung"},
        {"de", "Spotlight-Indexierung"},    {"en_US", "Spotlight indexing"},
        {"fr_FR", "Spotlight indexing"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(localized("Spotlight indexing", icu::Locale(c.locale)), c.text) << c.locale;
    }
    // The key comes back with its placeholders filled, 3 and 5 in order.
    EXPECT_EQ(localized("%lld of %lld holders", icu::Locale("de_DE"), {3, 5}), "3 of 5 holders");
}

// A faulty entry would be dropped silently at run time, so every table of the core's bundle is
// checked here: each must be read as a whole, and each translation must fit its key.
TEST(Localized, EveryCoreTranslationFitsItsKey) {
    // Counts tables read, so a bundle with no tables fails the last check instead of passing with
    // nothing checked.
    std::size_t tables = 0;
    // The bundle holds one folder per language, each holding table files.
    for (const auto& language : fs::directory_iterator(Bundle::module().url())) {
        for (const auto& table : fs::directory_iterator(language.path())) {
            SCOPED_TRACE(table.path().string());
            ++tables;
            std::ifstream file(table.path());
            // Parsing without exceptions gives a discarded value on malformed JSON, which the
            // object check then rejects.
            const auto json = nlohmann::json::parse(file, nullptr, false);
            ASSERT_TRUE(json.is_object());
            EXPECT_FALSE(json.empty());
            for (const auto& [key, value] : json.items()) {
                ASSERT_TRUE(value.is_string()) << key;
                EXPECT_TRUE(samePlaceholders(key, value.get<std::string>())) << key;
            }
        }
    }
    EXPECT_GT(tables, 0u);
}
