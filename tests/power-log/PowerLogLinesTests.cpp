/*
 * Tests for powerLogLines and PowerLogLine::text. Each test builds a JournalHistory from boots,
 * sleep records and a cutoff, runs powerLogLines, and compares the result with expected lines;
 * describe flattens lines to whole seconds, domain and message. The TimeZone guard pins TZ so that
 * text(), which prints local time with an offset, gives the same output on any machine. The tests
 * cover boot Start and Shutdown lines, reasons taken from nearby lid and power key records, how
 * sleep kinds are written, trimming at the cutoff, and boots whose clocks start behind the boot
 * before.
 */
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "power-log-journal/PowerLogLines.h"

using namespace DormiscopePowerLog;
using Kind = SleepRecord::Kind;

namespace {

// Test times are whole seconds multiplied by this, since Microseconds counts microseconds.
constexpr Microseconds second = 1'000'000;

/// The lines as "time domain message", times in whole seconds.
std::vector<std::string> describe(const std::vector<PowerLogLine>& lines) {
    std::vector<std::string> described;
    for (const auto& line : lines) {
        described.push_back(std::to_string(line.time / second) + " " + line.domain + " " +
                            line.message);
    }
    return described;
}

/// Pins the process's time zone for one test.
class TimeZone {
public:
    // Saves any earlier TZ before overriding it. tzset makes the C library reread TZ, so later
    // local-time conversions use the new zone at once.
    explicit TimeZone(const char* zone) {
        // getenv returns null when TZ is unset, which leaves previous_ empty.
        if (const char* previous = std::getenv("TZ")) previous_ = previous;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    // Each guard restores what it saw, so with two guards in one scope the later one is undone
    // first and TZ ends at its value from before the test.
    ~TimeZone() {
        if (previous_.empty()) {
            ::unsetenv("TZ");
        } else {
            ::setenv("TZ", previous_.c_str(), 1);
        }
        ::tzset();
    }

private:
    // Empty when TZ had no value at construction, which makes the destructor unset it.
    std::string previous_;
};

}  // namespace

// Expected text is the local date and time, the offset in force at that instant, the domain padded
// to 20 columns, a tab, the message and a newline. Two instants an hour apart print the same wall
// time with +0200 and +0100, so the offset follows the instant. At -1 µs the output is 00:59:59 on
// the epoch day, so negative times round down to the earlier second rather than toward zero.
TEST(PowerLogLine, WritesTheLocalTimeWithItsOwnOffsetAndPadsTheDomain) {
    const TimeZone berlin("Europe/Berlin");
    struct Case {
        Microseconds time;
        const char* domain;
        std::string text;
    };
    // 2026-10-25 01:00 UTC is when Berlin leaves summer time: 02:30 comes twice.
    const Case cases[] = {
        {1792888200 * second, "Sleep", "2026-10-25 02:30:00 +0200 Sleep               \tm\n"},
        {1792891800 * second, "Wake", "2026-10-25 02:30:00 +0100 Wake                \tm\n"},
        {1792891800 * second + 999'999, "Shutdown",
         "2026-10-25 02:30:00 +0100 Shutdown            \tm\n"},
        {-1, "Start", "1970-01-01 00:59:59 +0100 Start               \tm\n"},
    };
    for (const auto& [time, domain, text] : cases) {
        EXPECT_EQ((PowerLogLine{time, domain, "m"}.text()), text);
    }
    // A zone with a half-hour offset checks that offsets are not limited to whole hours. An empty
    // message still yields the tab and the newline.
    const TimeZone newfoundland("America/St_Johns");
    EXPECT_EQ((PowerLogLine{1792888200 * second, "Start", ""}.text()),
              "2026-10-24 22:00:00 -0230 Start               \t\n");
}

TEST(PowerLogLines, BootsStartAndEndWhereTheirEntriesDo) {
    // A boot is an id, the time of its first entry and the time of its last. With no sleep records
    // and a zero cutoff, every line is kept.
    const JournalHistory history{{{"a", 100 * second, 200 * second},
                                  {"b", 300 * second, 400 * second},
                                  {"c", 500 * second, 600 * second}},
                                 {},
                                 0};
    // The newest boot is still running, or was the last: nothing starts after it.
    EXPECT_EQ(
        describe(powerLogLines(history)),
        (std::vector<std::string>{"100 Start Boot a", "200 Shutdown Last journal entry of boot a",
                                  "300 Start Boot b", "400 Shutdown Last journal entry of boot b",
                                  "500 Start Boot c"}));
}

// Lid Closed explains a sleep up to 30 s before it (70 against 100) but not at 31 s. Lid Opened or
// Power Key explains a wake up to 5 s after it (205 against 200) but not at 6 s; a power key 1 s
// before a wake also counts. Without a reason, the sleep names its kind and the wake has no "due
// to" clause. A lid closed before one sleep does not carry over to a later sleep that follows a
// wake.
TEST(PowerLogLines, SleepsTakeTheirReasonFromLogindMessagesCloseToThem) {
    struct Case {
        const char* name;
        std::vector<SleepRecord> records;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"lid closed 30 s before, opened 5 s after",
         {{70 * second, Kind::lidClosed, ""},
          {100 * second, Kind::sleepStart, "suspend"},
          {200 * second, Kind::sleepStop, "suspend"},
          {205 * second, Kind::lidOpened, ""}},
         {"100 Sleep Entering Sleep state due to 'Lid Closed':SLEEP=suspend",
          "200 Wake Wake from suspend due to Lid Opened"}},
        {"too long before and too long after",
         {{69 * second, Kind::lidClosed, ""},
          {100 * second, Kind::sleepStart, "hibernate"},
          {200 * second, Kind::sleepStop, "hibernate"},
          {206 * second, Kind::lidOpened, ""}},
         {"100 Sleep Entering Sleep state due to 'Hibernate':SLEEP=hibernate",
          "200 Wake Wake from hibernate"}},
        {"the power key before a wake; a wrong kind of message",
         {{99 * second, Kind::lidOpened, ""},
          {100 * second, Kind::sleepStart, "hybrid-sleep"},
          {199 * second, Kind::powerKey, ""},
          {200 * second, Kind::sleepStop, "hybrid-sleep"}},
         {"100 Sleep Entering Sleep state due to 'Hybrid Sleep':SLEEP=hybrid-sleep",
          "200 Wake Wake from hybrid-sleep due to Power Key"}},
        {"one power key explains one wake, not the sleep after it",
         {{100 * second, Kind::sleepStart, "suspend-then-hibernate"},
          {200 * second, Kind::sleepStop, "suspend-then-hibernate"},
          {201 * second, Kind::powerKey, ""},
          {210 * second, Kind::sleepStart, "suspend"}},
         {"100 Sleep Entering Sleep state due to 'Suspend then Hibernate':"
          "SLEEP=suspend-then-hibernate",
          "200 Wake Wake from suspend-then-hibernate due to Power Key",
          "210 Sleep Entering Sleep state due to 'Suspend':SLEEP=suspend"}},
        {"no message reaches across another sleep",
         {{95 * second, Kind::lidClosed, ""},
          {100 * second, Kind::sleepStart, "suspend"},
          {101 * second, Kind::sleepStop, "suspend"},
          {102 * second, Kind::sleepStart, "suspend"}},
         {"100 Sleep Entering Sleep state due to 'Lid Closed':SLEEP=suspend",
          "101 Wake Wake from suspend",
          "102 Sleep Entering Sleep state due to 'Suspend':SLEEP=suspend"}},
    };
    // The case name is streamed so that a failure shows which case broke.
    for (const auto& [name, records, lines] : cases) {
        EXPECT_EQ(describe(powerLogLines({{}, records, 0})), lines) << name;
    }
}

// The helper finds each line's reason in it, and gives some reasons a meaning (a thermal
// emergency, a maintenance wake): a SLEEP field other than the kinds systemd-sleep writes is
// printed as a sleep of no known kind, never as it stands.
TEST(PowerLogLines, PrintsOnlyTheSleepKindsSystemdWrites) {
    // UTC makes every expected offset +0000.
    const TimeZone utc("UTC");
    // A line that looks complete. One kind carries it after a newline, which checks that a kind
    // cannot add lines of its own to the text.
    const std::string forged = "1970-01-01 00:05:00 +0000 Wake                \tWake from suspend";
    // Empty, unknown, wrongly capitalised, space-padded, reason-like, quote-and-newline, and a
    // kind of 8 bytes ending in NUL: each must print as the generic 'Sleep' kind.
    const std::string kinds[] = {
        "",
        "deep-nap",
        "Suspend",
        "suspend ",
        "Dark Wake Thermal Emergency",
        "rtc/SleepService",
        "suspend'\n" + forged,
        std::string("suspend\0", 8),
    };
    for (const auto& kind : kinds) {
        const auto lines = powerLogLines(
            {{},
             {{100 * second, Kind::sleepStart, kind}, {200 * second, Kind::sleepStop, kind}},
             0});
        std::string text;
        // Joining every line's text checks both lines and also shows that nothing else was
        // emitted.
        for (const auto& line : lines) text += line.text();
        // PrintToString escapes the kind, so a NUL or newline is readable in the failure output.
        EXPECT_EQ(text,
                  "1970-01-01 00:01:40 +0000 Sleep               \tEntering Sleep state due to "
                  "'Sleep':SLEEP=sleep\n"
                  "1970-01-01 00:03:20 +0000 Wake                \tWake from sleep\n")
            << ::testing::PrintToString(kind);
    }
}

// The cutoff keeps every line at or after it, plus the last line before it. At 260 that line is
// the wake at 200, followed by a's Shutdown at 250. At 999, boot b is the newest and gets no
// Shutdown, so only the wake at 500 remains.
TEST(PowerLogLines, KeepsTheLastStateAtTheCutoffAndNothingOlder) {
    const std::vector<Boot> boots = {{"a", 100 * second, 250 * second},
                                     {"b", 300 * second, 900 * second}};
    const std::vector<SleepRecord> records = {{150 * second, Kind::sleepStart, "suspend"},
                                              {200 * second, Kind::sleepStop, "suspend"},
                                              {400 * second, Kind::sleepStart, "suspend"},
                                              {500 * second, Kind::sleepStop, "suspend"}};
    struct Case {
        Microseconds cutoff;
        std::vector<std::string> times;
    };
    const std::vector<Case> cases = {
        // Before everything: all of it.
        {50 * second, {"100", "150", "200", "250", "300", "400", "500"}},
        // Right at a line: that line is the state at the cutoff.
        {150 * second, {"150", "200", "250", "300", "400", "500"}},
        // Between a wake and the end of its boot: the wake, and the end of the boot after it.
        {260 * second, {"200", "250", "300", "400", "500"}},
        // Asleep at the cutoff.
        {450 * second, {"400", "500"}},
        // After everything: the last state line only.
        {999 * second, {"500"}},
    };
    for (const auto& [cutoff, times] : cases) {
        std::vector<std::string> kept;
        for (const auto& line : powerLogLines({boots, records, cutoff})) {
            kept.push_back(std::to_string(line.time / second));
        }
        EXPECT_EQ(kept, times) << cutoff;
    }
}

// Without a working clock chip, or after the power was lost while asleep, a boot's first entries
// can be stamped earlier than the last entry of the boot before. The helper reads the log in time
// order: a Start before the last boot's final Sleep would leave the whole next boot asleep.
TEST(PowerLogLines, ABootWhoseClockStartsBehindStartsWhereTheBootBeforeEnded) {
    // Shared endings for the expected lines; each case prefixes a time in seconds.
    const std::string sleep = " Sleep Entering Sleep state due to 'Suspend':SLEEP=suspend";
    const std::string wake = " Wake Wake from suspend";
    struct Case {
        const char* name;
        std::vector<Boot> boots;
        std::vector<SleepRecord> records;
        std::vector<std::string> lines;
    };
    // The fourth field of a record names its boot. In case one, b's Start and its records before
    // a's end at 500 move to 500 in order, while a's sleep at 450 stays put. In case three, b's
    // first entry is late rather than early, so nothing moves and its Start sorts after its
    // records. In case four, a's wake at 500 stays before a's Shutdown, and b's Start comes last.
    const std::vector<Case> cases = {
        {"the next boot's first entries, a sleep among them, lie before the last boot's end",
         {{"a", 100 * second, 500 * second}, {"b", 300 * second, 900 * second}},
         {{350 * second, Kind::sleepStart, "suspend", "b"},
          {360 * second, Kind::sleepStop, "suspend", "b"},
          {450 * second, Kind::sleepStart, "suspend", "a"},
          {600 * second, Kind::sleepStart, "suspend", "b"}},
         {"100 Start Boot a", "450" + sleep, "500 Shutdown Last journal entry of boot a",
          "500 Start Boot b", "500" + sleep, "500" + wake, "600" + sleep}},
        {"a whole boot behind the one before",
         {{"a", 100 * second, 500 * second},
          {"b", 200 * second, 300 * second},
          {"c", 250 * second, 900 * second}},
         {},
         {"100 Start Boot a", "500 Shutdown Last journal entry of boot a", "500 Start Boot b",
          "500 Shutdown Last journal entry of boot b", "500 Start Boot c"}},
        {"a damaged stamp on the next boot's first entry moves none of its other lines",
         {{"a", 100 * second, 500 * second}, {"b", 100'000 * second, 900 * second}},
         {{600 * second, Kind::sleepStart, "suspend", "b"},
          {700 * second, Kind::sleepStop, "suspend", "b"}},
         {"100 Start Boot a", "500 Shutdown Last journal entry of boot a", "600" + sleep,
          "700" + wake, "100000 Start Boot b"}},
        {"the next boot starts in the very microsecond the last one ended",
         {{"a", 100 * second, 500 * second}, {"b", 500 * second, 900 * second}},
         {{500 * second, Kind::sleepStop, "suspend", "a"}},
         {"100 Start Boot a", "500" + wake, "500 Shutdown Last journal entry of boot a",
          "500 Start Boot b"}},
    };
    for (const auto& [name, boots, records, lines] : cases) {
        EXPECT_EQ(describe(powerLogLines({boots, records, 0})), lines) << name;
    }
}
