/*
 * Checks CopyItem: copying pairs a text with a label built for the caller's locale and keeps the
 * text byte for byte. rowItems gives one item per source, in order, and an item for the name
 * unless some source equals the name exactly.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DefaultLocale.h"
#include "DormiscopeCore/lines/CopyItem.h"

using namespace DormiscopeCore;

namespace {

// English quotes with straight double quotes; German uses „…“ and puts the verb last.
const icu::Locale english("en_US");
const icu::Locale german("de_DE");

}  // namespace

TEST(CopyItem, CopyingLabelsTheTextAndCopiesItUnchanged) {
    struct Case {
        std::string text;
        const icu::Locale& locale;
        std::string label;
    };
    // An empty text still gets a quoted label, and percent signs or format placeholders in the
    // text are never interpreted.
    const Case cases[] = {
        {"backupd", english, "Copy \"backupd\""},
        {"", english, "Copy \"\""},
        // The text is an argument, so its own percent signs and placeholders stay as they are.
        {"100% %@ %lld", english, "Copy \"100% %@ %lld\""},
        {"backupd", german, "\u201Ebackupd\u201C kopieren"},
    };
    for (const auto& c : cases) {
        const auto item = CopyItem::copying(c.text, c.locale);
        EXPECT_EQ(item, (CopyItem{c.label, c.text})) << c.text;
    }
}

TEST(CopyItem, CopyingFollowsTheCallersLocaleNotTheDefault) {
    // While this German default is in force, passing English must still give the English label.
    const DefaultLocale germanProcess(german);
    EXPECT_EQ(CopyItem::copying("mds", english).label, "Copy \"mds\"");
}

TEST(CopyItem, RowItemsCopyEachSourceAndTheNameUnlessASourceEqualsIt) {
    struct Case {
        const char* title;
        std::string name;
        std::vector<std::string> sources;
        bool hasName;
    };
    // Equality is case-sensitive: "Backupd" does not match the name "backupd", so the name item
    // stays.
    const Case cases[] = {
        {"no sources", "backupd", {}, true},
        {"one source is the name", "backupd", {"com.apple.backupd.auto", "backupd"}, false},
        {"the name differs only in case", "backupd", {"Backupd"}, true},
        {"no source is the name", "Spotlight indexing", {"mds", "mds_stores"}, true},
    };
    for (const auto& c : cases) {
        const auto items = CopyItem::rowItems(c.name, c.sources, english);
        std::vector<CopyItem> expected;
        // The expected source items are built with copying itself, so this case tests only their
        // selection and order.
        for (const auto& source : c.sources) expected.push_back(CopyItem::copying(source, english));
        EXPECT_EQ(items.copySources, expected) << c.title;
        EXPECT_EQ(items.copyName,
                  c.hasName ? std::optional(CopyItem::copying(c.name, english)) : std::nullopt)
            << c.title;
    }
}

TEST(CopyItem, RowItemsAreInTheCallersLocale) {
    // Both the source items and the name item follow the German locale that is passed in.
    const auto [copySources, copyName] =
        CopyItem::rowItems("Spotlight-Indexierung", {"mds"}, german);
    EXPECT_EQ(copySources, (std::vector<CopyItem>{{"\u201Emds\u201C kopieren", "mds"}}));
    EXPECT_EQ(copyName,
              (CopyItem{"\u201ESpotlight-Indexierung\u201C kopieren", "Spotlight-Indexierung"}));
}
