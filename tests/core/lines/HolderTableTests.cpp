/*
 * Tests Coverage, which says how much of a window the power log covers, and DashboardLines, which
 * builds the holder table: rows, emphasis, footnote and empty text. The window is 1440 minutes
 * from a fixed reference-date instant. day() builds a summary whose only stretch covers the logged
 * part, and tableOf() passes that summary with a strip of the same window and a Coverage of the
 * same summary and locale.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DormiscopeCore/lines/Coverage.h"
#include "DormiscopeCore/lines/DashboardLines.h"

using namespace DormiscopeCore;

namespace {

const icu::Locale english("en_US");
const icu::Locale german("de_DE");

// The window under test runs from minute 0 to minute 1440.
const Instant base = Instant::sinceReferenceDate(700000000);
// Turns minutes from the window start into an instant, 60 seconds per minute.
Instant t(double minutes) {
    return base + minutes * 60;
}
const DateInterval window{t(0), 86400};

// Only the window is set, which is all the rows need to place holder lanes.
DayStrip stripOfWindow() {
    DayStrip strip;
    strip.window = window;
    return strip;
}
const DayStrip strip = stripOfWindow();

// Each holder gets one assertion; share is a fraction of the window, as with summaries.
Holder holder(std::string name, double minutes, double share = 0.1,
              std::vector<std::string> sources = {}) {
    Holder holder;
    holder.name = std::move(name);
    holder.sources = std::move(sources);
    holder.minutes = minutes;
    holder.share = share;
    holder.assertionCount = 1;
    return holder;
}

/// A window with `darkWakeMinutes` of dark wake; the log covers all but `unknownMinutes` of it,
/// and none of it when `unknownMinutes` is the whole day.
NightSummary day(double darkWakeMinutes, std::vector<Holder> holders = {},
                 double unknownMinutes = 0) {
    // The dark-wake total is independent of the stretch's length. The stretch only marks which
    // part of the window the log covers.
    NightSummary day;
    day.window = window;
    day.darkWakeMinutes = darkWakeMinutes;
    day.unknownMinutes = unknownMinutes;
    day.holders = std::move(holders);
    // At exactly 1440 unknown minutes no stretch is added, so the log covers nothing.
    if (unknownMinutes < 1440) {
        day.stretches.push_back({PowerState::darkWake, t(unknownMinutes), t(1440), std::nullopt});
    }
    return day;
}

// English unless a case asks for German, and the same locale feeds both Coverage and the table.
DashboardLines::Table tableOf(const NightSummary& day, const icu::Locale& locale = english) {
    return DashboardLines::table(day, strip, Coverage(day, locale), locale);
}

const std::string fixedFootnote = "From the power log; Dormiscope never changes settings.";
// Ends with a space because it is placed directly before the fixed footnote.
const std::string overlapNote = "Holders overlap, so shares add up to more than 100%. ";

}  // namespace

TEST(Coverage, HowMuchOfTheWindowTheLogCovers) {
    struct Case {
        double unknownMinutes;
        bool none;
        bool full;
        std::string covered;
    };
    const Case cases[] = {
        {1440, true, false, "0m"},     {0, false, true, "24h 00m"},
        {0.4, false, true, "24h 00m"}, {0.5, false, false, "24h 00m"},
        {20, false, false, "23h 40m"},
    };
    for (const auto& c : cases) {
        const Coverage coverage(day(0, {}, c.unknownMinutes), english);
        EXPECT_EQ(coverage.none, c.none) << c.unknownMinutes;
        EXPECT_EQ(coverage.full, c.full) << c.unknownMinutes;
        EXPECT_EQ(coverage.covered, c.covered) << c.unknownMinutes;
    }
    EXPECT_EQ(Coverage(day(0, {}, 20), german).covered, "23 h 40 min");
}

// A leading "com.apple." is replaced by the next dot-separated part, so
// "com.apple.corespotlight.receiver" becomes "corespotlight". Sources with nothing after the
// prefix, an empty part after it, or a capital C stay whole, and other prefixes are untouched.
TEST(HolderTable, ShortSources) {
    struct Case {
        std::vector<std::string> sources;
        std::string text;
    };
    const Case cases[] = {
        {{}, ""},
        {{"com.apple.backupd.auto", "com.apple.backupd.manual", "org.example.agent"},
         "backupd, org.example.agent"},
        {{"com.apple.mds"}, "mds"},
        {{"com.apple."}, "com.apple."},
        {{"com.apple..x"}, "com.apple..x"},
        {{"Com.apple.x"}, "Com.apple.x"},
        // Sorted by byte, so upper case comes first; a whole source and a shortened one that
        // read the same are listed once.
        {{"zeta", "com.apple.mds", "mds", "Alpha"}, "Alpha, mds, zeta"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DashboardLines::shortSources(c.sources), c.text)
            << testing::PrintToString(c.sources);
    }
}

// 65 minutes reads "1h 05m" and a share of 0.42 gives 42. Row index 0 is emphasized and index 3 is
// not. The copied row is tab-separated: name, full sources, percent, time, holds. In German the
// name and the time change, but the percent keeps "42%" with no space.
TEST(HolderTable, RowOfAHolder) {
    auto spotlight = holder("Spotlight indexing", 65, 0.42, {"com.apple.corespotlight.receiver"});
    spotlight.assertionCount = 3;
    spotlight.intervals = {DateInterval::between(t(60), t(125)),
                           DateInterval::between(t(-10), t(10))};

    const auto row = DashboardLines::row(0, spotlight, strip, english);
    EXPECT_EQ(row.name, "Spotlight indexing");
    EXPECT_EQ(row.sources, "corespotlight");
    EXPECT_EQ(row.fullSources, "com.apple.corespotlight.receiver");
    EXPECT_EQ(row.percent, 42);
    EXPECT_EQ(row.time, "1h 05m");
    EXPECT_EQ(row.holds, 3);
    EXPECT_TRUE(row.emphasized);
    EXPECT_EQ(row.lane, strip.spans(spotlight.intervals));
    // One copy entry per source, showing the full source rather than the short one.
    EXPECT_EQ(row.copySources, (std::vector<CopyItem>{{"Copy \"com.apple.corespotlight.receiver\"",
                                                       "com.apple.corespotlight.receiver"}}));
    EXPECT_EQ(row.copyName, (CopyItem{"Copy \"Spotlight indexing\"", "Spotlight indexing"}));
    EXPECT_EQ(row.copyRow,
              (CopyItem{"Copy row as text",
                        "Spotlight indexing\tcom.apple.corespotlight.receiver\t42%\t1h 05m\t3"}));

    const auto germanRow = DashboardLines::row(3, spotlight, strip, german);
    EXPECT_FALSE(germanRow.emphasized);
    EXPECT_EQ(germanRow.copyRow,
              (CopyItem{"Zeile als Text kopieren",
                        "Spotlight-Indexierung\tcom.apple.corespotlight.receiver\t42%\t1 h 05 "
                        "min\t3"}));
}

// Percent rounds half up: 0.125 gives 13 and 0.1249 gives 12. A copy entry for the name is left
// out only when the sole source equals the shown name. In German the Spotlight name is translated,
// so the untranslated source differs and the entry stays.
TEST(HolderTable, RowSourcesPercentAndNameEntry) {
    struct Case {
        const char* title;
        Holder holder;
        const icu::Locale& locale;
        std::string sources;
        std::string fullSources;
        std::int64_t percent;
        bool copiesName;
    };
    const Case cases[] = {
        {"no sources", holder("backupd", 5, 0.5), english, "", "", 50, true},
        {"two sources, shortened once",
         holder("Time Machine", 5, 0.125,
                {"com.apple.backupd.auto", "com.apple.backupd.manual", "org.example.agent"}),
         english, "backupd, org.example.agent",
         "com.apple.backupd.auto, com.apple.backupd.manual, org.example.agent", 13, true},
        {"a source that is the display name", holder("backupd", 5, 0.1249, {"backupd"}), english,
         "backupd", "backupd", 12, false},
        {"a source that is only the untranslated identity",
         holder("Spotlight indexing", 5, 1, {"Spotlight indexing"}), german, "Spotlight indexing",
         "Spotlight indexing", 100, true},
    };
    // The number of copy entries must match the holder's source count, duplicates included.
    for (const auto& c : cases) {
        const auto row = DashboardLines::row(0, c.holder, strip, c.locale);
        EXPECT_EQ(row.sources, c.sources) << c.title;
        EXPECT_EQ(row.fullSources, c.fullSources) << c.title;
        EXPECT_EQ(row.percent, c.percent) << c.title;
        EXPECT_EQ(row.copySources.size(), c.holder.sources.size()) << c.title;
        EXPECT_EQ(row.copyName.has_value(), c.copiesName) << c.title;
    }
}

// A holder gets a row only if its minutes round to at least one (0.5 yes, 0.4 no). The first three
// rows shown are emphasized, and skipped holders do not count toward them. When the dark wake
// itself is under half a minute, no holder gets a row. emptyText is set exactly when no row is
// shown.
TEST(HolderTable, RowsForHoldersOfAtLeastAMinute) {
    struct Shown {
        std::string name;
        bool emphasized;
    };
    struct Case {
        const char* title;
        double darkWakeMinutes;
        std::vector<Holder> holders;
        std::vector<Shown> rows;
    };
    const Case cases[] = {
        {"half a minute rounds up", 60, {holder("a", 0.5), holder("b", 0.4)}, {{"a", true}}},
        {"skipped holders do not use up the emphasis",
         60,
         {holder("a", 10), holder("b", 0.3), holder("c", 5)},
         {{"a", true}, {"c", true}}},
        {"only the first three shown rows stand out",
         60,
         {holder("a", 9), holder("b", 0.2), holder("c", 8), holder("d", 7), holder("e", 6),
          holder("f", 5)},
         {{"a", true}, {"c", true}, {"d", true}, {"e", false}, {"f", false}}},
        {"a dark wake under half a minute", 0.4, {holder("a", 0.4)}, {}},
        {"a dark wake under half a minute shows no holder at all", 0.49, {holder("a", 0.5)}, {}},
    };
    for (const auto& c : cases) {
        const auto table = tableOf(day(c.darkWakeMinutes, c.holders));
        ASSERT_EQ(table.rows.size(), c.rows.size()) << c.title;
        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            EXPECT_EQ(table.rows[i].name, c.rows[i].name) << c.title;
            EXPECT_EQ(table.rows[i].emphasized, c.rows[i].emphasized) << c.title;
        }
        EXPECT_EQ(table.emptyText.has_value(), c.rows.empty()) << c.title;
    }
}

// The index passed to row() is the holder's place among the shown rows, so "c" gets index 1 once
// "b" is skipped.
TEST(HolderTable, RowsAreTheRowsOfTheShownHolders) {
    const std::vector<Holder> holders = {holder("a", 10, 0.6, {"com.apple.a"}), holder("b", 0.2),
                                         holder("c", 5, 0.3)};
    const auto table = tableOf(day(15, holders));
    EXPECT_EQ(table.rows, (std::vector<DashboardLines::Row>{
                              DashboardLines::row(0, holders[0], strip, english),
                              DashboardLines::row(1, holders[2], strip, english)}));
}

// The note is added when the shares of all holders, including those without a row, sum above 1 by
// more than a tiny margin: 1.000000001 gets no note, 1.00001 does.
TEST(HolderTable, OverlapNoteCountsEveryHolder) {
    struct Case {
        const char* title;
        std::vector<Holder> holders;
        std::string footnote;
    };
    const Case cases[] = {
        {"no holders", {}, fixedFootnote},
        {"just within rounding", {holder("a", 10, 1.000000001)}, fixedFootnote},
        {"overlapping",
         {holder("a", 10, 0.6), holder("b", 9, 0.40001)},
         overlapNote + fixedFootnote},
        {"a holder without a row tips the sum",
         {holder("a", 10, 0.9), holder("b", 0.3, 0.10001)},
         overlapNote + fixedFootnote},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tableOf(day(10, c.holders)).footnote, c.footnote) << c.title;

    EXPECT_EQ(tableOf(day(10, {holder("a", 10, 0.6), holder("b", 9, 0.5)}), german).footnote,
              "Verursacher \u00FCberschneiden sich, daher ergeben die Anteile zusammen mehr als "
              "100 %. Aus dem Energieprotokoll; Dormiscope \u00E4ndert nie Einstellungen.");
}

// With no rows, a window the log does not cover at all reads "doesn't cover" whatever the dark
// wake. Dark wake with no shown holder reads "No holder". With no dark wake, full coverage gives
// "these 24 hours"; otherwise the covered time is named, as "24h 00m" when half a minute is
// missing.
TEST(HolderTable, EmptyTextByDarkWakeAndCoverage) {
    struct Case {
        const char* title;
        NightSummary day;
        std::optional<std::string> emptyText;
    };
    const Case cases[] = {
        {"rows", day(10, {holder("a", 10)}), std::nullopt},
        {"dark wake outside the log", day(10, {holder("a", 0.4)}, 1440),
         "The power log doesn't cover these 24 hours."},
        {"dark wake without a holder", day(10, {holder("a", 0.4)}, 30),
         "No holder in the power log for this dark wake."},
        {"no log", day(0, {}, 1440), "The power log doesn't cover these 24 hours."},
        {"no dark wake, fully covered", day(0.4, {holder("a", 0.4)}, 0.4),
         "No dark wake in these 24 hours."},
        {"no dark wake in part of the window", day(0, {}, 20),
         "No dark wake in the 23h 40m the log covers."},
        {"no dark wake, half a minute missing", day(0, {}, 0.5),
         "No dark wake in the 24h 00m the log covers."},
    };
    for (const auto& c : cases) EXPECT_EQ(tableOf(c.day).emptyText, c.emptyText) << c.title;

    // German output puts a space before both units and translates the sentence around them.
    EXPECT_EQ(tableOf(day(0, {}, 20), german).emptyText,
              "Kein Dark Wake in den 23 h 40 min, die das Protokoll abdeckt.");
}
