// Runs from inside the fixture bundle, as the application runs from its own: the power-log command
// is the one beside the helper in "Contents/Helpers", here the fixture script, which prints a
// fixture log or runs the journal program on a fixture journal.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "DormiscopeCore/report/HelperProtocol.h"
#include "DormiscopeCore/report/PowerLogReader.h"
#include "DormiscopeCore/system/ChildProcess.h"
#include "DormiscopeCore/system/FileContents.h"
#include "DormiscopeCore/text/MainBundle.h"
#include "FixtureJournal.h"
#include "TemporaryFolder.h"

using namespace DormiscopeCore;

namespace {

const std::filesystem::path fixtures = DORMISCOPE_FIXTURES_DIR;
const auto helper = MainBundle::main().bundleURL / "Contents/Helpers/dormiscope-read";

/// The two ways the report of the bundle's helper is read.
struct Reader {
    const char* name;
    std::function<LogReport()> read;
};
const Reader readers[] = {
    {"the helper run directly",
     [] {
         const auto run = runChild(helper, {});
         auto envelope = LogReport::Envelope::decode(run.output);
         if (run.status != 0 || !envelope.report) {
             throw LogReport::HelperFailed(run.status, envelope.error.value_or(""),
                                           envelope.reason.value_or(""));
         }
         return std::move(*envelope.report);
     }},
    {"LogReport::readInHelper", [] { return LogReport::readInHelper(); }},
};

class BundledRead : public TemporaryFolder {
protected:
    void TearDown() override {
        ::unsetenv("DORMISCOPE_FIXTURE_JOURNAL");
        ::unsetenv("DORMISCOPE_FIXTURE_LOG");
        TemporaryFolder::TearDown();
    }
    /// Makes the journal of the fixture `name` with its newest entry moved to now, and has the
    /// fixture command read it.
    void useJournalEndingNow(const std::string& name) {
        const auto now = std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::system_clock::now().time_since_epoch());
        const auto exportText = fileContents(fixtures / "journal" / (name + ".export")).value();
        makeJournal(shiftedExport(exportText, now.count()), root_);
        ::setenv("DORMISCOPE_FIXTURE_JOURNAL", root_.c_str(), 1);
    }
};

}  // namespace

TEST_F(BundledRead, ThePowerLogCommandShipsBesideTheHelper) {
    EXPECT_EQ(MainBundle::main().bundleURL.filename(), "Fixture.app");
    EXPECT_EQ(PowerLogReader::command(),
              MainBundle::main().bundleURL / "Contents/Helpers/dormiscope-power-log");
    ::setenv("DORMISCOPE_FIXTURE_LOG", (fixtures / "pmset-sample.log").c_str(), 1);
    EXPECT_EQ(PowerLogReader::read().text.view().substr(0, 10), "Time stamp");
}

// Two boots ending now, T: the first from T-50h with a lid-close suspend from T-40h to T-30h and a
// second one at T-27h that never woke (its boot's last entry is at T-26h), the second boot from
// T-10h on. So: awake T-50h to T-40h, asleep to T-30h, awake to T-27h, asleep to T-26h, nothing
// known until T-10h, awake since; three windows, the oldest reaching back before the log.
TEST_F(BundledRead, AJournalGivesTheReportOfItsSleeps) {
    useJournalEndingNow("two-boots");
    struct Day {
        double awake;
        double asleep;
        double unknown;
    };
    const Day days[] = {{600, 0, 840}, {660, 660, 120}, {120, 0, 1320}};
    // The windows end at the helper's read, a moment after the journal's newest entry.
    constexpr double readDelayMinutes = 0.25;
    for (const auto& reader : readers) {
        SCOPED_TRACE(reader.name);
        const auto report = reader.read();
        ASSERT_EQ(report.days.size(), std::size(days));
        for (std::size_t i = 0; i < std::size(days); ++i) {
            const auto& day = report.days[i];
            EXPECT_NEAR(day.minutesIn(PowerState::awake), days[i].awake, readDelayMinutes) << i;
            EXPECT_NEAR(day.minutesIn(PowerState::asleep), days[i].asleep, readDelayMinutes) << i;
            EXPECT_EQ(day.minutesIn(PowerState::darkWake), 0) << i;
            EXPECT_NEAR(day.unknownMinutes, days[i].unknown, readDelayMinutes) << i;
        }
        EXPECT_EQ(report.days[1].stretches[1].reason, "Lid Closed");
    }
}

// The journal program's reason, which it also writes to standard error where nobody sees it,
// reaches the application.
TEST_F(BundledRead, AnUnreadableJournalIsAFailedRead) {
    ::setenv("DORMISCOPE_FIXTURE_JOURNAL", root_.c_str(), 1);
    for (const auto& reader : readers) {
        try {
            reader.read();
            FAIL() << reader.name << ": no error";
        } catch (const LogReport::HelperFailed& error) {
            EXPECT_EQ(error, LogReport::HelperFailed(1, "CommandFailed(status: 1)",
                                                     "No journal found in " + root_.string()))
                << reader.name;
        }
    }
}
