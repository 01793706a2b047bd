/*
 * Checks RightNow, the block telling what keeps the Mac awake at the moment, its per-holder rows,
 * and NeverWarning, the notice shown when sleep is set to Never. RightNow's style and texts depend
 * on whether assertions could be read, whether any holder exists and whether the display is on,
 * while sleepIsNever and powerNap affect only NeverWarning. Row texts are compared with
 * CopyItem::rowItems, and the warning's link with energySettingsURL and DashboardLines::Link, so
 * the menu and the dashboard open the same settings pane.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DormiscopeCore/lines/DashboardLines.h"
#include "DormiscopeCore/lines/RightNow.h"
#include "DormiscopeCore/lines/SettingsLink.h"

using namespace DormiscopeCore;

namespace {

const icu::Locale english("en_US");
const icu::Locale german("de_DE");

// Holders left as nullopt means unreadable assertions; displayHold and sleepIsNever are set
// independently.
LiveStatus status(std::optional<std::vector<LiveHolder>> holders, bool displayHold,
                  std::optional<bool> sleepIsNever = std::nullopt) {
    LiveStatus live;
    live.holders = std::move(holders);
    live.displayHold = displayHold;
    live.sleepIsNever = sleepIsNever;
    return live;
}

// The first holder has three holds and two sources, the second one hold whose source is its own
// identity.
const std::vector<LiveHolder> twoHolders = {
    {"Spotlight indexing", 3, {"mds", "mds_stores"}},
    {"backupd", 1, {"backupd"}},
};

}  // namespace

TEST(RightNow, TitlesFollowTheLiveStatus) {
    using Style = RightNow::Style;
    struct Case {
        const char* title;
        LiveStatus live;
        Style style;
        std::string heading;
        std::optional<std::string> subtitle;
        std::optional<std::string> chip;
        std::size_t rows;
        std::optional<std::string> footnote;
    };
    // Unreadable assertions win over the display flag. With no holders the display changes only
    // the title and subtitle; with holders it becomes a footnote, and each holder gets a row.
    const Case cases[] = {
        {"unreadable", status(std::nullopt, false), Style::unknown, "Status unknown",
         "Could not read live assertions.", std::nullopt, 0, std::nullopt},
        {"unreadable with the display on", status(std::nullopt, true), Style::unknown,
         "Status unknown", "Could not read live assertions.", std::nullopt, 0, std::nullopt},
        {"only the display", status(std::vector<LiveHolder>{}, true), Style::calm,
         "Free to sleep when the display is off",
         "Nothing besides the display being on is keeping the Mac awake.", std::nullopt, 0,
         std::nullopt},
        {"nothing", status(std::vector<LiveHolder>{}, false), Style::calm, "Free to sleep",
         "No app is keeping your Mac awake.", std::nullopt, 0, std::nullopt},
        {"holders and the display", status(twoHolders, true), Style::keptAwake,
         "Kept awake right now", std::nullopt, "Not sleeping", 2, "Also: the display is on."},
        {"holders alone", status(twoHolders, false), Style::keptAwake, "Kept awake right now",
         std::nullopt, "Not sleeping", 2, std::nullopt},
    };
    for (const auto& c : cases) {
        const RightNow rightNow(c.live, english);
        EXPECT_EQ(rightNow.style, c.style) << c.title;
        EXPECT_EQ(rightNow.title, c.heading) << c.title;
        EXPECT_EQ(rightNow.subtitle, c.subtitle) << c.title;
        EXPECT_EQ(rightNow.chip, c.chip) << c.title;
        EXPECT_EQ(rightNow.rows.size(), c.rows) << c.title;
        EXPECT_EQ(rightNow.footnote, c.footnote) << c.title;
    }
}

// Rows keep the holders' order and each equals the row built from its holder alone; turning on
// sleepIsNever and powerNap must leave the whole block equal.
TEST(RightNow, RowsKeepTheHoldersOrderAndIgnoreThePreferences) {
    const RightNow rightNow(status(twoHolders, false), english);
    ASSERT_EQ(rightNow.rows.size(), 2u);
    EXPECT_EQ(rightNow.rows[0], RightNow::Row(twoHolders[0], english));
    EXPECT_EQ(rightNow.rows[1], RightNow::Row(twoHolders[1], english));

    auto withPreferences = status(twoHolders, false, true);
    withPreferences.powerNap = true;
    EXPECT_EQ(RightNow(withPreferences, english), rightNow);
}

TEST(RightNow, GermanTexts) {
    const RightNow kept(status(twoHolders, true), german);
    EXPECT_EQ(kept.title, "Wird gerade wach gehalten");
    EXPECT_EQ(kept.chip, "Kein Ruhezustand");
    EXPECT_EQ(kept.footnote, "Au\u00DFerdem ist der Bildschirm eingeschaltet.");
    EXPECT_EQ(RightNow(status(std::nullopt, false), german).title, "Status unbekannt");
}

// With more than one hold the detail is the hold count; with one hold it is the first source, or
// empty when that source equals the identity or there is none. copyName appears only when no
// source equals the shown name.
TEST(RightNowRow, NameDetailAndCopyItems) {
    struct Case {
        const char* title;
        LiveHolder holder;
        const icu::Locale& locale;
        std::string name;
        std::string detail;
        bool copiesName;
    };
    const Case cases[] = {
        {"several holds, whatever the sources",
         {"backupd", 3, {"backupd", "com.apple.backupd"}},
         english,
         "backupd",
         "3 holds",
         false},
        {"several holds in German",
         {"Spotlight indexing", 2, {"mds"}},
         german,
         "Spotlight-Indexierung",
         "2 Zusicherungen",
         true},
        {"one hold shows its first source",
         {"Spotlight indexing", 1, {"mds", "mds_stores"}},
         english,
         "Spotlight indexing",
         "mds",
         true},
        {"a source that is the identity",
         {"backupd", 1, {"backupd"}},
         english,
         "backupd",
         "",
         false},
        {"no sources", {"backupd", 1, {}}, english, "backupd", "", true},
        // The detail compares with the identity, the copy entries with the translated name.
        {"a source that is the untranslated identity",
         {"Spotlight indexing", 1, {"Spotlight indexing"}},
         german,
         "Spotlight-Indexierung",
         "",
         true},
        {"only a later source is the identity",
         {"backupd", 1, {"backup", "backupd"}},
         english,
         "backupd",
         "backup",
         false},
    };
    for (const auto& c : cases) {
        const RightNow::Row row(c.holder, c.locale);
        EXPECT_EQ(row.name, c.name) << c.title;
        EXPECT_EQ(row.detail, c.detail) << c.title;
        // The expected copy items are built from the shown name, translated where the locale has a
        // translation.
        const auto items = CopyItem::rowItems(c.name, c.holder.sources, c.locale);
        EXPECT_EQ(row.copySources, items.copySources) << c.title;
        EXPECT_EQ(row.copyName, items.copyName) << c.title;
        EXPECT_EQ(row.copyName.has_value(), c.copiesName) << c.title;
    }
}

// The warning appears only when sleepIsNever is true: unreadable assertions with no setting give
// none, holders with false give none, and unreadable assertions with true still warn.
TEST(NeverWarning, OnlyWhenSleepIsSetToNever) {
    EXPECT_EQ(NeverWarning::make(status(std::nullopt, false), english), std::nullopt);
    EXPECT_EQ(NeverWarning::make(status(twoHolders, false, false), english), std::nullopt);

    const auto warning = NeverWarning::make(status(std::nullopt, false, true), english);
    ASSERT_TRUE(warning);
    EXPECT_EQ(warning->title, "Sleep is set to Never");
    EXPECT_EQ(warning->menuBody, "Your Mac won't go to sleep on its own, even when idle.");
    EXPECT_EQ(warning->dashboardBody,
              "Turn off \"Prevent your Mac from automatically sleeping when the display is off\" "
              "(Battery \u203A Options on a laptop).");
    EXPECT_EQ(warning->linkTitle, "Open Energy Settings\u2026");

    const auto german = NeverWarning::make(status(std::nullopt, false, true), ::german);
    ASSERT_TRUE(german);
    EXPECT_EQ(german->title, "Ruhezustand steht auf \u201ENie\u201C");
    EXPECT_EQ(german->linkTitle, "Energieeinstellungen \u00F6ffnen \u2026");
}

// The settings target is the same for a default-constructed warning and in every locale, and the
// dashboard link's title matches the warning's link title.
TEST(NeverWarning, AlwaysLinksToTheEnergySettings) {
    const std::string url = "x-apple.systempreferences:com.apple.Battery-Settings.extension";
    EXPECT_EQ(energySettingsURL(), url);
    EXPECT_EQ(NeverWarning{}.settingsURL(), url);
    for (const auto* locale : {&english, &german}) {
        const auto warning = NeverWarning::make(status(std::nullopt, false, true), *locale);
        ASSERT_TRUE(warning);
        EXPECT_EQ(warning->settingsURL(), url);
        const auto link = DashboardLines::Link::energySettings(*locale);
        EXPECT_EQ(link.url, url);
        EXPECT_EQ(link.title, warning->linkTitle);
    }
}
