/*
 * Tests the table that maps holder names to readable identities and localized display text.
 * entries() builds rows of pattern, identity and display. identity() returns the identity of the
 * first row whose pattern fits the name, or the name itself when none fits. display() looks up an
 * identity's translation in the module bundle. The tests also check row order, a German name for
 * each identity, the default locale captured when a table is built, and that tables built on
 * several threads share compiled patterns.
 */
#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "DefaultLocale.h"
#include "DormiscopeCore/report/HolderNames.h"
#include "DormiscopeCore/text/Bundle.h"

using namespace DormiscopeCore;

TEST(HolderNames, Identity) {
    struct Case {
        const char* name;
        const char* identity;
    };
    // Matching is case-sensitive and takes separators literally: "windowserver" and "addressbook"
    // stay as given, and "fileproviderdXbackground-download" shows the dot must be a dot.
    // Unmatched names, including empty and non-ASCII ones, come back unchanged.
    const Case cases[] = {
        {"mds_stores", "Spotlight indexing"},
        {"mds", "Spotlight indexing"},
        {"xmds", "xmds"},
        {"com.apple.corespotlight.receiver", "Spotlight indexing"},
        {"com.apple.searchd.index", "Spotlight indexing"},
        {"com.apple.searchd", "com.apple.searchd"},
        {"caffeinate", "caffeinate command"},
        {"caffeinated", "caffeinated"},
        {"com.apple.ak", "Apple Account check"},
        {"com.apple.ak.auth", "Apple Account check"},
        {"com.apple.akd", "com.apple.akd"},
        {"com.apple.ak_x", "com.apple.ak_x"},
        // An earlier row wins over a later one that fits too.
        {"com.apple.mail.corespotlight", "Spotlight indexing"},
        {"com.apple.mail.refresh", "Mail refresh"},
        {"com.apple.AddressBook.abd", "Contacts sync"},
        {"addressbook", "addressbook"},
        {"photoanalysisd", "Photos analysis"},
        {"mediaanalysisd", "Photos analysis"},
        {"nsurlsessiond", "Background downloads"},
        {"CFNetwork", "Background downloads"},
        {"com.apple.CFNetwork.download", "Background downloads"},
        {"nsurlsessiond2", "nsurlsessiond2"},
        {"WindowServer", "Window server"},
        {"windowserver", "windowserver"},
        {"powerd", "Power management"},
        {"fileproviderd.background-download", "iCloud Drive background download"},
        {"fileproviderdXbackground-download", "fileproviderdXbackground-download"},
        {"Café ☕", "Café ☕"},
        {"", ""},
    };
    // The table is built once and reused by every case.
    const auto table = HolderNames::entries();
    for (const auto& c : cases)
        EXPECT_EQ(HolderNames::identity(c.name, table), c.identity) << c.name;
}

TEST(HolderNames, EntryWithoutPatternMatchesNothing) {
    auto table = HolderNames::entries();
    // With the first row's pattern reset, that row matches nothing, so the name it would catch
    // comes back as given, while later rows still match.
    table.front().pattern.reset();
    EXPECT_EQ(HolderNames::identity("fileproviderd.background-download", table),
              "fileproviderd.background-download");
    EXPECT_EQ(HolderNames::identity("mds", table), "Spotlight indexing");
}

TEST(HolderNames, Entries) {
    const auto table = HolderNames::entries();
    // The table has 30 rows but only 27 distinct identities, so some rows share an identity; the
    // list below keeps each identity once, in the order of its first row.
    ASSERT_EQ(table.size(), 30u);
    std::vector<std::string> identities;
    for (const auto& entry : table) {
        EXPECT_NE(entry.pattern, nullptr) << entry.identity;
        // Each row's display text is keyed by the identity itself in the Localizable table of the
        // module bundle, with no arguments.
        EXPECT_EQ(entry.display.key, entry.identity);
        EXPECT_EQ(entry.display.table, "Localizable");
        EXPECT_EQ(entry.display.bundleURL, Bundle::module().url());
        EXPECT_TRUE(entry.display.arguments.empty());
        if (std::find(identities.begin(), identities.end(), entry.identity) == identities.end()) {
            identities.push_back(entry.identity);
        }
    }
    EXPECT_EQ(identities, (std::vector<std::string>{
                              "iCloud Drive background download",
                              "iCloud Drive repair check",
                              "Photos analysis",
                              "Spotlight indexing",
                              "Safari Safe Browsing update",
                              "Contacts sync",
                              "Mail refresh",
                              "Biome sync",
                              "XProtect malware scan",
                              "Photos library",
                              "Siri suggestions",
                              "Apple Account check",
                              "System experiments",
                              "Apple Intelligence",
                              "App Shortcuts index",
                              "Diagnostics upload",
                              "Background downloads",
                              "caffeinate command",
                              "Xcode tests",
                              "iCloud sync",
                              "Push notifications",
                              "Audio playback",
                              "Shared Albums sync",
                              "Find My",
                              "Bluetooth",
                              "Window server",
                              "Power management",
                          }));
}

TEST(HolderNames, EntriesTakeTheDefaultLocaleOfTheirMaking) {
    // The table is built while a DefaultLocale for de_DE is alive, so its rows capture German as
    // the locale.
    const auto german = [] {
        const DefaultLocale locale(icu::Locale("de_DE"));
        return HolderNames::entries();
    }();
    // Row 4 is a Spotlight indexing row. It keeps de_DE after the lambda has returned, while a
    // table built now takes whatever default is in force.
    EXPECT_EQ(german[4].display.locale, icu::Locale("de_DE"));
    EXPECT_EQ(german[4].display.resolve(), "Spotlight-Indexierung");
    EXPECT_EQ(HolderNames::entries()[4].display.locale, icu::Locale::getDefault());
}

TEST(HolderNames, EveryIdentityHasAGermanName) {
    const icu::Locale german("de");
    for (const auto& entry : HolderNames::entries()) {
        // Asks with the plain "de" locale, so every identity needs a German entry of its own, not
        // only a regional one.
        EXPECT_TRUE(Bundle::module().localizedValue(entry.identity, "Localizable", german))
            << entry.identity;
    }
}

TEST(HolderNames, Display) {
    struct Case {
        const char* identity;
        const char* locale;
        const char* text;
    };
    // The regional German locales de_AT and de_CH get the German text, while en_US and fr_FR get
    // the identity unchanged.
    const Case cases[] = {
        {"Spotlight indexing", "de_DE", "Spotlight-Indexierung"},
        {"Spotlight indexing", "en_US", "Spotlight indexing"},
        {"Spotlight indexing", "fr_FR", "Spotlight indexing"},
        {"Find My", "de_AT", "Wo ist?"},
        {"caffeinate command", "de_CH", "Befehl „caffeinate“"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HolderNames::display(c.identity, icu::Locale(c.locale)), c.text)
            << c.identity << " in " << c.locale;
    }
    // Names that are not identities come back unchanged in every locale, including ones differing
    // only by case or a trailing space, and the empty name.
    for (const char* name : {"backupd", "spotlight indexing", "Spotlight indexing ", ""}) {
        for (const char* locale : {"de_DE", "en_US", "fr_FR"}) {
            EXPECT_EQ(HolderNames::display(name, icu::Locale(locale)), name) << name;
        }
    }
}

// Every window of every report and every live tick makes a table: the patterns are compiled once
// per process, and tables made on several threads at once share them and match alike.
TEST(HolderNames, TablesShareThePatternsCompiledOnce) {
    // Four threads each build a table and match 50 times, so building and matching overlap.
    // Afterwards each row's pattern pointer must equal that of a table built on this thread,
    // showing all tables share one compiled pattern per row.
    constexpr int threadCount = 4;
    std::vector<std::vector<HolderNames::Entry>> tables(threadCount);
    std::vector<std::string> identities(threadCount);
    {
        std::vector<std::thread> threads;
        for (int i = 0; i < threadCount; ++i) {
            threads.emplace_back([&, i] {
                tables[i] = HolderNames::entries();
                for (int round = 0; round < 50; ++round) {
                    identities[i] = HolderNames::identity("mds_stores", tables[i]);
                }
            });
        }
        for (auto& thread : threads) thread.join();
    }
    const auto table = HolderNames::entries();
    for (int i = 0; i < threadCount; ++i) {
        EXPECT_EQ(identities[i], "Spotlight indexing");
        ASSERT_EQ(tables[i].size(), table.size());
        for (std::size_t row = 0; row < table.size(); ++row) {
            ASSERT_NE(table[row].pattern, nullptr) << row;
            EXPECT_EQ(tables[i][row].pattern.get(), table[row].pattern.get()) << row;
        }
    }
}
