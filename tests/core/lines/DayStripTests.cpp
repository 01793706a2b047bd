/*
 * Tests DayStrip, which places one summary window on a 0-to-1 scale: state segments that fill the
 * window, night bands from the calendar, spaced clock ticks, and spans for any list of intervals.
 * Positions are fractions of the 24-hour window, so the helpers take hours and divide by 24.
 * Unless a case sets its own start, the window begins at 14:30 Berlin summer time on 1 May 2024,
 * and stretches are given as hours from that start.
 */
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "DormiscopeCore/lines/DayStrip.h"

using namespace DormiscopeCore;

namespace DormiscopeCore {

// Prints a span back in hours (fraction times 24), so failures read like the case data.
void PrintTo(const DayStrip::Span& span, std::ostream* out) {
    *out << "[" << span.from * 24 << "h, " << span.to * 24 << "h]";
}

void PrintTo(const DayStrip::Segment& segment, std::ostream* out) {
    *out << (segment.state ? rawValue(*segment.state) : "none") << " ";
    PrintTo(segment.span, out);
}

}  // namespace DormiscopeCore

namespace {

using S = PowerState;

/// The instant of a local clock reading with its UTC offset: "2024-05-01 14:30:00 +0200".
Instant at(const std::string& stamp) {
    // The offset in the stamp fixes the instant. The parse result is dereferenced unchecked, so
    // every stamp here must parse.
    return Instant::sinceUnixEpoch(*PowerLog::parseTimestamp(stamp));
}

// Only the window and the stretches are set; DayStrip reads nothing else from the summary in these
// tests.
NightSummary dayFrom(Instant start, std::vector<Stretch> stretches = {}) {
    NightSummary day;
    day.window = {start, 86400};
    day.stretches = std::move(stretches);
    return day;
}

const auto berlin = Calendar::gregorian("Europe/Berlin");
const Instant afternoon = at("2024-05-01 14:30:00 +0200");

/// A stretch given in hours from the start of the window under test.
Stretch stretch(S state, double fromHour, double toHour) {
    // Hours may be negative or past 24, so that stretches can reach outside the window.
    return {state, afternoon + fromHour * 3600, afternoon + toHour * 3600, std::nullopt};
}

/// A span given in hours of a 24-hour window.
DayStrip::Span hours(double from, double to) {
    // For example, hours(6, 12) is {0.25, 0.5}.
    return {from / 24, to / 24};
}

DayStrip::Segment segment(std::optional<S> state, double fromHour, double toHour) {
    return {state, hours(fromHour, toHour)};
}

}  // namespace

// Rules shown by the cases: stretches are clamped to the window and sorted by start, with equal
// starts kept in the summary's order. A stretch wholly inside an earlier one is dropped; one that
// overlaps is trimmed to begin where the earlier one ends. Adjacent stretches of one state are not
// merged, zero-length ones make no segment, and every gap becomes a segment with no state.
TEST(DayStrip, SegmentsCoverTheWindowInStartOrder) {
    struct Case {
        const char* name;
        std::vector<Stretch> stretches;
        std::vector<DayStrip::Segment> segments;
    };
    const Case cases[] = {
        {"no stretches", {}, {segment(std::nullopt, 0, 24)}},
        {"clamped at both ends",
         {stretch(S::asleep, -2, 6), stretch(S::awake, 6, 30)},
         {segment(S::asleep, 0, 6), segment(S::awake, 6, 24)}},
        {"adjacent stretches of one state stay apart",
         {stretch(S::asleep, 0, 6), stretch(S::asleep, 6, 12)},
         {segment(S::asleep, 0, 6), segment(S::asleep, 6, 12), segment(std::nullopt, 12, 24)}},
        {"wholly inside an earlier one",
         {stretch(S::asleep, 0, 12), stretch(S::darkWake, 3, 6)},
         {segment(S::asleep, 0, 12), segment(std::nullopt, 12, 24)}},
        {"overlapping the end of an earlier one",
         {stretch(S::asleep, 0, 12), stretch(S::awake, 6, 18)},
         {segment(S::asleep, 0, 12), segment(S::awake, 12, 18), segment(std::nullopt, 18, 24)}},
        {"equal starts keep the summary's order",
         {stretch(S::awake, 6, 12), stretch(S::asleep, 6, 18)},
         {segment(std::nullopt, 0, 6), segment(S::awake, 6, 12), segment(S::asleep, 12, 18),
          segment(std::nullopt, 18, 24)}},
        {"equal starts, the second ending no later",
         {stretch(S::awake, 6, 18), stretch(S::asleep, 6, 12)},
         {segment(std::nullopt, 0, 6), segment(S::awake, 6, 18), segment(std::nullopt, 18, 24)}},
        {"sorted by start",
         {stretch(S::awake, 12, 24), stretch(S::asleep, 0, 12)},
         {segment(S::asleep, 0, 12), segment(S::awake, 12, 24)}},
        {"zero length opens no gap",
         {stretch(S::asleep, 6, 6), stretch(S::awake, 12, 18)},
         {segment(std::nullopt, 0, 12), segment(S::awake, 12, 18), segment(std::nullopt, 18, 24)}},
        {"holes",
         {stretch(S::asleep, 3, 6), stretch(S::darkWake, 12, 18), stretch(S::awake, 18, 21)},
         {segment(std::nullopt, 0, 3), segment(S::asleep, 3, 6), segment(std::nullopt, 6, 12),
          segment(S::darkWake, 12, 18), segment(S::awake, 18, 21), segment(std::nullopt, 21, 24)}},
        {"outside the window",
         {stretch(S::asleep, -6, -1), stretch(S::awake, 25, 30)},
         {segment(std::nullopt, 0, 24)}},
    };
    for (const auto& c : cases) {
        const DayStrip strip(dayFrom(afternoon, c.stretches), berlin);
        EXPECT_EQ(strip.segments, c.segments) << c.name;
        // The strip's window is the summary's window, unchanged.
        EXPECT_EQ(strip.window, (DateInterval{afternoon, 86400})) << c.name;
    }
}

TEST(DayStrip, NightBandsFollowTheCalendar) {
    struct Case {
        const char* timeZone;
        const char* start;
        std::vector<DayStrip::Span> night;
    };
    const Case cases[] = {
        {"Europe/Berlin", "2024-05-01 14:30:00 +0200", {hours(7.5, 16.5)}},
        {"Europe/Berlin", "2024-05-01 03:00:00 +0200", {hours(0, 4), hours(19, 24)}},
        {"Europe/Berlin", "2024-05-01 00:00:00 +0200", {hours(0, 7), hours(22, 24)}},
        // Touching a band at the window's edge gives no band.
        {"Europe/Berlin", "2024-05-01 07:00:00 +0200", {hours(15, 24)}},
        // The night of the change back from summer time lasts ten hours.
        {"Europe/Berlin", "2024-10-26 14:30:00 +0200", {hours(7.5, 17.5)}},
        // New York moves to summer time at 02:00 on 10 March 2024: that night lasts eight hours,
        // and the window that starts at midnight ends at 01:00.
        {"America/New_York", "2024-03-09 14:30:00 -0500", {hours(7.5, 15.5)}},
        {"America/New_York", "2024-03-10 00:00:00 -0500", {hours(0, 6), hours(21, 24)}},
    };
    // Each case builds its own calendar, so the time zone decides where the night falls.
    for (const auto& c : cases) {
        const DayStrip strip(dayFrom(at(c.start)), Calendar::gregorian(c.timeZone));
        EXPECT_EQ(strip.night, c.night) << c.timeZone << " " << c.start;
    }
}

// A count below 2 gives no ticks. Labels step by 24/(count - 1) hours: 6 hours for 5 ticks, 4
// hours for 7. The last tick reads "now" (German "jetzt") only when isLatest; otherwise it shows
// the window's end time, which for 24 hours is again 14:30.
TEST(DayStrip, TicksSpreadClockLabelsOverTheWindow) {
    const auto pm = [](const std::string& clock) { return clock + "\u202FPM"; };
    const auto am = [](const std::string& clock) { return clock + "\u202FAM"; };
    struct Case {
        int count;
        bool isLatest;
        const char* locale;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {0, true, "en_US", {}},
        {1, true, "en_US", {}},
        {-3, true, "en_US", {}},
        {2, true, "en_US", {pm("2:30"), "now"}},
        {2, false, "de_DE", {"14:30", "14:30"}},
        {5, true, "en_GB", {"14:30", "20:30", "02:30", "08:30", "now"}},
        {5, true, "de_DE", {"14:30", "20:30", "02:30", "08:30", "jetzt"}},
        {7,
         false,
         "en_US",
         {pm("2:30"), pm("6:30"), pm("10:30"), am("2:30"), am("6:30"), am("10:30"), pm("2:30")}},
    };
    // One strip serves every case, since ticks take the calendar and locale as arguments.
    const DayStrip strip(dayFrom(afternoon), berlin);
    for (const auto& c : cases) {
        const auto ticks = strip.ticks(c.count, c.isLatest, berlin, icu::Locale(c.locale));
        ASSERT_EQ(ticks.size(), c.labels.size()) << c.count;
        for (std::size_t i = 0; i < ticks.size(); ++i) {
            const bool last = i + 1 == ticks.size();
            // Exact equality: position i is expected to be exactly i/(count - 1), so the first
            // tick sits at 0 and the last at 1.
            EXPECT_EQ(ticks[i].position, static_cast<double>(i) / (c.count - 1)) << c.count;
            EXPECT_EQ(ticks[i].label, c.labels[i]) << c.count << " " << c.locale << " " << i;
            EXPECT_EQ(ticks[i].isNow, c.isLatest && last) << c.count << " " << i;
        }
    }
}

// Spans keep the input's order and length and are not sorted. Each end is clamped into the window,
// so an interval wholly before it collapses to 0–0 and one wholly after to 24–24.
TEST(DayStrip, SpansOfIntervalsAreClampedAndKeepTheirOrder) {
    const DayStrip strip(dayFrom(afternoon), berlin);
    const auto interval = [](double fromHour, double toHour) {
        return DateInterval::between(afternoon + fromHour * 3600, afternoon + toHour * 3600);
    };
    EXPECT_THAT(strip.spans({}), ::testing::IsEmpty());
    EXPECT_EQ(strip.spans({interval(12, 18), interval(-5, -1), interval(-2, 6), interval(20, 30),
                           interval(25, 26)}),
              (std::vector{hours(12, 18), hours(0, 0), hours(0, 6), hours(20, 24), hours(24, 24)}));
}
