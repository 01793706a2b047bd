// Names that another user or program chooses, from the live assertions and from a report, through
// to the texts of the menu and the dashboard.

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DormiscopeCore/lines/DashboardLines.h"
#include "DormiscopeCore/lines/MenuLines.h"
#include "DormiscopeCore/log/Utf8.h"
#include "DormiscopeCore/report/HelperProtocol.h"

using namespace DormiscopeCore;

namespace {

const auto berlin = Calendar::gregorian("Europe/Berlin");
const icu::Locale english("en_US");
const Instant readAt = Instant::sinceReferenceDate(736000000);
const std::string r = "\uFFFD";

/// A process that holds the Mac awake now under the name `process`.
LiveStatus holdingNow(const std::string& process) {
    const AssertionsByProcess assertions{{321,
                                          {{{"AssertType", "PreventSystemSleep"},
                                            {"AssertLevel", 1},
                                            {"Process Name", process},
                                            {"AssertName", "work"}}}}};
    return LiveStatus(assertions, std::nullopt, std::nullopt);
}

/// A report whose newest window has an hour of dark wake, all of it held by `process`, as the
/// application decodes it from the helper's output.
LogReport heldInDarkWake(const std::string& process, const std::string& identity) {
    const Instant start = readAt - 86400;
    NightSummary day;
    day.window = {start, 86400};
    day.minutes = {{PowerState::asleep, 1380}, {PowerState::darkWake, 60}, {PowerState::awake, 0}};
    day.darkWakeMinutes = 60;
    day.stretches = {{PowerState::asleep, start, readAt - 3600, std::nullopt},
                     {PowerState::darkWake, readAt - 3600, readAt, std::nullopt}};
    day.holders = {{identity, {process}, {process}, 60, 1, 1, {{readAt - 3600, 3600}}}};
    const auto json = LogReport::Envelope{LogReport{readAt, {day}}, std::nullopt}.encode();
    return *LogReport::Envelope::decode(json).report;
}

}  // namespace

TEST(OutsideNames, ReachTheMenuAndTheDashboardOnlyAsTheyAreSafeToShow) {
    struct Case {
        const char* title;
        /// The process name as the system or the log gives it.
        std::string process;
        /// The process name as the texts show it.
        std::string shownProcess;
        /// The holder's display name.
        std::string shownName;
    };
    const Case cases[] = {
        {"a right-to-left override that reverses the end", "report\u202Efdp.exe",
         "report" + r + "fdp.exe", "report" + r + "fdp.exe"},
        {"isolates and marks", "\u2067abc\u2069\u200F\u061C", r + "abc" + r + r + r,
         r + "abc" + r + r + r},
        {"a mark inside a friendly name", "Spot\u200Elight indexing", "Spot" + r + "light indexing",
         "Spot" + r + "light indexing"},
        {"a line feed that forges a second line", "backupd\nFree to sleep",
         "backupd" + r + "Free to sleep", "backupd" + r + "Free to sleep"},
        {"a line separator", "backupd\u2028Free to sleep", "backupd" + r + "Free to sleep",
         "backupd" + r + "Free to sleep"},
        {"a tab that forges a cell of the copied row", "a\tb", "a" + r + "b", "a" + r + "b"},
        {"terminal escapes", "\x1B]8;;http://example.org\x07name\x1B[0m\u009B2J",
         r + "]8;;http://example.org" + r + "name" + r + "[0m" + r + "2J",
         r + "]8;;http://example.org" + r + "name" + r + "[0m" + r + "2J"},
        {"bytes that are not UTF-8", "bad\xFFname", "bad" + r + "name", "bad" + r + "name"},
        {"joiners stay", "\U0001F468\u200D\U0001F469\u200D\U0001F467 sync \u0645\u06CC\u200C\u0631",
         "\U0001F468\u200D\U0001F469\u200D\U0001F467 sync \u0645\u06CC\u200C\u0631",
         "\U0001F468\u200D\U0001F469\u200D\U0001F467 sync \u0645\u06CC\u200C\u0631"},
        {"combining marks and right-to-left letters stay",
         "Cafe\u0301 \u05D2\u05D9\u05D1\u05D5\u05D9", "Cafe\u0301 \u05D2\u05D9\u05D1\u05D5\u05D9",
         "Cafe\u0301 \u05D2\u05D9\u05D1\u05D5\u05D9"},
        {"a friendly identity over a hostile process", "mds\u202Eevil", "mds" + r + "evil",
         "Spotlight indexing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const auto live = holdingNow(c.process);
        ASSERT_TRUE(live.holders && live.holders->size() == 1);
        const auto identity = live.holders->front().name;

        const auto report = heldInDarkWake(c.process, identity);
        // The report's JSON carries the names as the log gave them, in UTF-8.
        EXPECT_EQ(report.days[0].holders[0].sources, std::vector{repairUtf8(c.process)});
        const auto state = ReportState::loaded(report);

        const MenuLines menu(live, state, readAt, berlin, english);
        ASSERT_EQ(menu.rightNow.rows.size(), 1u);
        const auto& now = menu.rightNow.rows[0];
        EXPECT_EQ(now.name, c.shownName);
        EXPECT_EQ(now.detail, identity == c.process ? "" : c.shownProcess);
        ASSERT_EQ(now.copySources.size(), 1u);
        EXPECT_EQ(now.copySources[0],
                  (CopyItem{"Copy \"" + c.shownProcess + "\"", c.shownProcess}));
        ASSERT_TRUE(menu.day);
        // The sentence names the holder in its one strong run.
        std::vector<std::string> strong;
        for (const auto& run : menu.day->sentence.runs()) {
            if (run.strong) strong.push_back(run.text);
        }
        EXPECT_EQ(strong, std::vector{c.shownName});

        const DashboardLines dashboard(live, state, 0, readAt, berlin, english);
        EXPECT_EQ(dashboard.rightNow, menu.rightNow);
        ASSERT_TRUE(dashboard.day);
        ASSERT_EQ(dashboard.day->table.rows.size(), 1u);
        const auto& row = dashboard.day->table.rows[0];
        EXPECT_EQ(row.name, c.shownName);
        EXPECT_EQ(row.fullSources, c.shownProcess);
        EXPECT_EQ(row.copyRow.text, c.shownName + '\t' + c.shownProcess + "\t100%\t1h 00m\t1");
    }
}
