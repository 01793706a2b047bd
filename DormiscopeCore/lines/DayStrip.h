#pragma once

#include <optional>
#include <string>
#include <vector>

#include <unicode/locid.h>

#include "DormiscopeCore/log/DateInterval.h"
#include "DormiscopeCore/log/PowerLog.h"
#include "DormiscopeCore/report/NightSummary.h"
#include "DormiscopeCore/text/Calendar.h"

namespace DormiscopeCore {

/// One 24-hour window laid out on a line from 0 (its start) to 1 (its end): the stretches as
/// segments, the time the log does not cover as segments without a state, and the night hours
/// as bands. It holds positions only.
struct DayStrip {
    /// A stretch of the line, as fractions of the window.
    struct Span {
        double from = 0;
        double to = 0;

        friend bool operator==(const Span&, const Span&) = default;
    };

    struct Segment {
        /// Absent where the log does not cover the window.
        std::optional<PowerState> state;
        Span span;

        friend bool operator==(const Segment&, const Segment&) = default;
    };

    /// A clock label under the line.
    struct Tick {
        double position = 0;
        std::string label;
        /// The label is "now" rather than a clock time.
        bool isNow = false;

        friend bool operator==(const Tick&, const Tick&) = default;
    };

    /// A night band runs from 22:00 of one calendar day to 07:00 of the next.
    static constexpr int nightStartHour = 22;
    static constexpr int nightEndHour = 7;

    /// Left to right, covering 0 to 1 exactly without gaps or overlaps.
    std::vector<Segment> segments;
    /// The night bands inside the window, in calendar-day order, each of positive length.
    std::vector<Span> night;
    DateInterval window;

    DayStrip() = default;
    DayStrip(const NightSummary& day, const Calendar& calendar);

    /// `count` labels evenly from the window's start to its end; the last reads "now" when the
    /// window is the newest. Fewer than two give none.
    std::vector<Tick> ticks(int count, bool isLatest, const Calendar& calendar,
                            const icu::Locale& locale) const;
    /// Where `instant` lies in the window, as a fraction of it; not clamped.
    double fraction(Instant instant) const;
    /// Each interval as a span of the window, clamped to it, in the given order.
    std::vector<Span> spans(const std::vector<DateInterval>& intervals) const;

    friend bool operator==(const DayStrip&, const DayStrip&) = default;
};

}  // namespace DormiscopeCore
