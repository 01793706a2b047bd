#include "DormiscopeCore/lines/DayStrip.h"

#include <algorithm>

#include "DormiscopeCore/text/DateText.h"
#include "DormiscopeCore/text/LocalizedStringResource.h"

namespace DormiscopeCore {

namespace {

/// At least 0 (so that a value that is not a number becomes 0), at most 1.
double clamped(double fraction) {
    return std::min(fraction >= 0 ? fraction : 0.0, 1.0);
}

/// Where `instant` lies in `window`, as a fraction of it.
double fractionOf(Instant instant, const DateInterval& window) {
    return (instant - window.start) / window.duration;
}

/// The stretches as segments, with the uncovered parts of the window between and around them.
/// A stretch loses what overlaps the ones placed before it (by start, the summary's order
/// deciding between equal starts) and adds nothing when nothing of it is left.
std::vector<DayStrip::Segment> segmentsOf(std::vector<Stretch> stretches,
                                          const DateInterval& window) {
    std::stable_sort(stretches.begin(), stretches.end(),
                     [](const Stretch& a, const Stretch& b) { return a.start < b.start; });
    std::vector<DayStrip::Segment> segments;
    double prevEnd = 0;
    for (const auto& stretch : stretches) {
        const double from = std::max(clamped(fractionOf(stretch.start, window)), prevEnd);
        const double to = clamped(fractionOf(stretch.end, window));
        if (to <= from) continue;
        if (from > prevEnd) segments.push_back({std::nullopt, {prevEnd, from}});
        segments.push_back({stretch.state, {from, to}});
        prevEnd = to;
    }
    if (prevEnd < 1) segments.push_back({std::nullopt, {prevEnd, 1}});
    return segments;
}

/// The night bands that meet the window: one for each calendar day from the window's start to
/// its end, running from 22:00 of the day before to 07:00 of that day, cut to the window. A band
/// whose clock times the calendar cannot find is left out.
std::vector<DayStrip::Span> nightsOf(const DateInterval& window, const Calendar& calendar) {
    std::vector<DayStrip::Span> night;
    const Instant last = calendar.startOfDay(window.end());
    std::optional<Instant> day = calendar.startOfDay(window.start);
    while (day && *day <= last) {
        const auto previous = calendar.addingDays(-1, *day);
        const auto nightStart =
            previous ? calendar.settingTime(DayStrip::nightStartHour, 0, 0, *previous)
                     : std::nullopt;
        const auto nightEnd = calendar.settingTime(DayStrip::nightEndHour, 0, 0, *day);
        if (nightStart && nightEnd) {
            const Instant start = std::max(*nightStart, window.start);
            const Instant end = std::min(*nightEnd, window.end());
            if (end > start) {
                night.push_back(
                    {clamped(fractionOf(start, window)), clamped(fractionOf(end, window))});
            }
        }
        day = calendar.addingDays(1, *day);
    }
    return night;
}

}  // namespace

DayStrip::DayStrip(const NightSummary& day, const Calendar& calendar)
    : segments(segmentsOf(day.stretches, day.window)),
      night(nightsOf(day.window, calendar)),
      window(day.window) {}

std::vector<DayStrip::Tick> DayStrip::ticks(int count, bool isLatest, const Calendar& calendar,
                                            const icu::Locale& locale) const {
    std::vector<Tick> ticks;
    if (count < 2) return ticks;
    ticks.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const double position = static_cast<double>(i) / static_cast<double>(count - 1);
        const bool isNow = isLatest && i == count - 1;
        ticks.push_back(
            {position,
             isNow ? localized("now", locale)
                   : DateText::clock(window.start + window.duration * position, calendar, locale),
             isNow});
    }
    return ticks;
}

double DayStrip::fraction(Instant instant) const {
    return fractionOf(instant, window);
}

std::vector<DayStrip::Span> DayStrip::spans(const std::vector<DateInterval>& intervals) const {
    std::vector<Span> spans;
    spans.reserve(intervals.size());
    for (const auto& interval : intervals) {
        spans.push_back({clamped(fraction(interval.start)), clamped(fraction(interval.end()))});
    }
    return spans;
}

}  // namespace DormiscopeCore
