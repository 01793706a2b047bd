/*
 * Tests how a log report is cut into day-long windows that end at the read instant, and how each
 * window is summarised. The number of windows follows how far back the log reaches, from one up to
 * seven. Building from log text gives one summary per window, newest first. Each summary must
 * equal one computed over the whole parsed log, so sleeps and holds from before the windows still
 * shape them. Text with no usable lines yields a single window that lies wholly outside the log.
 */
#include <fstream>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "DormiscopeCore/report/LogReport.h"

using namespace DormiscopeCore;

namespace {

// Seconds in a day; every window lasts exactly this long.
constexpr double day = 86400;
// Read instant for tests that do not take one from a log; its quarter second carries into every
// window bound compared with EXPECT_EQ.
const Instant readAt = Instant::sinceReferenceDate(736000000.25);

}  // namespace

TEST(LogReportWindows, CountFollowsTheStartOfTheLog) {
    struct Case {
        const char* title;
        std::optional<Instant> logStart;
        std::size_t windows;
    };
    // The expected count is the number of days the log spans, rounded up and kept between one and
    // seven: a day and half a second gives 2, 3.5 days gives 4, ten days is capped at 7, and no
    // start or a start after readAt still gives one window.
    const Case cases[] = {
        {"no stretch", std::nullopt, 1},
        {"log starts after the newest window began", readAt - 3600, 1},
        {"log starts exactly one day back", readAt - day, 1},
        {"half a second more", readAt - day - 0.5, 2},
        {"three and a half days", readAt - 3.5 * day, 4},
        {"exactly six days", readAt - 6 * day, 6},
        {"ten days", readAt - 10 * day, 7},
        {"log starts after readAt", readAt + 60, 1},
    };
    for (const auto& c : cases) {
        const auto windows = LogReport::windows(readAt, c.logStart);
        ASSERT_EQ(windows.size(), c.windows) << c.title;
        for (std::size_t i = 0; i < windows.size(); ++i) {
            // Newest first, each one day long, touching the next newer one.
            EXPECT_EQ(windows[i].end(), readAt - static_cast<double>(i) * day) << c.title;
            EXPECT_EQ(windows[i].duration, day) << c.title;
            if (i > 0) {
                EXPECT_EQ(windows[i].end(), windows[i - 1].start) << c.title;
            }
        }
    }
    // With seven windows the oldest ends six days, 518400 seconds, before readAt.
    EXPECT_EQ(LogReport::windows(readAt, readAt - 10 * day).back().end(), readAt - 518400);
}

TEST(LogReportBuild, SummarisesEachWindowNewestFirst) {
    std::ifstream file(DORMISCOPE_FIXTURES_DIR "/pmset-sample.log", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    // The sample log runs from the evening of 1 May to 08:00 on 2 May (+0200).
    const auto end = *PowerLog::parseTimestamp("2024-05-02 08:00:00 +0200");
    // A read a day and a minute after the log's last line lets the log span more than one day but
    // less than two, so there are two windows and the older one holds the night.
    const auto sampleReadAt = Instant::sinceUnixEpoch(end + day + 60);
    const auto report = LogReport::build(text.str(), sampleReadAt);

    EXPECT_EQ(report.readAt, sampleReadAt);
    ASSERT_EQ(report.days.size(), 2u);
    EXPECT_EQ(report.days[0].window.end(), sampleReadAt);
    EXPECT_EQ(report.days[1].window.end(), report.days[0].window.start);
    // The newest day holds the awake stretch that runs on to readAt; the older day the night.
    EXPECT_EQ(report.days[0].stretches.back().end, sampleReadAt);
    EXPECT_GT(report.days[1].minutesIn(PowerState::asleep), 0);
    // Holders come back sorted by minutes, then by name, as the NightSummary tests show.
    ASSERT_EQ(report.days[1].holders.size(), 2u);
    EXPECT_EQ(report.days[1].holders[0].name, "backupd");
    EXPECT_EQ(report.days[1].holders[1].name, "kernel_task");
}

TEST(LogReportBuild, TextWithoutUsableLinesGivesOneUncoveredDay) {
    // Neither an empty string nor a line that is not a log entry gives a log start, so one window
    // results and all 1440 of its minutes are unknown.
    for (const std::string text : {"", "nothing to see\n"}) {
        const auto report = LogReport::build(text, readAt);
        ASSERT_EQ(report.days.size(), 1u);
        EXPECT_EQ(report.days[0].window, DateInterval::between(readAt - day, readAt));
        EXPECT_EQ(report.days[0].unknownMinutes, 1440);
        EXPECT_TRUE(report.days[0].holders.empty());
    }
}

TEST(LogReportBuild, SummariesOfALongLogAreThoseOfTheWholeLog) {
    // Fifteen days of log, read at 12:00 on 20 May. Two assertions are held from before the windows
    // into a dark wake of 19 May: the one that idle sleep ends is not counted, as a sleep began
    // while it was held, on 10 May, and ended long before the windows; the other type is counted.
    const auto line = [](const std::string& clock, const std::string& domain,
                         const std::string& message) {
        // Pads the domain to a 20-character column before the tab, the same layout as the literal
        // log lines in the JSON tests.
        std::string padded = domain;
        padded.resize(20, ' ');
        return "2024-05-" + clock + " +0000 " + padded + "\t" + message + "\n";
    };
    const auto released = [&](const std::string& clock, const std::string& process,
                              const std::string& type, const std::string& held) {
        return line(
            clock, "Assertions",
            "PID 1(" + process + ") Released " + type + " \"job\" " + held + " id:" + process);
    };
    // The long holds of 242.5 hours reach back past the sleep entered well before the windows, so
    // longjob's idle-only hold is dropped while typed, of another type, counts. shortjob's 20
    // minutes lie inside the dark wake from 02:00. oldjob ends days before the oldest window.
    const std::string text =
        line("05 08:00:00", "Sleep", "Entering Sleep state") +
        released("06 08:00:00", "oldjob", "PreventSystemSleep", "1:00:00") +
        line("10 09:00:00", "Wake", "") + line("10 09:30:00", "Sleep", "Entering Sleep state") +
        line("11 08:00:00", "Wake", "") + line("19 02:00:00", "DarkWake", "") +
        released("19 02:30:00", "longjob", "PreventUserIdleSystemSleep", "242:30:00") +
        released("19 02:30:00", "shortjob", "PreventUserIdleSystemSleep", "0:20:00") +
        released("19 02:30:00", "typed", "PreventSystemSleep", "242:30:00") +
        line("19 03:00:00", "Sleep", "Entering Sleep state") + line("20 08:00:00", "Wake", "");
    const auto readAt =
        Instant::sinceUnixEpoch(*PowerLog::parseTimestamp("2024-05-20 12:00:00 +0000"));

    const auto report = LogReport::build(text, readAt);
    const auto log = PowerLog::parse(text, readAt);
    // Fifteen days of log exceed the cap of seven windows; days[1] runs noon to noon across the
    // final dark wake.
    ASSERT_EQ(report.days.size(), 7u);
    for (const auto& day : report.days) {
        // Each day's figures must match a summary over the full parsed log for the same window, so
        // building must keep the lines from before the oldest window.
        const NightSummary whole(log, day.window);
        EXPECT_EQ(day.minutes, whole.minutes);
        EXPECT_EQ(day.unknownMinutes, whole.unknownMinutes);
        EXPECT_EQ(day.darkWakeMinutes, whole.darkWakeMinutes);
        EXPECT_EQ(day.holders, whole.holders);
        EXPECT_EQ(day.stretches, whole.stretches);
    }
    std::vector<std::string> names;
    for (const auto& holder : report.days[1].holders) names.push_back(holder.name);
    EXPECT_THAT(names, ::testing::UnorderedElementsAre("shortjob", "typed"));
}
