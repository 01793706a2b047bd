/*
 * Maps raw process and assertion names to grouped, translatable holder identities. A fixed table
 * of regex patterns and English identities is compiled once into shared ICU patterns. `entries()`
 * pairs those patterns with fresh identity strings and localized resources on each call.
 * `identity()` searches a name against such a table in order and returns the first hit's identity,
 * or the name itself. `display()` then translates a known identity, or passes an unknown one
 * through `OutsideText::shown`.
 */
#include "DormiscopeCore/report/HolderNames.h"

#include <algorithm>
#include <array>

#include <unicode/unistr.h>

#include "DormiscopeCore/text/OutsideText.h"

namespace DormiscopeCore::HolderNames {

namespace {

// One pattern and the English identity it maps to; several rows share an identity, as both Photos
// daemons do.
struct Row {
    std::string_view pattern;
    std::string_view identity;
};

// Earlier rows win, so a name that several patterns fit gets the first row's identity.
constexpr std::array<Row, 30> rows{{
    {R"(fileproviderd\.background-download)", "iCloud Drive background download"},
    {R"(FileProvider\.maintenance\.fpck)", "iCloud Drive repair check"},
    {R"(mediaanalysisd)", "Photos analysis"},
    {R"(photoanalysisd)", "Photos analysis"},
    {R"(spotlightknowledged|corespotlight|^mds)", "Spotlight indexing"},
    {R"(com\.apple\.searchd\.)", "Spotlight indexing"},
    {R"(Safari\.SafeBrowsing)", "Safari Safe Browsing update"},
    {R"(AddressBook)", "Contacts sync"},
    {R"(com\.apple\.mail|com\.apple\.email)", "Mail refresh"},
    {R"(biomesyncd)", "Biome sync"},
    {R"(XProtect)", "XProtect malware scan"},
    {R"(photolibraryd)", "Photos library"},
    {R"(proactive|duetexpertd|com\.apple\.siri)", "Siri suggestions"},
    // "com.apple.ak" alone or followed by a separator, but not "com.apple.akd".
    {R"(com\.apple\.ak(?![A-Za-z0-9_]))", "Apple Account check"},
    {R"(triald)", "System experiments"},
    {R"(intelligenceplatform)", "Apple Intelligence"},
    {R"(linkd)", "App Shortcuts index"},
    {R"(osanalytics|SubmitDiagInfo)", "Diagnostics upload"},
    {R"(CFNetwork)", "Background downloads"},
    {R"(^caffeinate$)", "caffeinate command"},
    {R"(^xcodebuild$)", "Xcode tests"},
    {R"(^cloudd$)", "iCloud sync"},
    {R"(^apsd$)", "Push notifications"},
    {R"(^coreaudiod$)", "Audio playback"},
    {R"(^mstreamd$)", "Shared Albums sync"},
    {R"(^findmydeviced$)", "Find My"},
    {R"(^nsurlsessiond$)", "Background downloads"},
    {R"(^bluetoothd$)", "Bluetooth"},
    {R"(^WindowServer$)", "Window server"},
    {R"(^powerd$)", "Power management"},
}};

// ICU matches on UTF-16 text, so every name and every pattern is converted from UTF-8 here.
icu::UnicodeString unicode(std::string_view text) {
    return icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

/// Every row's pattern, compiled at the first call in the process (a pattern that does not
/// compile is null). Compiled patterns are immutable and safe to match from several threads.
const std::array<std::shared_ptr<const icu::RegexPattern>, rows.size()>& patterns() {
    // A function-local static is initialised once, even under concurrent first calls, so the
    // patterns compile a single time per process.
    static const auto compiled = [] {
        std::array<std::shared_ptr<const icu::RegexPattern>, rows.size()> compiled;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // Each compile gets a fresh status, because ICU calls do nothing when handed a status
            // that already holds a failure, which would skip every later row.
            UParseError where{};
            UErrorCode status = U_ZERO_ERROR;
            compiled[i].reset(
                icu::RegexPattern::compile(unicode(rows[i].pattern), 0, where, status));
            // On failure the entry is forced to null, which `identity()` skips, so one bad row
            // leaves the others working.
            if (U_FAILURE(status)) compiled[i].reset();
        }
        return compiled;
    }();
    return compiled;
}

}  // namespace

std::vector<Entry> entries() {
    const auto& compiled = patterns();
    std::vector<Entry> table;
    // The table holds one entry per row in row order, so the rows' first-match priority carries
    // over to `identity()`.
    table.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::string identity(rows[i].identity);
        // Built while `identity` still holds its text; only then are both moved into the entry.
        LocalizedStringResource display(identity);
        table.push_back({compiled[i], std::move(identity), std::move(display)});
    }
    return table;
}

std::string identity(std::string_view name, const std::vector<Entry>& table) {
    // The name is converted once and reused for every pattern.
    const auto text = unicode(name);
    for (const auto& entry : table) {
        if (!entry.pattern) continue;
        UErrorCode status = U_ZERO_ERROR;
        // A fresh matcher per entry leaves the shared pattern untouched; the unique_ptr frees it
        // on every path out of the loop.
        const std::unique_ptr<icu::RegexMatcher> matcher(entry.pattern->matcher(text, status));
        if (U_FAILURE(status)) continue;
        // `find()` searches anywhere in the name: "com.apple.ak.auth" fits the Apple Account row,
        // while "com.apple.akd" fails it because the lookahead rejects the "d".
        const bool found = matcher->find(status);
        if (U_SUCCESS(status) && found) return entry.identity;
    }
    // With no match, or every search failing, the name is returned unchanged, so an unknown holder
    // keeps its own name as its identity.
    return std::string(name);
}

std::string display(std::string_view identity, const icu::Locale& locale) {
    // A linear scan compares whole identities exactly and runs no pattern, so a raw name that
    // happens to equal an identity's text is translated too.
    const auto known = std::find_if(rows.begin(), rows.end(),
                                    [&](const Row& row) { return row.identity == identity; });
    // A name no pattern knows is the holder's own, as another user or program chose it.
    if (known == rows.end()) return OutsideText::shown(identity);
    return localized(identity, locale);
}

}  // namespace DormiscopeCore::HolderNames
