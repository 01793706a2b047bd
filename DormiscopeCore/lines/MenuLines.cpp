/*
 * Assembles every text of the menu-bar menu from the live status and the report state. The shorter
 * constructor makes the right-now block from `live` and hands off to the longer one, which takes
 * it ready-made. The day block comes from the first window of the shown report. `menuDay` lays
 * that window out as a strip, five ticks, the totals and the day's sentence.
 */
#include "DormiscopeCore/lines/MenuLines.h"

#include <utility>

#include "DormiscopeCore/lines/DayStory.h"
#include "DormiscopeCore/lines/ReadAge.h"
#include "DormiscopeCore/lines/StatusReason.h"
#include "DormiscopeCore/text/DurationText.h"
#include "DormiscopeCore/text/LocalizedStringResource.h"

namespace DormiscopeCore {

namespace {

MenuDay menuDay(const NightSummary& day, const Calendar& calendar, const icu::Locale& locale) {
    DayStrip strip(day, calendar);
    // Five ticks fall at positions 0, 0.25, 0.5, 0.75 and 1. Passing true makes the last one read
    // "now", because the front window is taken as the newest.
    auto ticks = strip.ticks(5, true, calendar, locale);
    auto sentence = DayStory(day, true, strip, calendar, locale).sentence;
    // The strip is moved only after the ticks and the sentence have been made from it. Moving it
    // earlier would leave them built from an emptied strip.
    return {std::move(strip), std::move(ticks), Totals(day, locale), std::move(sentence)};
}

}  // namespace

Totals::Totals(const NightSummary& day, const icu::Locale& locale)
    : asleep(DurationText::shortForm(day.minutesIn(PowerState::asleep), locale)),
      // From the minutes table like the other two, so that the three totals agree.
      darkWake(DurationText::shortForm(day.minutesIn(PowerState::darkWake), locale)),
      awake(DurationText::shortForm(day.minutesIn(PowerState::awake), locale)) {
    // Below the `showsUnknown` cut-off, `notInLog` stays absent and the menu shows no missing
    // time.
    if (day.showsUnknown()) {
        notInLog = localized("Not in the log: %@", locale,
                             {DurationText::shortForm(day.unknownMinutes, locale)});
    }
}

MenuLines::MenuLines(const LiveStatus& live, const ReportState& report, Instant now,
                     const Calendar& calendar, const icu::Locale& locale,
                     std::string_view failureReason)
    : MenuLines(live, RightNow(live, locale), report, now, calendar, locale, failureReason) {}

MenuLines::MenuLines(const LiveStatus& live, RightNow rightNow, const ReportState& report,
                     Instant now, const Calendar& calendar, const icu::Locale& locale,
                     std::string_view failureReason)
    : icon(live.holders && !live.holders->empty() ? "cup.and.heat.waves" : "moon.zzz"),
      rightNow(std::move(rightNow)),
      warning(NeverWarning::make(live, locale)),
      status(ReadAge::text(report, now, locale)),
      statusReason(StatusReason::shown(report, failureReason)) {
    // `shown` is null when no report is on screen, and an empty report has no front window; `day`
    // stays absent in both cases.
    const LogReport* shown = report.shown();
    if (shown && !shown->days.empty()) day = menuDay(shown->days.front(), calendar, locale);
}

}  // namespace DormiscopeCore
