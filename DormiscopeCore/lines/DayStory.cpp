#include "DormiscopeCore/lines/DayStory.h"

#include <algorithm>
#include <utility>

#include "DormiscopeCore/log/DateInterval.h"
#include "DormiscopeCore/report/HolderNames.h"
#include "DormiscopeCore/text/DateText.h"
#include "DormiscopeCore/text/DurationText.h"
#include "DormiscopeCore/text/LocalizedStringResource.h"
#include "DormiscopeCore/text/Rounding.h"

namespace DormiscopeCore {

namespace {

/// Below this many minutes a time counts as none in the title.
constexpr double negligibleMinutes = 0.000001;

/// The longest dark-wake stretch of the window, cut to it; between equally long ones the first in
/// the summary's order. Nothing when no dark-wake stretch has any length inside the window.
std::optional<DateInterval> longestDarkWake(const NightSummary& day) {
    std::optional<DateInterval> longest;
    for (const auto& stretch : day.stretches) {
        if (stretch.state != PowerState::darkWake) continue;
        const Instant start = std::max(stretch.start, day.window.start);
        const Instant end = std::min(stretch.end, day.window.end());
        if (end <= start) continue;
        if (!longest || end - start > longest->duration)
            longest = DateInterval::between(start, end);
    }
    return longest;
}

/// Whether the interval overlaps a night band of the strip; touching a band's edge is not enough.
bool isOvernight(const DateInterval& interval, const DayStrip& strip) {
    const double from = strip.fraction(interval.start);
    const double to = strip.fraction(interval.end());
    return std::any_of(strip.night.begin(), strip.night.end(), [&](const DayStrip::Span& band) {
        return band.from < to && band.to > from;
    });
}

/// A holder's name as shown in the sentence: translated, and set off with strong emphasis.
StyledText holderName(const Holder& holder, const icu::Locale& locale) {
    return StyledText::strong(HolderNames::display(holder.name, locale));
}

/// Names the holders that held the Mac for at least half of the dark wake (the first two when
/// there are more, since holders overlap), or else the largest with its share.
StyledText holderSentence(const std::vector<Holder>& holders,
                          const std::optional<std::string>& phrase, const icu::Locale& locale) {
    std::vector<const Holder*> big;
    for (const auto& holder : holders) {
        if (holder.share >= 0.5) big.push_back(&holder);
    }
    if (big.size() >= 2) {
        const auto first = holderName(*big[0], locale);
        const auto second = holderName(*big[1], locale);
        return phrase ? localizedStyled("Mostly %@ and %@, %@.", locale, {first, second, *phrase})
                      : localizedStyled("Mostly %@ and %@.", locale, {first, second});
    }
    if (big.size() == 1) {
        const auto only = holderName(*big[0], locale);
        return phrase ? localizedStyled("Mostly %@, %@.", locale, {only, *phrase})
                      : localizedStyled("Mostly %@.", locale, {only});
    }
    const auto& largest = holders.front();
    const std::int64_t percent = roundedInteger(largest.share * 100);
    const auto name = holderName(largest, locale);
    return phrase ? localizedStyled("Largest holder %@ (%lld %%), %@.", locale,
                                    {name, percent, *phrase})
                  : localizedStyled("Largest holder %@ (%lld %%).", locale, {name, percent});
}

/// The sentence of a window without a dark wake worth telling: whether the Mac slept, within the
/// part the log covers when at least half a minute is missing.
StyledText sleepSentence(double asleep, double missing, double windowMinutes,
                         const icu::Locale& locale) {
    const bool incomplete = missing >= 0.5;
    const auto covered = [&] { return DurationText::shortForm(windowMinutes - missing, locale); };
    if (asleep > 0) {
        return incomplete ? localizedStyled("Slept, with no dark wake in the %@ the log covers.",
                                            locale, {covered()})
                          : localizedStyled("Slept, with no dark wake.", locale);
    }
    return incomplete ? localizedStyled("No sleep in the %@ the log covers.", locale, {covered()})
                      : localizedStyled("Didn't sleep.", locale);
}

}  // namespace

DayStory::DayStory(const NightSummary& day, bool isLatest, const DayStrip& strip,
                   const Calendar& calendar, const icu::Locale& locale) {
    if (day.stretches.empty()) {
        sentence = localizedStyled("The power log doesn't cover these 24 hours.", locale);
        title = localized("The power log doesn't cover these 24 hours", locale);
        return;
    }

    const double asleep = day.minutesIn(PowerState::asleep);
    const double missing = day.unknownMinutes;
    const double windowMinutes = day.window.duration / 60;

    // The dark wake is worth a sentence from half a minute on, when it rounds to a minute.
    std::optional<DarkWakeRange> range;
    bool mostly = false;
    if (roundHalfAwayFromZero(day.darkWakeMinutes) >= 1) {
        if (const auto longest = longestDarkWake(day)) {
            auto from = DateText::clock(longest->start, calendar, locale);
            auto to = DateText::clock(longest->end(), calendar, locale);
            if (from != to) {
                range = DarkWakeRange{std::move(from), std::move(to), isOvernight(*longest, strip)};
            }
            mostly = longest->duration / 60 >= 0.5 * day.darkWakeMinutes;
        }
        const auto phrase =
            range ? std::optional<std::string>(rangePhrase(*range, locale)) : std::nullopt;
        if (!day.holders.empty()) {
            sentence = holderSentence(day.holders, phrase, locale);
        } else if (phrase) {
            sentence = noHolderSentence(*phrase, locale);
        } else {
            sentence = localizedStyled("Dark wake, with no holder in the power log.", locale);
        }
    } else {
        sentence = sleepSentence(asleep, missing, windowMinutes, locale);
    }

    title = titleText(titleCode(asleep, missing, windowMinutes), isLatest, locale);

    // Less than half a minute missing is left out, so that the three states alone fill the bar.
    const double darkWake = day.minutesIn(PowerState::darkWake);
    const double awake = day.minutesIn(PowerState::awake);
    const bool atLeast = day.showsUnknown();
    const double total = 0.0 + asleep + darkWake + awake + (atLeast ? missing : 0);
    for (const auto& [state, minutes] :
         {std::pair{PowerState::asleep, asleep}, std::pair{PowerState::darkWake, darkWake},
          std::pair{PowerState::awake, awake}}) {
        breakdown.push_back({state, minutes / total, DurationText::shortForm(minutes, locale),
                             partLabel(state, atLeast, locale, range, mostly)});
    }
    if (atLeast) {
        breakdown.push_back(
            {std::nullopt, missing / total, std::nullopt,
             localized("%@ not in the log", locale, {DurationText::shortForm(missing, locale)})});
    }
}

int DayStory::sleepShare(double asleep, double windowMinutes) {
    const double a = asleep;
    const double b = windowMinutes;
    if (a >= -negligibleMinutes + b) return 9;
    if (a < (3 * b) * 0.0625) return 2;
    if (a < (7 * b) / 24) return 3;
    if (a < (5 * b) / 12) return 4;
    if (a < (7 * b) / 12) return 5;
    if (a < (17 * b) / 24) return 6;
    if (a < (13 * b) * 0.0625) return 7;
    return 8;
}

int DayStory::titleCode(double asleep, double unknown, double total) {
    const double a = asleep;
    const double t = total;
    if (a <= negligibleMinutes) return unknown > negligibleMinutes ? 1 : 0;
    const int slept = sleepShare(a, t);
    if (unknown <= negligibleMinutes) return slept;
    // The word the title would have if all the missing time had been sleep; "through" and "most"
    // count as one word here.
    const int atMost = std::min(sleepShare(std::min(unknown + a, t), t), 8);
    if (std::min(slept, 8) == atMost) return atMost;
    if (a >= (3 * t) * 0.25) return 10;
    if (a >= (t + t) / 3) return 11;
    if (a >= 0.5 * t) return 12;
    if (a >= t / 3) return 13;
    if (a >= t * 0.25) return 14;
    return 15;
}

std::string DayStory::rangePhrase(const DarkWakeRange& range, const icu::Locale& locale) {
    return range.overnight ? localized("overnight from %@ to %@", locale, {range.from, range.to})
                           : localized("from %@ to %@", locale, {range.from, range.to});
}

StyledText DayStory::noHolderSentence(const std::string& phrase, const icu::Locale& locale) {
    return localizedStyled("Dark wake %@, with no holder in the power log.", locale, {phrase});
}

std::string DayStory::titleText(int code, bool isLatest, const icu::Locale& locale) {
    // Each code's title for the newest window, then for an earlier one.
    static constexpr const char* titles[][2] = {
        {"Your Mac didn't sleep in the last 24 hours", "Your Mac didn't sleep in these 24 hours"},
        {"No sleep in the part of the last 24 hours the log covers",
         "No sleep in the part of these 24 hours the log covers"},
        {"Your Mac slept little in the last 24 hours", "Your Mac slept little in these 24 hours"},
        {"Your Mac slept for about a quarter of the last 24 hours",
         "Your Mac slept for about a quarter of these 24 hours"},
        {"Your Mac slept for about a third of the last 24 hours",
         "Your Mac slept for about a third of these 24 hours"},
        {"Your Mac slept for about half of the last 24 hours",
         "Your Mac slept for about half of these 24 hours"},
        {"Your Mac slept for about two thirds of the last 24 hours",
         "Your Mac slept for about two thirds of these 24 hours"},
        {"Your Mac slept for about three quarters of the last 24 hours",
         "Your Mac slept for about three quarters of these 24 hours"},
        {"Your Mac slept for most of the last 24 hours",
         "Your Mac slept for most of these 24 hours"},
        {"Your Mac slept through the last 24 hours", "Your Mac slept through these 24 hours"},
        {"Your Mac slept for at least three quarters of the last 24 hours",
         "Your Mac slept for at least three quarters of these 24 hours"},
        {"Your Mac slept for at least two thirds of the last 24 hours",
         "Your Mac slept for at least two thirds of these 24 hours"},
        {"Your Mac slept for at least half of the last 24 hours",
         "Your Mac slept for at least half of these 24 hours"},
        {"Your Mac slept for at least a third of the last 24 hours",
         "Your Mac slept for at least a third of these 24 hours"},
        {"Your Mac slept for at least a quarter of the last 24 hours",
         "Your Mac slept for at least a quarter of these 24 hours"},
        {"Your Mac slept for part of the last 24 hours",
         "Your Mac slept for part of these 24 hours"},
    };
    return localized(titles[code][isLatest ? 0 : 1], locale);
}

std::string DayStory::partLabel(PowerState state, bool atLeast, const icu::Locale& locale,
                                const std::optional<DarkWakeRange>& range, bool mostly) {
    if (state == PowerState::darkWake) {
        if (range && mostly) {
            return localized(atLeast ? "dark wake, at least \u00B7 mostly %@\u2013%@"
                                     : "dark wake \u00B7 mostly %@\u2013%@",
                             locale, {range->from, range->to});
        }
        return localized(atLeast ? "dark wake, at least" : "dark wake", locale);
    }
    if (state == PowerState::asleep) {
        return localized(atLeast ? "asleep, at least" : "asleep", locale);
    }
    return localized(atLeast ? "awake, at least" : "awake", locale);
}

}  // namespace DormiscopeCore
