#include <fstream>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "DormiscopeCore/report/LogReport.h"

using namespace DormiscopeCore;

namespace {

constexpr double day = 86400;
const Instant readAt = Instant::sinceReferenceDate(736000000.25);

}  // namespace

TEST(LogReportWindows, CountFollowsTheStartOfTheLog) {
    struct Case {
        const char* title;
        std::optional<Instant> logStart;
        std::size_t windows;
    };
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
    EXPECT_EQ(LogReport::windows(readAt, readAt - 10 * day).back().end(), readAt - 518400);
}

TEST(LogReportBuild, SummarisesEachWindowNewestFirst) {
    std::ifstream file(DORMISCOPE_FIXTURES_DIR "/pmset-sample.log", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    // The sample log runs from the evening of 1 May to 08:00 on 2 May (+0200).
    const auto end = *PowerLog::parseTimestamp("2024-05-02 08:00:00 +0200");
    const auto sampleReadAt = Instant::sinceUnixEpoch(end + day + 60);
    const auto report = LogReport::build(text.str(), sampleReadAt);

    EXPECT_EQ(report.readAt, sampleReadAt);
    ASSERT_EQ(report.days.size(), 2u);
    EXPECT_EQ(report.days[0].window.end(), sampleReadAt);
    EXPECT_EQ(report.days[1].window.end(), report.days[0].window.start);
    // The newest day holds the awake stretch that runs on to readAt; the older day the night.
    EXPECT_EQ(report.days[0].stretches.back().end, sampleReadAt);
    EXPECT_GT(report.days[1].minutesIn(PowerState::asleep), 0);
    ASSERT_EQ(report.days[1].holders.size(), 2u);
    EXPECT_EQ(report.days[1].holders[0].name, "backupd");
    EXPECT_EQ(report.days[1].holders[1].name, "kernel_task");
}

TEST(LogReportBuild, TextWithoutUsableLinesGivesOneUncoveredDay) {
    for (const std::string text : {"", "nothing to see\n"}) {
        const auto report = LogReport::build(text, readAt);
        ASSERT_EQ(report.days.size(), 1u);
        EXPECT_EQ(report.days[0].window, DateInterval::between(readAt - day, readAt));
        EXPECT_EQ(report.days[0].unknownMinutes, 1440);
        EXPECT_TRUE(report.days[0].holders.empty());
    }
}
