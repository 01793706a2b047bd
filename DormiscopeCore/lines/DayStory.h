#pragma once

#include <optional>
#include <string>
#include <vector>

#include <unicode/locid.h>

#include "DormiscopeCore/lines/DayStrip.h"
#include "DormiscopeCore/log/PowerLog.h"
#include "DormiscopeCore/report/NightSummary.h"
#include "DormiscopeCore/text/Calendar.h"
#include "DormiscopeCore/text/StyledText.h"

namespace DormiscopeCore {

/// One 24-hour window in words: a sentence about its dark wake or its sleep, a title that says
/// how much of it the Mac slept, and its breakdown into asleep, dark wake, awake and the time
/// the log does not cover.
struct DayStory {
    /// One part of the breakdown.
    struct Part {
        /// Absent for the part the log does not cover.
        std::optional<PowerState> state;
        /// The part's minutes as a fraction of the breakdown's total.
        double share = 0;
        /// The part's duration; absent for the part the log does not cover.
        std::optional<std::string> figure;
        std::string label;

        friend bool operator==(const Part&, const Part&) = default;
    };

    /// Holder names carry strong emphasis; nothing else does.
    StyledText sentence;
    std::string title;
    /// Empty for a window without stretches.
    std::vector<Part> breakdown;

    /// The story of `day`. `isLatest` tells whether the window is the newest of the report (only
    /// the title depends on it); `strip` is the strip of the same summary, whose night bands tell
    /// whether the longest dark wake was overnight.
    DayStory(const NightSummary& day, bool isLatest, const DayStrip& strip,
             const Calendar& calendar, const icu::Locale& locale);

    /// The title code of a share of the window slept, from 2 (little) through 8 (most) to 9
    /// (through). Each bound lies halfway between the fractions of two neighbouring words; a value
    /// on a bound gets the larger word.
    static int sleepShare(double asleep, double windowMinutes);
    /// The title code, 0 to 15, of the minutes asleep and not in the log out of the window's
    /// minutes. When the missing time could change the word, the title says "at least" (10 to 15)
    /// instead.
    static int titleCode(double asleep, double unknown, double total);

    friend bool operator==(const DayStory&, const DayStory&) = default;

private:
    /// The clock times of the window's longest dark wake, when they differ.
    struct DarkWakeRange {
        std::string from;
        std::string to;
        /// The dark wake meets a night band of the strip.
        bool overnight = false;
    };

    /// "from 10:00 PM to 11:30 PM", or "overnight from …".
    static std::string rangePhrase(const DarkWakeRange& range, const icu::Locale& locale);
    /// The sentence of a dark wake that no holder explains, with the range phrase.
    static StyledText noHolderSentence(const std::string& phrase, const icu::Locale& locale);
    static std::string titleText(int code, bool isLatest, const icu::Locale& locale);
    static std::string partLabel(PowerState state, bool atLeast, const icu::Locale& locale,
                                 const std::optional<DarkWakeRange>& range, bool mostly);
};

}  // namespace DormiscopeCore
