/*
 * Checks PowerLog, which turns pmset log text into stretches of power state with optional reasons
 * and into assertion holds with start and end instants, all limited by a read time. Small helpers
 * write lines in pmset's column layout with UTC stamps and build the expected Stretch and
 * Assertion records. The tests run from timestamp, duration and assertion-message parsing through
 * line shape and the state machine to the pairing and closing of holds. They also cover the repair
 * of ill-formed UTF-8 and the sharing of repeated texts. The last tests check that the incremental
 * Parser, fed piece by piece, either matches a whole-text parse or returns nothing.
 */
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "DormiscopeCore/log/PowerLog.h"
#include "DormiscopeCore/log/Utf8.h"

using namespace DormiscopeCore;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

/// Seconds since 1970 of a UTC clock reading "YYYY-MM-DD hh:mm:ss".
double utc(const std::string& clock) {
    // Dereferences without a check, so callers must pass a valid "YYYY-MM-DD hh:mm:ss" clock.
    return *PowerLog::parseTimestamp(clock + " +0000");
}
Instant at(const std::string& clock) {
    // Converts a UTC clock into an Instant, the type every expected record uses.
    return Instant::sinceUnixEpoch(utc(clock));
}

/// One log line as pmset writes it: the domain padded with spaces to 20 characters, then a TAB.
std::string line(const std::string& clock, std::string domain, const std::string& message) {
    // resize only pads and never truncates: "Wake" gains 16 spaces, a domain of 20 or more
    // characters stays whole, and an empty domain becomes 20 spaces.
    domain.resize(std::max<std::size_t>(domain.size(), 20), ' ');
    // The message may be empty, and every line ends with a line feed, so concatenated lines stay
    // separate.
    return clock + " +0000 " + domain + "\t" + message + "\n";
}

Stretch stretch(PowerState state, const std::string& from, const std::string& to,
                std::optional<std::string> reason = std::nullopt) {
    // The reason defaults to absent, which is what a stretch without a readable reason carries.
    return {state, at(from), at(to), std::move(reason)};
}

Assertion assertion(std::string process, std::string type, std::string name,
                    const std::string& from, const std::string& to) {
    // Builds an expected Assertion from process, type and name texts plus two UTC clocks.
    return {std::move(process), std::move(type), std::move(name), at(from), at(to)};
}

// The trailing space lets day + "10:00:00" form a full clock.
const std::string day = "2024-05-01 ";

}  // namespace

// Each state survives a round trip through its raw text, and its std::hash equals the hash of that
// text.
TEST(PowerState, RawValues) {
    for (auto state : {PowerState::awake, PowerState::darkWake, PowerState::asleep}) {
        EXPECT_EQ(powerState(rawValue(state)), state);
        EXPECT_EQ(std::hash<PowerState>{}(state), std::hash<std::string_view>{}(rawValue(state)));
    }
    EXPECT_EQ(rawValue(PowerState::darkWake), "darkWake");
    // Parsing is exact: different case, an inner or trailing space, or empty text all give no
    // state.
    for (const char* text : {"Awake", "dark wake", "", "darkwake", "asleep "}) {
        EXPECT_EQ(powerState(text), std::nullopt) << text;
    }
}

// Only the exact "YYYY-MM-DD hh:mm:ss ±hhmm" shape with a real calendar date and an in-range zone
// parses.
TEST(PowerLogTimestamp, AcceptsOnlyRealDatesAndZones) {
    struct Case {
        const char* stamp;
        bool valid;
    };
    // 2000 is a leap year and 1900 is not, and April has 30 days. Hours must be below 24 and
    // minutes and seconds below 60. Zones reach ±14:00 exactly, with zone minutes below 60. Years
    // 0000 to 9999 and "-0000" are accepted, while "/", "T", a letter or a missing sign are not.
    const Case cases[] = {
        {"2024-02-29 12:00:00 +0000", true},  {"2000-02-29 12:00:00 +0000", true},
        {"2023-02-29 12:00:00 +0000", false}, {"1900-02-29 12:00:00 +0000", false},
        {"2023-04-31 12:00:00 +0000", false}, {"2023-04-30 12:00:00 +0000", true},
        {"2023-12-31 23:59:59 +0000", true},  {"2023-00-10 12:00:00 +0000", false},
        {"2023-13-10 12:00:00 +0000", false}, {"2023-01-00 12:00:00 +0000", false},
        {"2023-01-10 24:00:00 +0000", false}, {"2023-01-10 12:60:00 +0000", false},
        {"2023-01-10 12:00:60 +0000", false}, {"2023-01-10 12:00:00 +1400", true},
        {"2023-01-10 12:00:00 -1400", true},  {"2023-01-10 12:00:00 +1401", false},
        {"2023-01-10 12:00:00 +1500", false}, {"2023-01-10 12:00:00 +0960", false},
        {"2023-01-10 12:00:00 0000 ", false}, {"2023/01/10 12:00:00 +0000", false},
        {"2023-01-10T12:00:00 +0000", false}, {"2023-01-1a 12:00:00 +0000", false},
        {"0000-01-01 00:00:00 +0000", true},  {"9999-12-31 23:59:59 -0000", true},
    };
    for (const auto& c : cases) {
        // Only validity matters here. The seconds are checked in ConvertsToUtcSeconds.
        EXPECT_EQ(PowerLog::parseTimestamp(c.stamp).has_value(), c.valid) << c.stamp;
    }
}

TEST(PowerLogTimestamp, ConvertsToUtcSeconds) {
    // The zone offset is subtracted, so 00:00:00 UTC gives 0.
    EXPECT_EQ(PowerLog::parseTimestamp("1970-01-01 00:00:00 +0000"), 0.0);
    // 01:00 at +0100 is the same instant, 00:00 UTC.
    EXPECT_EQ(PowerLog::parseTimestamp("1970-01-01 01:00:00 +0100"), 0.0);
    EXPECT_EQ(PowerLog::parseTimestamp("1969-12-31 23:00:00 -0100"), 0.0);
    // 10:30:15 UTC that day is 1714559415. At -0530 the same clock is 5.5 hours, or 19800 s, later
    // in UTC.
    EXPECT_EQ(PowerLog::parseTimestamp("2024-05-01 10:30:15 -0530"), 1714559415.0 + 19800.0);
    // 2001-01-01 UTC lies Instant::unixEpochToReferenceDate seconds after 1970, which ties the
    // parser to Instant's reference date.
    EXPECT_EQ(PowerLog::parseTimestamp("2001-01-01 00:00:00 +0000"),
              Instant::unixEpochToReferenceDate);
}

// Counts days from 1970-01-01, negative before it, in the proleptic Gregorian calendar down to
// year 0. For 2000-03-01: 10957 days to 2000-01-01, plus 31 + 29, gives 11017.
TEST(PowerLogTimestamp, DaysFromCivil) {
    EXPECT_EQ(PowerLog::daysFromCivil(1970, 1, 1), 0);
    EXPECT_EQ(PowerLog::daysFromCivil(1969, 12, 31), -1);
    EXPECT_EQ(PowerLog::daysFromCivil(2000, 3, 1), 11017);
    EXPECT_EQ(PowerLog::daysFromCivil(2024, 2, 29), 19782);
    EXPECT_EQ(PowerLog::daysFromCivil(0, 1, 1), -719528);
    EXPECT_EQ(PowerLog::daysFromCivil(9999, 12, 31), 2932896);
}

// Durations are "hours:mm:ss". The hours may have any number of digits, and the minutes and
// seconds are two digits each.
TEST(PowerLogDuration, ParsesHeldTimes) {
    struct Case {
        const char* text;
        std::optional<double> seconds;
    };
    // The total seconds must fit a signed 64-bit integer. 2562047788015215 h × 3600 =
    // 9223372036854774000, and adding 30 min 7 s (1807 s) reaches 9223372036854775807 exactly. One
    // more second gives nothing, as do "5:12", a one-digit minute, 60 in either field and a fourth
    // field.
    const Case cases[] = {
        {"0:05:12", 312},
        {"27:00:00", 97200},
        {"00:00:00", 0},
        {"9223372036854775807:00:00", std::nullopt},  // the seconds would not fit 64 bits
        {"2562047788015215:30:07", 9223372036854775807.0},
        {"2562047788015215:30:08", std::nullopt},
        {"99999999999999999999:00:00", std::nullopt},
        {"5:12", std::nullopt},
        {"0:5:12", std::nullopt},
        {"0:05:60", std::nullopt},
        {"0:60:00", std::nullopt},
        {":05:12", std::nullopt},
        {"0:05:12:00", std::nullopt},
        {"0::05", std::nullopt},
        {"", std::nullopt},
    };
    // std::optional compares equal only when both are empty or both hold equal seconds.
    for (const auto& c : cases) EXPECT_EQ(PowerLog::parseDuration(c.text), c.seconds) << c.text;
}

// A full Released line with a doubled hex prefix in its id and a bracketed suffix after it.
TEST(PowerLogAssertionMessage, ReadsEveryField) {
    const std::string message =
        "PID 123(coreaudiod) Released PreventUserIdleSystemSleep \"com.apple.audio.context\" "
        "00:05:12  id:0x0x100012a3b [System: PrevIdle DeclUser kDisp]";
    // The text fields are read back through in(message), so they are resolved against the message
    // passed to the parser, which stays alive here.
    const auto parsed = PowerLog::parseAssertion(message);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->action, PowerLog::AssertionAction::released);
    EXPECT_EQ(parsed->pid, 123);
    // "00:05:12" gives 5 × 60 + 12 = 312 seconds.
    EXPECT_EQ(parsed->held, 312);
    EXPECT_EQ(parsed->process.in(message), "coreaudiod");
    EXPECT_EQ(parsed->type.in(message), "PreventUserIdleSystemSleep");
    EXPECT_EQ(parsed->name.in(message), "com.apple.audio.context");
    // The id runs up to the next space, kept as written including both "0x" prefixes, and the
    // bracket block after it is ignored.
    EXPECT_EQ(parsed->id.in(message), "0x0x100012a3b");
}

TEST(PowerLogAssertionMessage, AcceptsAndRejectsByShape) {
    struct Case {
        const char* message;
        // Process, type, name and id; nothing when the message is rejected.
        std::optional<std::vector<std::string>> fields;
    };
    using F = std::vector<std::string>;
    // The accepted action words are Summary, TimedOut, ClientDied, TurnedOff, CapExpired and
    // Released. The PID may have at most nine digits, and the type may contain spaces. When the
    // quoted name is missing, the name is empty.
    const Case cases[] = {
        {"PID 1(a) Summary T \"n\" 0:00:01 id:x", F{"a", "T", "n", "x"}},
        {"PID 1(a) TimedOut T \"n\" 0:00:01 id:x", F{"a", "T", "n", "x"}},
        {"PID 1(a) ClientDied T \"n\" 0:00:01 id:x", F{"a", "T", "n", "x"}},
        {"PID 1(a) TurnedOff T \"n\" 0:00:01 id:x", F{"a", "T", "n", "x"}},
        {"PID 1(a) CapExpired T \"n\" 0:00:01 id:x", F{"a", "T", "n", "x"}},
        // Created and TurnedOn yield nothing.
        {"PID 1(a) Created T \"n\" 0:00:01 id:x", std::nullopt},
        {"PID 1(a) TurnedOn T \"n\" 0:00:01 id:x", std::nullopt},
        // The process may hold ") " followed by a word that is no action word.
        {"PID 12(Foo) Bar) Released T \"n\" 0:00:01 id:x", F{"Foo) Bar", "T", "n", "x"}},
        {"PID 12() Released T \"n\" 0:00:01 id:x", F{"", "T", "n", "x"}},
        {"PID 12(a) Releasedx T \"n\" 0:00:01 id:x", std::nullopt},
        {"PID 123456789(a) Released T \"n\" 0:00:01 id:x", F{"a", "T", "n", "x"}},
        {"PID 1234567890(a) Released T \"n\" 0:00:01 id:x", std::nullopt},
        {"PID (a) Released T \"n\" 0:00:01 id:x", std::nullopt},
        {"PID 12", std::nullopt},
        {"PID 12(", std::nullopt},
        {"pid 1(a) Released T \"n\" 0:00:01 id:x", std::nullopt},
        {"PID 1(a) Released Kernel Assertion \"n\" 0:00:01 id:x",
         F{"a", "Kernel Assertion", "n", "x"}},
        {"PID 1(a) Released Kernel Assertion 0:00:01 id:x", F{"a", "Kernel Assertion", "", "x"}},
        // The name is optional, must be quoted when given, and may hold quotes and spaces.
        {"PID 1(a) Released T 0:00:01 id:x", F{"a", "T", "", "x"}},
        {"PID 1(a) Released T \"\" 0:00:01 id:x", F{"a", "T", "", "x"}},
        {"PID 1(a) Released T  \"say \"hi\" \"   0:00:01 id:x", F{"a", "T", "say \"hi\" ", "x"}},
        {"PID 1(a) Released T bare 0:00:01 id:x", std::nullopt},
        {"PID 1(a) Released T \" 0:00:01 id:x", std::nullopt},
        // Only the last " id:" counts; an earlier one must lie within the quotes.
        {"PID 1(a) Released T \"n id:y\" 0:00:01 id:x rest", F{"a", "T", "n id:y", "x"}},
        {"PID 1(a) Released T \"n\" id:y 0:00:01 id:x", std::nullopt},
        {"PID 1(a) Released T \"n\" 0:00:01 id:", std::nullopt},
        {"PID 1(a) Released T \"n\" 0:00:01", std::nullopt},
        {"PID 1(a) Released T id:x", std::nullopt},
        // The held time needs a space before it and a valid value.
        {"PID 1(a) Released T \"n\"0:00:01 id:x", std::nullopt},
        {"PID 1(a) Released T \"n\" 0:0:01 id:x", std::nullopt},
        {"PID 1(a) Released T", std::nullopt},
        {"PID 1(a) Released  0:00:01 id:x", std::nullopt},
    };
    // For every message, a parse is expected exactly when the case lists fields.
    for (const auto& c : cases) {
        const std::string message = c.message;
        const auto parsed = PowerLog::parseAssertion(message);
        // ASSERT stops the test on a mismatch, so fields are never read from a parse that returned
        // nothing.
        ASSERT_EQ(parsed.has_value(), c.fields.has_value()) << message;
        if (!parsed) continue;
        // The four fields are copied out as strings, so one vector comparison checks them all.
        EXPECT_EQ(
            F({std::string(parsed->process.in(message)), std::string(parsed->type.in(message)),
               std::string(parsed->name.in(message)), std::string(parsed->id.in(message))}),
            *c.fields)
            << message;
    }
}

// The Start cuts an open stretch at the last accepted line before it, which makes acceptance
// visible in the stretch end.
TEST(PowerLogLines, AcceptsOnlyTheExpectedShape) {
    // Each candidate line sits between a Wake at 10:00 and a Start at 12:00: when it is accepted,
    // the awake stretch is cut at its time (10:05) instead of at the Wake's own.
    struct Case {
        std::string line;
        bool accepted;
    };
    const std::string stamp = day + "10:05:00 +0000";
    // The stamp is 25 bytes, so 27 bytes with one space and a tab is the shortest accepted line. A
    // line is rejected when it lacks the tab, has a tab where the space goes, has text before the
    // stamp, has a +1500 zone or is pmset's header row.
    const Case cases[] = {
        {stamp + " \t", true},  // 27 bytes: empty domain and message
        {stamp + " \n", false},
        {stamp + "\t\t", false},
        {stamp + "  Other", false},
        {stamp + " Other   \tmessage", true},
        {day + "10:05:00 +0000 Assertions\tPID 1(a) Released T 0:00:01 id:x", true},
        {day + "10:05:00 +1500 Other\tmessage", false},
        {"x" + stamp + " Other\tmessage", false},
        {"Time stamp                Domain              \tMessage", false},
    };
    for (const auto& c : cases) {
        // The candidate carries no line feed of its own, so one is added to keep it a separate
        // line.
        const std::string text = line(day + "10:00:00", "Wake", "") + c.line + "\n" +
                                 line(day + "12:00:00", "Start", "");
        // The read time, 13:00, lies after every line, so the last stretch runs to it.
        const auto log = PowerLog::parse(text, at(day + "13:00:00"));
        // A rejected line leaves the Wake as the last line before the Start.
        const auto expectedEnd = c.accepted ? day + "10:05:00" : day + "10:00:00";
        if (c.accepted) {
            EXPECT_THAT(log.stretches,
                        ElementsAre(stretch(PowerState::awake, day + "10:00:00", expectedEnd),
                                    stretch(PowerState::awake, day + "12:00:00", day + "13:00:00")))
                << c.line;
        } else {
            // Without an accepted line in between, the Start directly follows the Wake, and the
            // Wake's stretch vanishes entirely.
            EXPECT_THAT(log.stretches,
                        ElementsAre(stretch(PowerState::awake, day + "12:00:00", day + "13:00:00")))
                << c.line;
        }
    }
}

// Lines stamped after the read time are dropped, and lines after them in the text are still read.
TEST(PowerLogLines, LinesLaterThanReadAtAreSkipped) {
    const std::string text =
        line(day + "10:00:00", "Wake", "") + line(day + "10:05:00", "Other", "x") +
        line(day + "10:05:01", "Other", "later than readAt") + line(day + "10:05:00", "Start", "");
    // 10:05:01 is skipped, so the 10:05:00 Other line is the last before the Start. The Start, at
    // the read time itself, opens nothing.
    const auto log = PowerLog::parse(text, at(day + "10:05:00"));
    // The 10:05:00 line is accepted and cuts the stretch; the later one raises nothing.
    EXPECT_THAT(log.stretches,
                ElementsAre(stretch(PowerState::awake, day + "10:00:00", day + "10:05:00")));

    // The Sleep at 10:30 lies after the read time of 10:20, so it is skipped and the wake stretch
    // ends at 10:20.
    const auto early = PowerLog::parse(line(day + "10:00:00", "Wake", "") +
                                           line(day + "10:30:00", "Sleep", "Entering Sleep state"),
                                       at(day + "10:20:00"));
    EXPECT_THAT(early.stretches,
                ElementsAre(stretch(PowerState::awake, day + "10:00:00", day + "10:20:00")));
}

// Only trailing spaces are stripped from the domain column before an exact comparison. A leading
// space, lower case, a carriage return or extra letters all miss "Sleep".
TEST(PowerLogLines, DomainsMatchExactlyAfterTrailingSpaces) {
    struct Case {
        std::string domainColumn;
        bool isSleep;
    };
    const Case cases[] = {
        {"Sleep", true},    {"Sleep               ", true},
        {" Sleep", false},  {"sleep", false},
        {"Sleep\r", false}, {"Sleepy", false},
    };
    for (const auto& c : cases) {
        // The line is written by hand so that the domain column holds exactly the test text.
        const std::string text =
            day + "10:00:00 +0000 " + c.domainColumn + "\tEntering Sleep state\n";
        const auto log = PowerLog::parse(text, at(day + "11:00:00"));
        // A recognised sleep line opens exactly one stretch, running to the read time.
        EXPECT_EQ(log.stretches.size(), c.isSleep ? 1u : 0u) << '"' << c.domainColumn << '"';
    }
}

// Checks which Sleep-domain messages open a stretch and which reason each one carries.
TEST(PowerLogLines, SleepReasons) {
    struct Case {
        std::string message;
        std::optional<std::string> reason;
        bool event;
    };
    // The reason is the text between "due to '" and the next apostrophe. Without a closing
    // apostrophe there is no reason, but the stretch still opens. The message must begin with
    // "Entering Sleep state" or "Entering DarkWake state". An ill-formed byte becomes U+FFFD.
    const Case cases[] = {
        {"Entering Sleep state due to 'Idle Sleep':TCPKeepAlive=active Using AC (Charge:100%)",
         "Idle Sleep", true},
        {"Entering Sleep state due to '':x", "", true},
        {"Entering Sleep state due to 'no closing apostrophe", std::nullopt, true},
        {"Entering Sleep state due to '", std::nullopt, true},
        {"Entering Sleep state", std::nullopt, true},
        {"Entering Sleep state due to 'Software Sleep pid=123' \r \r", "Software Sleep pid=123",
         true},
        {"Entering DarkWake state due to 'Maintenance Sleep':", "Maintenance Sleep", true},
        {" Entering Sleep state due to 'Idle Sleep'", std::nullopt, false},
        {"Sleep Service Back to Sleep", std::nullopt, false},
        {"Entering Sleep state due to 'Bad \xFF byte'", "Bad \xEF\xBF\xBD byte", true},
    };
    for (const auto& c : cases) {
        const auto log =
            PowerLog::parse(line(day + "10:00:00", "Sleep", c.message), at(day + "11:00:00"));
        ASSERT_EQ(log.stretches.size(), c.event ? 1u : 0u) << c.message;
        if (!c.event) continue;
        // The state comes from the message: "Entering DarkWake state" in the Sleep domain opens a
        // darkWake stretch.
        const auto state = c.message.find("DarkWake") != std::string::npos ? PowerState::darkWake
                                                                           : PowerState::asleep;
        EXPECT_EQ(log.stretches[0], stretch(state, day + "10:00:00", day + "11:00:00", c.reason))
            << c.message;
    }
}

// Checks the state and reason of Wake and DarkWake lines.
TEST(PowerLogLines, WakeReasons) {
    struct Case {
        std::string domain;
        std::string message;
        std::optional<std::string> reason;
    };
    // The reason runs from "due to " to the first " Using ", or to the end of the message. An
    // empty result is absent, as "due to  Using BATT" shows. "rtc/Maintenance Using A Using B"
    // stops at the first " Using ".
    const Case cases[] = {
        {"DarkWake",
         "DarkWake from Deep Idle [CDNVA] : due to EC.LidOpen/Lid Open Using AC (Charge:100%)",
         "EC.LidOpen/Lid Open"},
        {"Wake", "Wake from Deep Idle [CDNVA] : due to UserActivity Assertion",
         "UserActivity Assertion"},
        {"Wake", "Wake from Deep Idle [CDNVA] : due to  Using BATT", std::nullopt},
        {"Wake", "Wake from Deep Idle [CDNVA] : due to ", std::nullopt},
        {"Wake", "Wake from Deep Idle [CDNVA]", std::nullopt},
        {"DarkWake", "", std::nullopt},
        {"Wake", "due to rtc/Maintenance Using A Using B", "rtc/Maintenance"},
    };
    for (const auto& c : cases) {
        const auto log =
            PowerLog::parse(line(day + "10:00:00", c.domain, c.message), at(day + "11:00:00"));
        // The domain alone decides the state, so an empty DarkWake message still opens darkWake.
        const auto state = c.domain == "Wake" ? PowerState::awake : PowerState::darkWake;
        EXPECT_THAT(log.stretches,
                    ElementsAre(stretch(state, day + "10:00:00", day + "11:00:00", c.reason)))
            << c.message;
    }
}

// Checks the stretches that a sequence of domain lines produces, each case with its own read time.
TEST(PowerLogStretches, StateMachine) {
    struct Case {
        const char* title;
        std::vector<std::pair<std::string, std::string>> lines;  // clock, domain
        std::string readAt;
        std::vector<Stretch> stretches;
    };
    using S = PowerState;
    // After a SleepAborted line nothing is open until the next state line, which leaves a gap. At
    // equal times the earlier stretch has zero length and is dropped. Events sort by time rather
    // than by text position. An event exactly at the read time opens nothing.
    const std::vector<Case> cases = {
        {"sleep then wake, cut at readAt",
         {{"10:00:00", "Sleep"}, {"10:30:00", "Wake"}},
         "11:00:00",
         {stretch(S::asleep, day + "10:00:00", day + "10:30:00"),
          stretch(S::awake, day + "10:30:00", day + "11:00:00")}},
        {"restart cuts at the last line before the Start",
         {{"10:00:00", "Wake"}, {"10:05:00", "Assertions"}, {"12:00:00", "Start"}},
         "13:00:00",
         {stretch(S::awake, day + "10:00:00", day + "10:05:00"),
          stretch(S::awake, day + "12:00:00", day + "13:00:00")}},
        {"a Start earlier than the line before it ends the stretch at its own time",
         {{"10:00:00", "Wake"}, {"11:00:00", "Other"}, {"10:30:00", "Start"}},
         "12:00:00",
         {stretch(S::awake, day + "10:00:00", day + "10:30:00"),
          stretch(S::awake, day + "10:30:00", day + "12:00:00")}},
        {"a Start right after the state line leaves nothing of it",
         {{"10:00:00", "Wake"}, {"11:00:00", "Start"}},
         "12:00:00",
         {stretch(S::awake, day + "11:00:00", day + "12:00:00")}},
        {"sleep aborted leaves a hole",
         {{"10:00:00", "Sleep"}, {"10:01:00", "SleepAborted"}, {"10:20:00", "Wake"}},
         "11:00:00",
         {stretch(S::asleep, day + "10:00:00", day + "10:01:00"),
          stretch(S::awake, day + "10:20:00", day + "11:00:00")}},
        {"equal times: the later line wins",
         {{"10:00:00", "Sleep"}, {"10:00:00", "DarkWake"}},
         "11:00:00",
         {stretch(S::darkWake, day + "10:00:00", day + "11:00:00")}},
        {"two wakes are two stretches",
         {{"10:00:00", "Wake"}, {"10:10:00", "Wake"}},
         "10:20:00",
         {stretch(S::awake, day + "10:00:00", day + "10:10:00"),
          stretch(S::awake, day + "10:10:00", day + "10:20:00")}},
        {"an event at readAt opens nothing",
         {{"10:00:00", "Wake"}, {"11:00:00", "Sleep"}},
         "11:00:00",
         {stretch(S::awake, day + "10:00:00", day + "11:00:00")}},
        {"events are ordered by time, not by text",
         {{"10:30:00", "Wake"}, {"10:00:00", "Sleep"}},
         "11:00:00",
         {stretch(S::asleep, day + "10:00:00", day + "10:30:00"),
          stretch(S::awake, day + "10:30:00", day + "11:00:00")}},
        {"sleep aborted with nothing open", {{"10:00:00", "SleepAborted"}}, "11:00:00", {}},
    };
    for (const auto& c : cases) {
        std::string text;
        for (const auto& [clock, domain] : c.lines) {
            // A Sleep line needs its message to count. The Assertions line uses Created, which
            // records no hold but is still a line that a later Start cuts at.
            const std::string message = domain == "Sleep"        ? "Entering Sleep state"
                                        : domain == "Assertions" ? "PID 1(a) Created T 0:00:00 id:1"
                                                                 : "";
            text += line(day + clock, domain, message);
        }
        const auto log = PowerLog::parse(text, at(day + c.readAt));
        EXPECT_EQ(log.stretches, c.stretches) << c.title;
    }
}

TEST(PowerLogStretches, AClockThatWentBackIsPutInOrder) {
    // The second Wake lies before the Sleep above it: the events are put in order, the reasons
    // with them, those at equal times in text order, and the assertion is still recorded once.
    const std::string r = "\xEF\xBF\xBD";
    // The second Wake and the DarkWake are stamped before the Sleep above them. The first Wake's
    // reason holds an ill-formed byte.
    const std::string text =
        line(day + "10:00:00", "Wake", "due to Lid\xFF Using AC") +
        line(day + "10:20:00", "Assertions", "PID 1(a) Released T 0:10:00 id:1") +
        line(day + "10:30:00", "Sleep", "Entering Sleep state due to 'Idle'") +
        line(day + "10:15:00", "Wake", "due to Button") +
        line(day + "10:15:00", "DarkWake", "due to RTC");
    // The read time, 11:00, ends the final sleep stretch.
    const auto log = PowerLog::parse(text, at(day + "11:00:00"));
    EXPECT_THAT(
        log.stretches,
        ElementsAre(stretch(PowerState::awake, day + "10:00:00", day + "10:15:00", "Lid" + r),
                    stretch(PowerState::darkWake, day + "10:15:00", day + "10:30:00", "RTC"),
                    stretch(PowerState::asleep, day + "10:30:00", day + "11:00:00", "Idle")));
    // Released at 10:20 after 10 minutes held gives 10:10 to 10:20, recorded once even though the
    // events were reordered.
    EXPECT_THAT(log.assertions,
                ElementsAre(assertion("a", "T", "", day + "10:10:00", day + "10:20:00")));
}

// The final stretch's end should be the read time passed in, not the read time rebuilt from
// seconds.
TEST(PowerLogStretches, EndAtReadAtCarriesTheExactInstant) {
    // A fractional readAt does not survive the trip to seconds since 1970 and back exactly.
    const auto readAt = Instant::sinceReferenceDate(736000000.123456789);
    const auto log = PowerLog::parse(line("2024-04-27 12:00:00", "Wake", ""), readAt);
    ASSERT_EQ(log.stretches.size(), 1u);
    // Exact double equality, so the end must carry readAt itself.
    EXPECT_EQ(log.stretches[0].end.secondsSinceReferenceDate(), readAt.secondsSinceReferenceDate());
}

// Checks how Summary and Released lines open, replace and close holds keyed by PID and id.
TEST(PowerLogAssertions, HoldsOpenAndClose) {
    const auto summary = [](const std::string& clock, int pid, const std::string& id,
                            const std::string& held) {
        // Summary lines for the same PID and id stand for one hold. held is the duration so far.
        return line(day + clock, "Assertions",
                    "PID " + std::to_string(pid) + "(proc" + std::to_string(pid) +
                        ") Summary PreventSystemSleep \"job\" " + held + " id:" + id);
    };
    const auto released = [](const std::string& clock, int pid, const std::string& id,
                             const std::string& held) {
        // The start of a Released hold is its line time minus its held time.
        return line(day + clock, "Assertions",
                    "PID " + std::to_string(pid) + "(proc" + std::to_string(pid) +
                        ") Released PreventSystemSleep \"job\" " + held + " id:" + id);
    };
    // The read time lies well after every line, so no hold here is cut by it.
    const auto readAt = at(day + "23:00:00");
    // Every hold here is proc<pid>'s PreventSystemSleep "job".
    const auto job = [](int pid, const std::string& from, const std::string& to) {
        return assertion("proc" + std::to_string(pid), "PreventSystemSleep", "job", day + from,
                         day + to);
    };

    // The release carries its own held time; the summary before it is discarded.
    EXPECT_THAT(PowerLog::parse(summary("09:00:00", 1, "a", "0:10:00") +
                                    released("09:30:00", 1, "a", "0:40:00"),
                                readAt)
                    .assertions,
                ElementsAre(job(1, "08:50:00", "09:30:00")));
    EXPECT_THAT(PowerLog::parse(released("09:30:00", 1, "a", "0:40:00"), readAt).assertions,
                ElementsAre(job(1, "08:50:00", "09:30:00")));

    // A later summary replaces the hold; an unreleased hold ends when last seen.
    EXPECT_THAT(
        PowerLog::parse(
            summary("09:00:00", 1, "a", "0:10:00") + summary("09:20:00", 1, "a", "0:25:00"), readAt)
            .assertions,
        ElementsAre(job(1, "08:55:00", "09:20:00")));

    // The same id under two PIDs is two holds; releasing one leaves the other.
    EXPECT_THAT(PowerLog::parse(summary("09:00:00", 1, "a", "0:00:00") +
                                    summary("09:00:00", 2, "a", "0:10:00") +
                                    released("09:30:00", 1, "a", "0:30:00"),
                                readAt)
                    .assertions,
                ElementsAre(job(1, "09:00:00", "09:30:00"), job(2, "08:50:00", "09:00:00")));
}

// At the Start line, holds still open close at the time they were last seen. They are ordered by
// start, then id, then PID. Hold 5 started at 09:00 and comes first, then PIDs 3 and 9 under id
// "a", then 7 under "b". The release after the Start has no matching summary and is recorded as
// is. Summary 8 follows it in the text, stays open until the end and comes last.
TEST(PowerLogAssertions, OpenHoldsCloseAtStartLinesInStartIdPidOrder) {
    const auto summary = [](int pid, const std::string& id, const std::string& held) {
        return line(day + "10:00:00", "Assertions",
                    "PID " + std::to_string(pid) + "(p" + std::to_string(pid) + ") Summary T " +
                        held + " id:" + id);
    };
    const auto hold = [](int pid, const std::string& from) {
        return assertion("p" + std::to_string(pid), "T", "", day + from, day + "10:00:00");
    };
    const std::string text =
        summary(7, "b", "0:00:00") + summary(9, "a", "0:00:00") + summary(3, "a", "0:00:00") +
        summary(5, "z", "1:00:00") + line(day + "11:00:00", "Start", "") +
        line(day + "11:30:00", "Assertions", "PID 4(late) Released T 0:10:00 id:q") +
        summary(8, "c", "0:30:00");
    EXPECT_THAT(PowerLog::parse(text, at(day + "12:00:00")).assertions,
                ElementsAre(hold(5, "09:00:00"), hold(3, "10:00:00"), hold(9, "10:00:00"),
                            hold(7, "10:00:00"),
                            assertion("late", "T", "", day + "11:20:00", day + "11:30:00"),
                            hold(8, "09:30:00")));
}

// Stresses hold lookup with many holds open at once and with ids shared between PIDs.
TEST(PowerLogAssertions, ManyHoldsOpenAtOnceStayApart) {
    // 300 holds open at once, ids shared between PIDs, hold i held for i seconds; then every
    // third is released. Each release finds its own hold, and the rest close at the end, the
    // longest held first.
    const auto message = [](int i, const std::string& action, int heldSeconds) {
        // Consecutive i share the id h<i/2> and always have different PIDs, because they differ by
        // 1 mod 7.
        const int pid = 100 + i % 7;
        char held[16];
        // For example, i = 125 gives "0:02:05". With i below 300, the minutes stay at most 4.
        std::snprintf(held, sizeof held, "0:%02d:%02d", heldSeconds / 60, heldSeconds % 60);
        return "PID " + std::to_string(pid) + "(p" + std::to_string(pid) + ") " + action + " T " +
               held + " id:h" + std::to_string(i / 2);
    };
    std::string text;
    // Every summary is at 10:00, so hold i starts at 10:00 minus i seconds.
    for (int i = 0; i < 300; ++i)
        text += line(day + "10:00:00", "Assertions", message(i, "Summary", i));
    // A release with 0 held starts and ends at 11:00, and releases are recorded in text order.
    for (int i = 0; i < 300; i += 3) {
        text += line(day + "11:00:00", "Assertions", message(i, "Released", 0));
    }
    std::vector<Assertion> expected;
    const auto process = [](int i) { return "p" + std::to_string(100 + i % 7); };
    for (int i = 0; i < 300; i += 3) {
        expected.push_back(assertion(process(i), "T", "", day + "11:00:00", day + "11:00:00"));
    }
    // The unreleased holds close at the end of the text, at their last-seen 10:00. The earliest
    // start, which is the largest i, comes first.
    for (int i = 299; i >= 0; --i) {
        if (i % 3 == 0) continue;
        // Subtracting i from an Instant moves it back i seconds.
        expected.push_back({process(i), "T", "", at(day + "10:00:00") - i, at(day + "10:00:00")});
    }
    EXPECT_EQ(PowerLog::parse(text, at(day + "12:00:00")).assertions, expected);
}

// The ids "x\xFF" and "x\xFE" both decode to "x" plus U+FFFD, so the release finds the summary's
// hold. The process is recorded as the release writes it.
TEST(PowerLogAssertions, IdsAreComparedAsDecodedText) {
    // Two ill-formed bytes both read as U+FFFD, so these two messages name one hold.
    const std::string text =
        line(day + "10:00:00", "Assertions", "PID 1(a\xFF) Summary T 0:10:00 id:x\xFF") +
        line(day + "10:30:00", "Assertions", "PID 1(a) Released T 0:40:00 id:x\xFE");
    EXPECT_THAT(PowerLog::parse(text, at(day + "12:00:00")).assertions,
                ElementsAre(assertion("a", "T", "", day + "09:50:00", day + "10:30:00")));
}

TEST(PowerLogAssertions, IllFormedBytesAreRepairedInTheMessagesThatHoldThem) {
    // Messages with ill-formed bytes between clean ones, one after a skipped line with a bad
    // byte, one that ends on a cut character, and a reason beside them.
    const std::string r = "\xEF\xBF\xBD";
    const auto released = [](const std::string& process, const std::string& rest) {
        return line(day + "10:00:00", "Assertions",
                    "PID 1(" + process + ") Released T \"n\" 0:10:00 id:" + rest);
    };
    // Each Released line is stamped 10:00 with 10 minutes held, so every record spans 09:50 to
    // 10:00. The unstamped "\xFF skipped" line is not a log line. Each ill-formed byte or cut
    // sequence becomes one U+FFFD.
    const std::string text = released("clean", "a") + "\xFF skipped\n" + released("caf\xE9", "b") +
                             released("clean", "c") + released("cut\xE2\x80", "d") +
                             line(day + "10:00:00", "Wake", "due to Lid\xF0\x9F") +
                             released("clean", "e") + released("end", "f\xC3");
    // The stretches confirm that the Wake reason is repaired as well.
    const auto log = PowerLog::parse(text, at(day + "11:00:00"));
    const auto from = day + "09:50:00";
    const auto to = day + "10:00:00";
    EXPECT_THAT(log.assertions, ElementsAre(assertion("clean", "T", "n", from, to),
                                            assertion("caf" + r, "T", "n", from, to),
                                            assertion("clean", "T", "n", from, to),
                                            assertion("cut" + r, "T", "n", from, to),
                                            assertion("clean", "T", "n", from, to),
                                            assertion("end", "T", "n", from, to)));
    EXPECT_THAT(log.stretches, ElementsAre(stretch(PowerState::awake, day + "10:00:00",
                                                   day + "11:00:00", "Lid" + r)));
}

// Parsed records must outlive the text they came from, and identical texts are stored once.
TEST(PowerLogAssertions, RecordsShareTheTextsTheyRepeatAndOwnThem) {
    // Default-constructed here and assigned inside the block, so the source text is destroyed
    // before the checks.
    PowerLog log;
    {
        std::string text;
        for (const char* process : {"backupd", "cloudd", "backupd"}) {
            text += line(day + "10:00:00", "Assertions",
                         "PID 1(" + std::string(process) +
                             ") Released PreventSystemSleep \"job\" 0:10:00 id:x");
        }
        for (const char* clock : {"10:00:00", "10:30:00"}) {
            text += line(day + clock, "Wake", "due to EC.LidOpen/Lid Open Using AC");
        }
        // Three releases carry "backupd", "cloudd" and "backupd" again, and both Wakes carry the
        // same reason.
        log = PowerLog::parse(text, at(day + "11:00:00"));
    }
    // The text is gone: the records still hold theirs.
    ASSERT_EQ(log.assertions.size(), 3u);
    EXPECT_EQ(log.assertions[0].process, "backupd");
    EXPECT_EQ(log.assertions[1].process, "cloudd");
    EXPECT_EQ(log.assertions[2].type, "PreventSystemSleep");
    ASSERT_EQ(log.stretches.size(), 2u);
    EXPECT_EQ(log.stretches[1].reason, "EC.LidOpen/Lid Open");
    // One copy of each text, however many records hold it.
    EXPECT_EQ(log.assertions[0].process.view().data(), log.assertions[2].process.view().data());
    EXPECT_EQ(log.assertions[0].type.view().data(), log.assertions[1].type.view().data());
    EXPECT_EQ(log.assertions[0].name.view().data(), log.assertions[2].name.view().data());
    // The shared-storage check extends to stretch reasons.
    EXPECT_EQ(log.stretches[0].reason->view().data(), log.stretches[1].reason->view().data());
}

// The +0200 Wake at 10:00 is 08:00 UTC, and the -0130 Wake at 09:00 is 10:30 UTC. Sorted by
// instant, the lines alternate Wake and Sleep, and the last one crosses into the next date.
TEST(PowerLogLines, EachLineKeepsItsOwnDateAndZone) {
    // Lines of one date in two zones, then the next day: each is converted on its own terms.
    const std::string text =
        "2024-05-01 10:00:00 +0200 Wake                \tWake\n"
        "2024-05-01 10:00:00 +0000 Sleep               \tEntering Sleep state\n"
        "2024-05-01 09:00:00 -0130 Wake                \tWake\n"
        "2024-05-02 00:00:00 +0000 Sleep               \tEntering Sleep state\n";
    EXPECT_THAT(
        PowerLog::parse(text, at("2024-05-02 01:00:00")).stretches,
        ElementsAre(stretch(PowerState::awake, day + "08:00:00", day + "10:00:00"),
                    stretch(PowerState::asleep, day + "10:00:00", day + "10:30:00"),
                    stretch(PowerState::awake, day + "10:30:00", "2024-05-02 00:00:00"),
                    stretch(PowerState::asleep, "2024-05-02 00:00:00", "2024-05-02 01:00:00")));
}

// These texts contain no line in the full stamp, domain and tab shape.
TEST(PowerLog, EmptyOrUnrecognisableTextGivesNothing) {
    // Each const char* is copied into a std::string, so parse sees the same type in every pass.
    for (const std::string text : {"", "\n\n", "garbage\n", "2024-05-01 10:00:00 +0000\n"}) {
        const auto log = PowerLog::parse(text, at(day + "12:00:00"));
        EXPECT_THAT(log.stretches, IsEmpty());
        EXPECT_THAT(log.assertions, IsEmpty());
    }
}

// Checks a fixture log against the exact stretches and holds expected from it.
TEST(PowerLog, ReadsARealisticLog) {
    // Binary mode keeps the bytes unchanged, with no line-ending translation.
    // DORMISCOPE_FIXTURES_DIR is a string literal joined to the file name.
    std::ifstream file(DORMISCOPE_FIXTURES_DIR "/pmset-sample.log", std::ios::binary);
    ASSERT_TRUE(file);
    std::stringstream text;
    text << file.rdbuf();
    // The read time, 08:00 at +0200, ends the final awake stretch.
    const auto readAt =
        Instant::sinceUnixEpoch(*PowerLog::parseTimestamp("2024-05-02 08:00:00 +0200"));
    const auto log = PowerLog::parse(text.str(), readAt);
    // Expected clocks are written in the log's own +0200 zone.
    const auto local = [](const std::string& clock) {
        return Instant::sinceUnixEpoch(*PowerLog::parseTimestamp(clock + " +0200"));
    };
    const auto s = [&](PowerState state, const std::string& from, const std::string& to,
                       std::optional<std::string> reason) {
        return Stretch{state, local(from), local(to), std::move(reason)};
    };
    EXPECT_THAT(
        log.stretches,
        ElementsAre(
            s(PowerState::asleep, "2024-05-01 23:10:04", "2024-05-02 01:15:30", "Idle Sleep"),
            s(PowerState::darkWake, "2024-05-02 01:15:30", "2024-05-02 01:17:02",
              "RTC/Maintenance"),
            s(PowerState::asleep, "2024-05-02 01:17:02", "2024-05-02 07:01:11",
              "Maintenance Sleep"),
            s(PowerState::awake, "2024-05-02 07:01:11", "2024-05-02 07:02:40",
              "EC.LidOpen/Lid Open"),
            s(PowerState::awake, "2024-05-02 07:30:00", "2024-05-02 08:00:00", std::nullopt)));
    const auto a = [&](std::string process, std::string type, std::string name,
                       const std::string& from, const std::string& to) {
        return Assertion{std::move(process), std::move(type), std::move(name), local(from),
                         local(to)};
    };
    EXPECT_THAT(log.assertions,
                ElementsAre(a("coreaudiod", "PreventUserIdleSystemSleep", "com.apple.audio.context",
                              "2024-05-01 22:59:50", "2024-05-01 23:05:02"),
                            a("backupd", "PreventSystemSleep", "Time Machine",
                              "2024-05-02 01:15:40", "2024-05-02 01:16:55"),
                            a("dasd", "PreventSystemSleep",
                              "DASActivity:com.apple.photoanalysisd.backgroundanalysis",
                              "2024-05-02 07:00:40", "2024-05-02 07:02:00"),
                            // Never released: closed at the restart, ending when last seen.
                            a("kernel_task", "Kernel Assertion", "", "2024-05-02 01:15:31",
                              "2024-05-02 01:16:00")));
}

// Parsing is deterministic even with many colliding PID and id pairs.
TEST(PowerLog, SameTextGivesSameResult) {
    std::string text;
    for (int i = 0; i < 20; ++i) {
        // i % 3 gives three PIDs and i % 4 gives four ids, so summaries repeatedly replace one
        // another.
        text += line(day + "10:00:00", "Assertions",
                     "PID " + std::to_string(i % 3) + "(p) Summary T 0:00:0" +
                         std::to_string(i % 10) + " id:" + std::to_string(i % 4));
    }
    const auto first = PowerLog::parse(text, at(day + "12:00:00"));
    const auto second = PowerLog::parse(text, at(day + "12:00:00"));
    EXPECT_EQ(first.assertions, second.assertions);
    EXPECT_EQ(first.stretches, second.stretches);
}

namespace {

// Unlike ReadsARealisticLog, the open is not checked. An unreadable fixture yields an empty
// string.
std::string sampleLog() {
    std::ifstream file(DORMISCOPE_FIXTURES_DIR "/pmset-sample.log", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

/// The whole lines of `text`, each with its line feed.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        // find returns npos after the last line feed, and the min clamps that to the last byte.
        // For "a\nb" the pieces are "a\n", then "b", so an unterminated last line keeps no line
        // feed.
        const auto end = std::min(text.find('\n', at), text.size() - 1) + 1;
        lines.push_back(text.substr(at, end - at));
        at = end;
    }
    return lines;
}

}  // namespace

// A log parsed in pieces while it is read gives what the whole text, repaired, gives, however its
// lines come grouped: ill-formed bytes in a process name, in a sleep reason and in a domain's
// padding, where the repair moves the columns after it.
TEST(PowerLogParser, PiecesParseAsTheWholeRepairedText) {
    // Every replacement inserts ill-formed bytes. A one-byte "\x80" in the padding grows to three
    // bytes of U+FFFD when repaired, which shifts the columns after it.
    std::string damaged = sampleLog();
    for (const auto& [from, to] :
         {std::pair<std::string, std::string>{"Safari", "Saf\xE1ri"},
          {"Idle Sleep", "Idle\xFF Sleep"},
          {"Assertions          \tPID 256", "Assertions \x80        \tPID 256"},
          {"kernel_task) Summary", "kernel_\xE2\x80task) Summary"}}) {
        const auto at = damaged.find(from);
        // Each original text must appear in the fixture, otherwise that damage would silently not
        // be applied.
        ASSERT_NE(at, std::string::npos) << from;
        damaged.replace(at, from.size(), to);
    }
    const auto readAt =
        Instant::sinceUnixEpoch(*PowerLog::parseTimestamp("2024-05-02 08:00:00 +0200"));
    // Parser::read takes the read time as plain seconds since 1970.
    const double readBy = readAt.secondsSinceUnixEpoch();
    // With and without a line feed after the last line.
    for (const auto& text : {damaged, damaged.substr(0, damaged.size() - 1)}) {
        // The repaired whole-text parse is the reference. The counts match ReadsARealisticLog, so
        // the damage costs neither a stretch nor a hold.
        const auto whole = PowerLog::parse(repairUtf8(text), readAt);
        ASSERT_EQ(whole.stretches.size(), 5u);
        ASSERT_EQ(whole.assertions.size(), 4u);
        const auto lines = linesOf(text);
        // One line, two lines and five lines per piece, then every line in one piece.
        for (const std::size_t group :
             {std::size_t{1}, std::size_t{2}, std::size_t{5}, lines.size()}) {
            SCOPED_TRACE("lines at a time: " + std::to_string(group));
            // The pieces stay where they are until the parsed log is no longer used.
            std::vector<std::string> pieces;
            // The last group may hold fewer lines than group.
            for (std::size_t i = 0; i < lines.size(); i += group) {
                std::string piece;
                for (std::size_t j = i; j < std::min(i + group, lines.size()); ++j)
                    piece += lines[j];
                pieces.push_back(piece);
            }
            PowerLog::Parser parser;
            // The pieces are given unrepaired, so the parser must do the repair the whole parse
            // got from repairUtf8.
            for (const auto& piece : pieces) parser.read(piece, readBy);
            // finish gives an optional. Here every line lies before readBy and the events are in
            // time order, so a result is required.
            const auto log = parser.finish(readAt);
            ASSERT_TRUE(log);
            EXPECT_EQ(log->stretches, whole.stretches);
            EXPECT_EQ(log->assertions, whole.assertions);
        }
    }
}

// The pieces cannot tell a line that was later than its piece's time of reading from one later
// than the read time, and do not put events back in order: the whole text is parsed then.
TEST(PowerLogParser, SaysWhenOnlyTheWholeTextParsesAlike) {
    struct Case {
        const char* title;
        std::string text;
        std::string readBy;
        bool parsesAlike;
    };
    // A line equal to readBy is still accepted. A line after it, a line at readAt or events out of
    // time order make finish return nothing.
    const Case cases[] = {
        {"every line before its piece's time", line(day + "10:00:00", "Wake", "due to Lid"),
         "10:00:00", true},
        {"a line after its piece's time", line(day + "10:00:01", "Wake", "due to Lid"), "10:00:00",
         false},
        {"a line at the read time", line(day + "11:00:00", "Wake", "due to Lid"), "11:00:00",
         false},
        {"events out of time order",
         line(day + "10:30:00", "Wake", "due to Lid") +
             line(day + "10:00:00", "Sleep", "Entering Sleep state due to 'Idle Sleep'"),
         "10:30:00", false},
    };
    // Every case shares the read time of 11:00.
    const auto readAt = at(day + "11:00:00");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        PowerLog::Parser parser;
        // The whole text goes in one read, with readBy given as seconds since 1970.
        parser.read(c.text, utc(day + c.readBy));
        // An empty result tells the caller to parse the whole text instead.
        EXPECT_EQ(parser.finish(readAt).has_value(), c.parsesAlike);
    }
}
