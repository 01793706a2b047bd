/*
 * Tests DayStory, which turns the NightSummary of one 24-hour window into a styled sentence, a
 * title and a breakdown with one part per state. Each case fills a Day with minute totals,
 * stretches and holders, and summary() copies it into a NightSummary whose window runs from noon
 * on 1 May 2024 in Berlin. story() then builds a DayStrip from that same summary and passes it to
 * DayStory along with the calendar and locale. The totals are set directly, so they need not add
 * up to the stretches. The cases cover gaps in the log, clipping to the window, holder thresholds,
 * title bounds and German output.
 */
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "DormiscopeCore/lines/DayStory.h"

using namespace DormiscopeCore;

namespace DormiscopeCore {

// Declared inside DormiscopeCore so that gtest finds it by argument-dependent lookup. A failing
// expectation then prints a Part as {state, share, figure, label}, and a missing state or figure
// prints as "none".
void PrintTo(const DayStory::Part& part, std::ostream* out) {
    *out << "{" << (part.state ? rawValue(*part.state) : "none") << ", " << part.share << ", "
         << part.figure.value_or("none") << ", " << part.label << "}";
}

}  // namespace DormiscopeCore

namespace {

using S = PowerState;
using ::testing::IsEmpty;

// Every clock text expected below is Berlin local time, because both the strip and the story are
// built with this calendar.
const auto berlin = Calendar::gregorian("Europe/Berlin");
// The default locale for stories. Its times end in a narrow no-break space and AM or PM, and pm()
// and am() below build exactly that.
const icu::Locale american("en_US");

/// A clock reading in Berlin on the first or second of May 2024, in summer time.
Instant may(int day, const std::string& time) {
    // The result is "2024-05-0D HH:MM:SS +0200", so `day` must be a single digit. The parsed
    // optional is dereferenced without a check, so `time` must parse.
    return Instant::sinceUnixEpoch(
        *PowerLog::parseTimestamp("2024-05-0" + std::to_string(day) + " " + time + " +0200"));
}

/// The window under test runs from noon on the first of May to noon on the second.
const Instant noon = may(1, "12:00:00");

// Builds a dark-wake stretch with the optional fourth field left empty. Only dark-wake stretches
// matter to the sentence and the breakdown.
Stretch darkWake(Instant from, Instant to) {
    return {S::darkWake, from, to, std::nullopt};
}

/// What a story is built from; the summary's own arithmetic is not under test here.
struct Day {
    double asleep = 0;
    double darkWake = 0;
    double awake = 0;
    double unknown = 0;
    /// Any stretch will do where only the dark-wake ones matter.
    std::vector<Stretch> stretches = {{S::awake, noon, noon + 86400, std::nullopt}};
    // Holders get only a name and a share from holder(). The share is a fraction, so 0.125 is
    // shown as 13 %.
    std::vector<Holder> holders = {};
};

// darkWakeMinutes is copied from the same field as the dark-wake entry in `minutes`, so the two
// always agree here.
NightSummary summary(const Day& day) {
    NightSummary summary;
    summary.minutes = {{S::asleep, day.asleep}, {S::darkWake, day.darkWake}, {S::awake, day.awake}};
    summary.unknownMinutes = day.unknown;
    summary.darkWakeMinutes = day.darkWake;
    summary.holders = day.holders;
    // 86400 seconds from noon, so a stretch before noon on the first or after noon on the second
    // must be clipped or ignored by the story.
    summary.window = {noon, 86400};
    summary.stretches = day.stretches;
    return summary;
}

// isLatest chooses "the last 24 hours" (true) or "these 24 hours" (false) in the title.
DayStory story(const NightSummary& day, bool isLatest = true,
               const icu::Locale& locale = american) {
    return DayStory(day, isLatest, DayStrip(day, berlin), berlin, locale);
}

// Lets a case pass a Day literal and skip building the summary.
DayStory story(const Day& day, bool isLatest = true, const icu::Locale& locale = american) {
    return story(summary(day), isLatest, locale);
}

Holder holder(std::string name, double share) {
    Holder holder;
    holder.name = std::move(name);
    holder.share = share;
    return holder;
}

// U+202F is the narrow no-break space that en_US times carry before the day-period marker.
std::string pm(const std::string& clock) {
    return clock + "\u202FPM";
}
std::string am(const std::string& clock) {
    return clock + "\u202FAM";
}

// Dark wakes of the window: one across midnight inside the night band, one in the afternoon.
const Stretch overnight = darkWake(may(1, "23:40:00"), may(2, "01:15:00"));
// Thirty minutes at 15:00, well outside the 22:00 to 07:00 night band, so it is never called
// overnight.
const Stretch afternoon = darkWake(may(1, "15:00:00"), may(1, "15:30:00"));

}  // namespace

// With no stretches the log covers none of the window. The 600 asleep and 30 dark-wake minutes are
// then ignored, for both values of isLatest. The title is the sentence without its final period,
// and the breakdown is empty.
TEST(DayStory, WindowWithoutStretches) {
    for (const bool isLatest : {true, false}) {
        const auto told = story(Day{.asleep = 600, .darkWake = 30, .stretches = {}}, isLatest);
        EXPECT_EQ(told.sentence, StyledText::plain("The power log doesn't cover these 24 hours."));
        EXPECT_EQ(told.title, "The power log doesn't cover these 24 hours");
        EXPECT_THAT(told.breakdown, IsEmpty());
    }
}

// Compares the plain text of the sentence for each case, then checks that only holder names are
// set in bold.
TEST(DayStory, Sentence) {
    struct Case {
        const char* name;
        Day day;
        std::string sentence;
    };
    // Worked rules: 0.4 minutes of dark wake counts as none, but 0.5 counts. 20 missing minutes
    // show as "23h 40m the log covers" (1440 - 20 = 1420), while 0.4 missing minutes are dropped.
    // A stretch ending at 22:00 or starting at 07:00 only touches the night band, so it is not
    // called overnight. Between equally long stretches the earlier one in the summary wins, and a
    // longer stretch wins wherever it sits. When both ends format to 3:00 PM, the range is
    // dropped. A holder share of 0.5 counts as big and 0.4 does not; at most two holders are
    // named. Below that, "Largest holder" rounds 0.125 to 13 and 0.004 to 0.
    const Case cases[] = {
        {"dark wake under half a minute",
         {.asleep = 600, .darkWake = 0.4, .stretches = {afternoon}, .holders = {holder("a", 1)}},
         "Slept, with no dark wake."},
        {"slept, 20 minutes missing",
         {.asleep = 600, .unknown = 20},
         "Slept, with no dark wake in the 23h 40m the log covers."},
        {"slept, 0.4 minutes missing",
         {.asleep = 600, .unknown = 0.4},
         "Slept, with no dark wake."},
        {"no sleep", {.awake = 1440}, "Didn't sleep."},
        {"no sleep, 0.3 minutes missing", {.awake = 1439.7, .unknown = 0.3}, "Didn't sleep."},
        {"no sleep, 90 minutes missing",
         {.awake = 1350, .unknown = 90},
         "No sleep in the 22h 30m the log covers."},
        {"dark wake of half a minute, no stretch of it",
         {.darkWake = 0.5},
         "Dark wake, with no holder in the power log."},
        {"dark-wake stretches outside the window or of no length",
         {.darkWake = 30,
          .stretches = {darkWake(noon - 600, noon),
                        darkWake(may(1, "15:00:00"), may(1, "15:00:00"))},
          .holders = {holder("a", 1)}},
         "Mostly a."},
        {"overnight, no holder",
         {.darkWake = 95, .stretches = {overnight}},
         "Dark wake overnight from " + pm("11:40") + " to " + am("1:15") +
             ", with no holder in the power log."},
        {"ending where a band begins",
         {.darkWake = 60, .stretches = {darkWake(may(1, "21:00:00"), may(1, "22:00:00"))}},
         "Dark wake from " + pm("9:00") + " to " + pm("10:00") +
             ", with no holder in the power log."},
        {"starting where a band ends",
         {.darkWake = 60, .stretches = {darkWake(may(2, "07:00:00"), may(2, "08:00:00"))}},
         "Dark wake from " + am("7:00") + " to " + am("8:00") +
             ", with no holder in the power log."},
        {"clipped to the window",
         {.darkWake = 30, .stretches = {darkWake(may(1, "11:00:00"), may(1, "12:30:00"))}},
         "Dark wake from " + pm("12:00") + " to " + pm("12:30") +
             ", with no holder in the power log."},
        {"equally long: the first in the summary's order",
         {.darkWake = 60,
          .stretches = {darkWake(may(1, "16:00:00"), may(1, "16:30:00")),
                        darkWake(may(1, "13:00:00"), may(1, "13:30:00"))}},
         "Dark wake from " + pm("4:00") + " to " + pm("4:30") +
             ", with no holder in the power log."},
        {"a later, longer one",
         {.darkWake = 50,
          .stretches = {darkWake(may(1, "13:00:00"), may(1, "13:20:00")),
                        darkWake(may(1, "16:00:00"), may(1, "16:30:00"))}},
         "Dark wake from " + pm("4:00") + " to " + pm("4:30") +
             ", with no holder in the power log."},
        {"equal clock texts drop the phrase",
         {.darkWake = 0.67, .stretches = {darkWake(may(1, "15:00:10"), may(1, "15:00:50"))}},
         "Dark wake, with no holder in the power log."},
        {"two big holders",
         {.darkWake = 95,
          .stretches = {overnight},
          .holders = {holder("a", 0.8), holder("b", 0.6), holder("c", 0.1)}},
         "Mostly a and b, overnight from " + pm("11:40") + " to " + am("1:15") + "."},
        {"three big holders name two",
         {.darkWake = 0.67,
          .stretches = {darkWake(may(1, "15:00:10"), may(1, "15:00:50"))},
          .holders = {holder("a", 0.9), holder("b", 0.7), holder("c", 0.5)}},
         "Mostly a and b."},
        {"one big holder",
         {.darkWake = 30,
          .stretches = {afternoon},
          .holders = {holder("a", 0.5), holder("b", 0.4)}},
         "Mostly a, from " + pm("3:00") + " to " + pm("3:30") + "."},
        {"one big holder, no range", {.darkWake = 30, .holders = {holder("a", 0.7)}}, "Mostly a."},
        {"largest holder",
         {.darkWake = 30,
          .stretches = {afternoon},
          .holders = {holder("a", 0.125), holder("b", 0.1)}},
         "Largest holder a (13 %), from " + pm("3:00") + " to " + pm("3:30") + "."},
        {"largest holder, no range",
         {.darkWake = 30, .holders = {holder("a", 0.004)}},
         "Largest holder a (0 %)."},
    };
    // Each case uses the defaults: latest window, en_US locale.
    for (const auto& c : cases) {
        const auto sentence = story(c.day).sentence;
        EXPECT_EQ(sentence.plainText(), c.sentence) << c.name;
        // Every run set in bold must be one of the holder names used in the cases. Plain text may
        // hold anything.
        for (const auto& run : sentence.runs()) {
            if (run.strong) {
                EXPECT_THAT(run.text, ::testing::AnyOf("a", "b")) << c.name;
            }
        }
    }
}

// Checks the exact split into runs, so bold covers each holder name and nothing else. In German
// the Spotlight holder's name is translated while backupd stays as it is, and times use the
// 24-hour clock.
TEST(DayStory, OnlyHolderNamesAreStrong) {
    const Day day{.darkWake = 95,
                  .stretches = {overnight},
                  .holders = {holder("Spotlight indexing", 0.9), holder("backupd", 0.6)}};
    EXPECT_EQ(story(day).sentence.runs(),
              (std::vector<StyledText::Run>{
                  {"Mostly ", false},
                  {"Spotlight indexing", true},
                  {" and ", false},
                  {"backupd", true},
                  {", overnight from " + pm("11:40") + " to " + am("1:15") + ".", false},
              }));
    // Names are shown translated, clock times in the locale's own layout.
    EXPECT_EQ(story(day, true, icu::Locale("de_DE")).sentence.runs(),
              (std::vector<StyledText::Run>{
                  {"Vor allem ", false},
                  {"Spotlight-Indexierung", true},
                  {" und ", false},
                  {"backupd", true},
                  {", über Nacht von 23:40 bis 01:15.", false},
              }));
}

TEST(DayStory, TitleCodes) {
    struct Case {
        double asleep;
        double unknown;
        int code;
    };
    // The codes are compared as bare integers. These cases pin the boundaries between them, and no
    // title text is checked here.
    const Case cases[] = {
        // Nothing missing: the share alone, each bound belonging to the larger word.
        {269.99, 0, 2},
        {270, 0, 3},
        {420, 0, 4},
        {600, 0, 5},
        {840, 0, 6},
        {1020, 0, 7},
        {1169.99, 0, 7},
        {1170, 0, 8},
        {1439.99999, 0, 8},
        {1439.9999995, 0, 9},
        {1440, 0, 9},
        // No sleep.
        {0, 0, 0},
        {0, 0.0000005, 0},
        {0, 0.3, 1},
        {0.0000005, 100, 1},
        // Missing time that cannot change the word.
        {600, 0.0000005, 5},
        {720, 0.4, 5},
        {1300, 140, 8},
        // Missing time that could: at least what was slept.
        {1100, 200, 10},
        {1000, 300, 11},
        {750, 300, 12},
        {600, 300, 13},
        {400, 100, 14},
        {100, 1000, 15},
    };
    // The streamed message names the inputs, since the case list has no names.
    for (const auto& c : cases) {
        EXPECT_EQ(DayStory::titleCode(c.asleep, c.unknown, 1440), c.code)
            << c.asleep << " asleep, " << c.unknown << " missing";
    }
}

// 600 slept with 300 missing gives "at least a third", because the missing time might also have
// been sleep. The fourth case contrasts with the Sentence cases: 0.3 missing minutes drop out of
// the sentence ("Didn't sleep.") but still change the title, matching titleCode's 0.3 case.
TEST(DayStory, TitleSpeaksOfTheLastOrOfTheseHours) {
    struct Case {
        Day day;
        bool isLatest;
        const char* title;
    };
    const Case cases[] = {
        {{.asleep = 600, .awake = 840}, true, "Your Mac slept for about half of the last 24 hours"},
        {{.asleep = 600, .awake = 840}, false, "Your Mac slept for about half of these 24 hours"},
        {{.asleep = 600, .awake = 540, .unknown = 300},
         false,
         "Your Mac slept for at least a third of these 24 hours"},
        {{.awake = 1439.7, .unknown = 0.3},
         true,
         "No sleep in the part of the last 24 hours the log covers"},
        {{.asleep = 1440}, false, "Your Mac slept through these 24 hours"},
    };
    for (const auto& c : cases) EXPECT_EQ(story(c.day, c.isLatest).title, c.title);
    // Reuses the first case with the German locale to check that the title is translated.
    EXPECT_EQ(story(cases[0].day, true, icu::Locale("de_DE")).title,
              "Dein Mac hat etwa die Hälfte der letzten 24 Stunden geschlafen");
}

// Shares are minutes divided by 1440, so 540 gives 0.375. A "mostly" range appears only when the
// longest dark-wake stretch is at least half of the dark-wake minutes. Three 60-minute stretches
// out of 180 give no range; 90 out of 180 does.
TEST(DayStory, Breakdown) {
    using Parts = std::vector<DayStory::Part>;
    struct Case {
        const char* name;
        Day day;
        Parts parts;
    };
    // Builds the label text: U+00B7 is a middle dot and U+2013 an en dash between the two clock
    // times.
    const auto mostly = [](const std::string& from, const std::string& to) {
        return "dark wake \u00B7 mostly " + from + "\u2013" + to;
    };
    // Missing time under half a minute leaves the labels plain and adds no part. 360 missing
    // minutes add ", at least" to each label and a fourth part that has no state or figure.
    // Figures round to whole minutes: 0.36 gives "0m", 0.72 gives "1m", and 359.28 gives "5h 59m".
    const Case cases[] = {
        {"less than half a minute missing",
         {.asleep = 720,
          .darkWake = 360,
          .awake = 360,
          .unknown = 0.4,
          .stretches = {darkWake(may(1, "13:00:00"), may(1, "19:00:00"))}},
         {{S::asleep, 0.5, "12h 00m", "asleep"},
          {S::darkWake, 0.25, "6h 00m", mostly(pm("1:00"), pm("7:00"))},
          {S::awake, 0.25, "6h 00m", "awake"}}},
        {"half a minute or more missing",
         {.asleep = 540,
          .darkWake = 180,
          .awake = 360,
          .unknown = 360,
          .stretches = {darkWake(may(1, "13:00:00"), may(1, "16:00:00"))}},
         {{S::asleep, 0.375, "9h 00m", "asleep, at least"},
          {S::darkWake, 0.125, "3h 00m",
           "dark wake, at least \u00B7 mostly " + pm("1:00") + "\u2013" + pm("4:00")},
          {S::awake, 0.25, "6h 00m", "awake, at least"},
          {std::nullopt, 0.25, std::nullopt, "6h 00m not in the log"}}},
        {"longest dark wake under half of it",
         {.asleep = 540,
          .darkWake = 180,
          .awake = 360,
          .unknown = 360,
          .stretches = {darkWake(may(1, "13:00:00"), may(1, "14:00:00")),
                        darkWake(may(1, "15:00:00"), may(1, "16:00:00")),
                        darkWake(may(1, "17:00:00"), may(1, "18:00:00"))}},
         {{S::asleep, 0.375, "9h 00m", "asleep, at least"},
          {S::darkWake, 0.125, "3h 00m", "dark wake, at least"},
          {S::awake, 0.25, "6h 00m", "awake, at least"},
          {std::nullopt, 0.25, std::nullopt, "6h 00m not in the log"}}},
        {"longest dark wake exactly half of it",
         {.asleep = 540,
          .darkWake = 180,
          .awake = 360,
          .unknown = 360,
          .stretches = {darkWake(may(1, "13:00:00"), may(1, "14:30:00")),
                        darkWake(may(1, "15:00:00"), may(1, "16:30:00"))}},
         {{S::asleep, 0.375, "9h 00m", "asleep, at least"},
          {S::darkWake, 0.125, "3h 00m",
           "dark wake, at least \u00B7 mostly " + pm("1:00") + "\u2013" + pm("2:30")},
          {S::awake, 0.25, "6h 00m", "awake, at least"},
          {std::nullopt, 0.25, std::nullopt, "6h 00m not in the log"}}},
        {"mostly, but equal clock texts",
         {.asleep = 1080,
          .darkWake = 0.72,
          .awake = 359.28,
          .stretches = {darkWake(may(1, "15:00:10"), may(1, "15:00:50"))}},
         {{S::asleep, 0.75, "18h 00m", "asleep"},
          {S::darkWake, 0.0005, "1m", "dark wake"},
          {S::awake, 0.2495, "5h 59m", "awake"}}},
        {"a dark wake that does not count",
         {.asleep = 1080,
          .darkWake = 0.36,
          .awake = 359.64,
          .stretches = {darkWake(may(1, "15:00:50"), may(1, "15:01:10"))}},
         {{S::asleep, 0.75, "18h 00m", "asleep"},
          {S::darkWake, 0.00025, "0m", "dark wake"},
          {S::awake, 0.24975, "6h 00m", "awake"}}},
    };
    // Compares field by field so that EXPECT_DOUBLE_EQ can absorb small rounding in the divided
    // shares.
    for (const auto& c : cases) {
        const auto parts = story(c.day).breakdown;
        // ASSERT stops this test at a size mismatch, before the loop below could index past the
        // end of either vector.
        ASSERT_EQ(parts.size(), c.parts.size()) << c.name;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            EXPECT_EQ(parts[i].state, c.parts[i].state) << c.name;
            EXPECT_DOUBLE_EQ(parts[i].share, c.parts[i].share) << c.name;
            EXPECT_EQ(parts[i].figure, c.parts[i].figure) << c.name;
            EXPECT_EQ(parts[i].label, c.parts[i].label) << c.name;
        }
    }
}

// When the summary's minutes map has no dark-wake key, the breakdown still lists that state with
// share 0 and "0m", keeping the order asleep, dark wake, awake.
TEST(DayStory, BreakdownOfAStateTheSummaryLacks) {
    auto day = summary({.asleep = 720, .awake = 720});
    day.minutes.erase(S::darkWake);
    EXPECT_EQ(story(day).breakdown,
              (std::vector<DayStory::Part>{{S::asleep, 0.5, "12h 00m", "asleep"},
                                           {S::darkWake, 0, "0m", "dark wake"},
                                           {S::awake, 0.5, "12h 00m", "awake"}}));
}

// Same day as the second Breakdown case, in German. The state name stays "Dark Wake", and times
// and durations follow German layout.
TEST(DayStory, BreakdownInGerman) {
    const auto parts = story(Day{.asleep = 540,
                                 .darkWake = 180,
                                 .awake = 360,
                                 .unknown = 360,
                                 .stretches = {darkWake(may(1, "13:00:00"), may(1, "16:00:00"))}},
                             true, icu::Locale("de_DE"))
                           .breakdown;
    // Four parts: three states plus the 360 minutes missing from the log.
    ASSERT_EQ(parts.size(), 4U);
    EXPECT_EQ(parts[1].label, "Dark Wake, mindestens \u00B7 überwiegend 13:00\u201316:00");
    EXPECT_EQ(parts[3].label, "6 h 00 min nicht im Protokoll");
}
