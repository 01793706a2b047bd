/*
 * Builds the dashboard's table of holders for one 24-hour window. `table` walks the summary's
 * holders and calls `row` for each one it keeps; `row` fills every text, the lane of spans taken
 * from the `DayStrip`, and the copy items. Rows appear only when the window's dark wake rounds to
 * at least one minute. The footnote is always set. The empty-state text is chosen only when no row
 * was made.
 */
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "DormiscopeCore/lines/DashboardLines.h"
#include "DormiscopeCore/report/HolderNames.h"
#include "DormiscopeCore/text/DurationText.h"
#include "DormiscopeCore/text/LocalizedStringResource.h"
#include "DormiscopeCore/text/Rounding.h"

namespace DormiscopeCore {

namespace {

/// Shares whose sum exceeds this (rather than 1) overlap; the margin absorbs the rounding of
/// adding up fractions.
constexpr double overlapThreshold = 1.000000001;

/// The texts in their order, separated by a comma and a space.
template <typename Texts>
std::string commaSeparated(const Texts& texts) {
    std::string text;
    bool first = true;
    for (const auto& part : texts) {
        if (!first) text += ", ";
        text += part;
        first = false;
    }
    return text;
}

/// The word after "com.apple." up to the next dot, or the whole source when there is none.
std::string shortSource(const std::string& source) {
    constexpr std::string_view prefix = "com.apple.";
    // For example, "com.apple.powerd.foo" gives "powerd", and "com.apple.x" gives "x" because
    // `find` returns npos. "com.apple." alone leaves an empty word, so the whole source comes
    // back.
    if (!source.starts_with(prefix)) return source;
    const auto word = std::string_view(source).substr(prefix.size());
    const auto shortened = word.substr(0, word.find('.'));
    return shortened.empty() ? source : std::string(shortened);
}

}  // namespace

std::string DashboardLines::shortSources(const std::vector<std::string>& sources) {
    // The set drops shortened names that come out the same and sorts the rest, so two sources with
    // one short word show it once. `fullSources` keeps every source in the holder's order.
    std::set<std::string> shortened;
    for (const auto& source : sources) shortened.insert(shortSource(source));
    return commaSeparated(shortened);
}

DashboardLines::Row DashboardLines::row(std::size_t index, const Holder& holder,
                                        const DayStrip& strip, const icu::Locale& locale) {
    Row row;
    row.name = HolderNames::display(holder.name, locale);
    row.sources = shortSources(holder.sources);
    row.fullSources = commaSeparated(holder.sources);
    row.percent = roundedInteger(holder.share * 100);
    row.time = DurationText::shortForm(holder.minutes, locale);
    row.holds = holder.assertionCount;
    // `index` is the row's place among the rows already kept, not the holder's place in the
    // summary, so the first three shown rows are emphasized.
    row.emphasized = index < 3;
    row.lane = strip.spans(holder.intervals);
    auto items = CopyItem::rowItems(row.name, holder.sources, locale);
    row.copySources = std::move(items.copySources);
    row.copyName = std::move(items.copyName);
    // One tab-separated line holds name, full sources, percent with a "%" sign, time and hold
    // count, in the same order as the columns.
    const std::string line = row.name + '\t' + row.fullSources + '\t' +
                             std::to_string(row.percent) + "%\t" + row.time + '\t' +
                             std::to_string(row.holds);
    row.copyRow = {localized("Copy row as text", locale), line};
    return row;
}

DashboardLines::Table DashboardLines::table(const NightSummary& day, const DayStrip& strip,
                                            const Coverage& coverage, const icu::Locale& locale) {
    Table table;
    // The whole table hinges on this: with no rounded minute of dark wake, no holder gets a row,
    // even one with minutes of its own.
    const bool hasDarkWake = roundedInteger(day.darkWakeMinutes) >= 1;
    if (hasDarkWake) {
        for (const auto& holder : day.holders) {
            // Skipping here keeps `table.rows.size()` equal to the number of rows shown, which
            // `row` uses for emphasis.
            if (roundedInteger(holder.minutes) < 1) continue;
            table.rows.push_back(row(table.rows.size(), holder, strip, locale));
        }
    }

    double shares = 0;
    // The shares are summed over every holder, skipped ones included, and even when no row is
    // shown.
    for (const auto& holder : day.holders) shares += holder.share;
    // For example, shares 0.6 and 0.5 add up to 1.1, which is above the threshold, so the overlap
    // sentence comes first, followed by a space before the standing sentence.
    if (shares > overlapThreshold) {
        table.footnote =
            localized("Holders overlap, so shares add up to more than 100%.", locale) + ' ';
    }
    table.footnote += localized("From the power log; Dormiscope never changes settings.", locale);

    if (!table.rows.empty()) return table;
    // The order matters. No coverage wins over everything. Dark wake with no kept holder comes
    // next. After that, full coverage says there was no dark wake. Partial coverage names the
    // amount `coverage.covered` holds.
    if (coverage.none) {
        table.emptyText = localized("The power log doesn't cover these 24 hours.", locale);
    } else if (hasDarkWake) {
        table.emptyText = localized("No holder in the power log for this dark wake.", locale);
    } else if (coverage.full) {
        table.emptyText = localized("No dark wake in these 24 hours.", locale);
    } else {
        table.emptyText =
            localized("No dark wake in the %@ the log covers.", locale, {coverage.covered});
    }
    return table;
}

}  // namespace DormiscopeCore
