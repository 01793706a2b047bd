/*
 * Builds the dashboard's text model from the live status and the report. The constructor clamps
 * the chosen day to the report and collects checks in a fixed order: the never-sleep warning,
 * thermal sleeps, then Power Nap. For a shown day it also assembles the strip, story, ticks,
 * legend and holder table. table, row and shortSources turn each holder of the summary into
 * display, copy and lane data.
 */
#include "DormiscopeCore/lines/DashboardLines.h"

#include <algorithm>
#include <set>
#include <string_view>
#include <utility>

#include "DormiscopeCore/lines/ReadAge.h"
#include "DormiscopeCore/lines/StatusReason.h"
#include "DormiscopeCore/report/HolderNames.h"
#include "DormiscopeCore/text/DateText.h"
#include "DormiscopeCore/text/DurationText.h"
#include "DormiscopeCore/text/LocalizedStringResource.h"
#include "DormiscopeCore/text/OutsideText.h"
#include "DormiscopeCore/text/Rounding.h"

namespace DormiscopeCore {

namespace {

/// Whether a word of `reason` (the parts between spaces) has a "/" and reads exactly
/// "SleepService" after its last one: "rtc/SleepService", not "SleepService" or
/// "rtc/SleepService.".
bool namesSleepService(std::string_view reason) {
    constexpr std::string_view service = "SleepService";
    // Words are split on single spaces, so runs of spaces give empty words, which have no slash
    // and are skipped. "wake rtc/SleepService" matches on its second word.
    while (!reason.empty()) {
        const auto space = reason.find(' ');
        const auto word = reason.substr(0, space);
        const auto slash = word.rfind('/');
        // Only the text after the last slash counts, so "a/SleepService/x" does not match.
        if (slash != std::string_view::npos && word.substr(slash + 1) == service) return true;
        if (space == std::string_view::npos) break;
        reason.remove_prefix(space + 1);
    }
    return false;
}

/// The entry shown when no rule has anything to say about a window.
DashboardLines::Check nothingToCheck(const Coverage& coverage, const icu::Locale& locale) {
    std::string title;
    // No coverage takes precedence, so a window with no stretch is never said to have nothing to
    // check.
    if (coverage.none) {
        title = localized("The power log doesn't cover these 24 hours.", locale);
    } else if (!coverage.full) {
        title = localized("Nothing to check in the %@ the log covers.", locale, {coverage.covered});
    } else {
        title = localized("Nothing to check in these 24 hours.", locale);
    }
    return {DashboardLines::Check::Kind::none, std::move(title), {}, std::nullopt};
}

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
    // "<prefix>backupd.agent" gives "backupd". When the prefix is followed directly by a dot, or
    // by nothing, the word is empty and the whole source is kept.
    constexpr std::string_view prefix = "com.apple.";
    if (!source.starts_with(prefix)) return source;
    const auto word = std::string_view(source).substr(prefix.size());
    const auto shortened = word.substr(0, word.find('.'));
    return shortened.empty() ? source : std::string(shortened);
}

}  // namespace

DashboardLines::DashboardLines(const LiveStatus& live, const ReportState& report,
                               std::int64_t dayIndex, Instant now, const Calendar& calendar,
                               const icu::Locale& locale, std::string_view failureReason)
    : DashboardLines(live, RightNow(live, locale), report, dayIndex, now, calendar, locale,
                     failureReason) {}

DashboardLines::DashboardLines(const LiveStatus& live, RightNow rightNow, const ReportState& report,
                               std::int64_t dayIndex, Instant now, const Calendar& calendar,
                               const icu::Locale& locale, std::string_view failureReason)
    : status(ReadAge::text(report, now, locale)),
      statusReason(StatusReason::shown(report, failureReason)),
      rightNow(std::move(rightNow)) {
    const LogReport* shown = report.shown();
    const auto dayCount = shown ? static_cast<std::int64_t>(shown->days.size()) : std::int64_t{0};
    // Index 0 is the newest day. With 5 days, a request for day 7 shows day 4: going back is off
    // and going forward is on.
    const std::int64_t index =
        dayCount == 0 ? 0 : std::clamp<std::int64_t>(dayIndex, 0, dayCount - 1);
    canGoBack = index + 1 < dayCount;
    canGoForward = dayCount > 0 && index > 0;

    // The never-sleep warning does not depend on the report, so it appears even when no day is
    // shown.
    if (auto warning = NeverWarning::make(live, locale)) {
        checks.push_back({Check::Kind::never, std::move(warning->title),
                          std::move(warning->dashboardBody), Link::energySettings(locale)});
    }
    // With no days, only the picker label and any warning are set. The day stays unset, and the
    // neutral check is not added, because that is pushed only at the end.
    if (dayCount == 0) {
        pickerLabel = localized("Last 24 hours", locale);
        return;
    }

    const NightSummary& summary = shown->days[static_cast<std::size_t>(index)];
    const bool isLatest = index == 0;
    const auto end = DateText::dayAndClock(summary.window.end(), calendar, locale);
    pickerLabel = isLatest ? localized("Last 24 hours \u00B7 to %@", locale, {end})
                           : localized("24 hours to %@", locale, {end});

    // The strip is built first because the story, ticks and table all read it. It is moved into
    // the day only after they have used it.
    DayStrip strip(summary, calendar);
    DayStory story(summary, isLatest, strip, calendar, locale);
    const Coverage coverage(summary, locale);
    auto ticks = strip.ticks(7, isLatest, calendar, locale);
    auto table = DashboardLines::table(summary, strip, coverage, locale);
    day = Day{.title = std::move(story.title),
              .breakdown = std::move(story.breakdown),
              .strip = std::move(strip),
              .ticks = std::move(ticks),
              .legend = legend(summary, calendar, locale),
              .table = std::move(table)};

    if (const auto sleeps = summary.thermalSleeps(); sleeps > 0) {
        checks.push_back(
            {Check::Kind::hot, localized("Ran hot with the screen off", locale),
             localized(
                 "%lld times the Mac was put to sleep due to \"Dark Wake Thermal Emergency\".",
                 locale, {sleeps}),
             std::nullopt});
    }
    // Power Nap is a setting of the moment, so only the newest window is held against it.
    if (isLatest && live.powerNap == true) {
        if (const auto wakes = powerNapWakes(summary); wakes > 0) {
            checks.push_back(
                {Check::Kind::powerNap, localized("Power Nap is on", locale),
                 localized("The log shows %lld dark wakes for scheduled background tasks in these "
                           "24 hours.",
                           locale, {wakes}) +
                     ' ' +
                     localized("Power Nap is in System Settings \u203A Energy (Battery \u203A "
                               "Options on a laptop).",
                               locale),
                 Link::energySettings(locale)});
        }
    }
    // The neutral entry is added only when no warning and no rule produced a check.
    if (checks.empty()) checks.push_back(nothingToCheck(coverage, locale));
}

std::string DashboardLines::legend(const NightSummary& day, const Calendar& calendar,
                                   const icu::Locale& locale) {
    const Instant end = day.window.end();
    // The night band runs from nightStartHour on the day before the window's end day to
    // nightEndHour on the end day. A window ending on Tuesday morning gets a band from Monday
    // evening's start hour to Tuesday's end hour.
    const Instant endDay = calendar.startOfDay(end);
    // A calendar that cannot step back a day leaves the window's end to stand in for it.
    const Instant dayBefore = calendar.addingDays(-1, endDay).value_or(end);
    return localized("Orange columns: dark wake \u00B7 tinted band: night (%@\u2013%@)", locale,
                     {clockTime(DayStrip::nightStartHour, dayBefore, calendar, locale),
                      clockTime(DayStrip::nightEndHour, endDay, calendar, locale)});
}

std::string DashboardLines::clockTime(int hour, Instant day, const Calendar& calendar,
                                      const icu::Locale& locale) {
    // When the calendar cannot set that hour on the day, the day's own instant is shown instead.
    return DateText::clock(calendar.settingTime(hour, 0, 0, day).value_or(day), calendar, locale);
}

std::int64_t DashboardLines::powerNapWakes(const NightSummary& day) {
    const Instant windowEnd = day.window.end();
    // A dark wake counts when it starts inside the window, end excluded, and its reason names
    // SleepService. A stretch that began before the window is not counted, even if it runs into
    // it.
    return std::count_if(day.stretches.begin(), day.stretches.end(), [&](const Stretch& stretch) {
        return stretch.state == PowerState::darkWake && stretch.start >= day.window.start &&
               stretch.start < windowEnd && stretch.reason && namesSleepService(*stretch.reason);
    });
}

std::string DashboardLines::shortSources(const std::vector<std::string>& sources) {
    // For example, "<prefix>backupd.agent", "zeta" and "<prefix>backupd" give "backupd, zeta".
    std::set<std::string> shortened;
    for (const auto& source : sources) shortened.insert(shortSource(source));
    return commaSeparated(shortened);
}

DashboardLines::Row DashboardLines::row(std::size_t index, const Holder& holder,
                                        const DayStrip& strip, const icu::Locale& locale) {
    Row row;
    row.name = HolderNames::display(holder.name, locale);
    // The sources are the names of processes and activities: outside text, shown and copied as
    // it is shown.
    const auto sources = OutsideText::shown(holder.sources);
    row.sources = shortSources(sources);
    row.fullSources = commaSeparated(sources);
    // A share is a fraction: 0.237 becomes 23.7 before it is rounded to a whole percent.
    row.percent = roundedInteger(holder.share * 100);
    row.time = DurationText::shortForm(holder.minutes, locale);
    row.holds = holder.assertionCount;
    // The index is the row count so far, so holders skipped for rounding to under a minute use up
    // no emphasized position.
    row.emphasized = index < 3;
    row.lane = strip.spans(holder.intervals);
    // Copy entries are compared against the display name and the shown sources, not against the
    // raw holder name.
    auto items = CopyItem::rowItems(row.name, sources, locale);
    row.copySources = std::move(items.copySources);
    row.copyName = std::move(items.copyName);
    // The copied line carries the full sources, not the shortened ones, followed by the percent
    // with its sign, the time and the hold count, separated by tabs.
    const std::string line = row.name + '\t' + row.fullSources + '\t' +
                             std::to_string(row.percent) + "%\t" + row.time + '\t' +
                             std::to_string(row.holds);
    row.copyRow = {localized("Copy row as text", locale), line};
    return row;
}

DashboardLines::Table DashboardLines::table(const NightSummary& day, const DayStrip& strip,
                                            const Coverage& coverage, const icu::Locale& locale) {
    Table table;
    // Rows are built only when the day's dark wake rounds to at least a minute. Holders are then
    // filtered by their own rounded minutes.
    const bool hasDarkWake = roundedInteger(day.darkWakeMinutes) >= 1;
    if (hasDarkWake) {
        for (const auto& holder : day.holders) {
            if (roundedInteger(holder.minutes) < 1) continue;
            table.rows.push_back(row(table.rows.size(), holder, strip, locale));
        }
    }

    double shares = 0;
    // The sum covers every holder, including those without a row. Shares of 0.6 and 0.5 add up to
    // 1.1, above the threshold, so the overlap note comes first.
    for (const auto& holder : day.holders) shares += holder.share;
    if (shares > overlapThreshold) {
        table.footnote =
            localized("Holders overlap, so shares add up to more than 100%.", locale) + ' ';
    }
    table.footnote += localized("From the power log; Dormiscope never changes settings.", locale);

    // The empty text is chosen in this order: no coverage, then dark wake without any row, then
    // full coverage, then partial coverage with the covered duration.
    if (!table.rows.empty()) return table;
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
