#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <unicode/locid.h>

#include "DormiscopeCore/lines/CopyItem.h"
#include "DormiscopeCore/lines/Coverage.h"
#include "DormiscopeCore/lines/DayStory.h"
#include "DormiscopeCore/lines/DayStrip.h"
#include "DormiscopeCore/lines/RightNow.h"
#include "DormiscopeCore/lines/SettingsLink.h"
#include "DormiscopeCore/live/LiveStatus.h"
#include "DormiscopeCore/log/Instant.h"
#include "DormiscopeCore/report/NightSummary.h"
#include "DormiscopeCore/report/ReportRefresh.h"
#include "DormiscopeCore/text/Calendar.h"

namespace DormiscopeCore {

/// The text model of the dashboard window: the selected 24-hour window of the report, the things
/// worth checking, and what keeps the Mac awake right now.
struct DashboardLines {
    /// A button that opens a settings pane.
    using Link = SettingsLink;

    /// One of the things to check.
    struct Check {
        /// Which rule made the entry; the view picks its symbol and colours by it.
        enum class Kind {
            /// Sleep is set to Never.
            never,
            /// The Mac was put to sleep for a thermal emergency in the window.
            hot,
            /// Power Nap is on and the newest window shows its wakes.
            powerNap,
            /// Nothing to check.
            none
        };

        Kind kind = Kind::none;
        std::string title;
        /// May be empty.
        std::string detail;
        std::optional<Link> link;

        friend bool operator==(const Check&, const Check&) = default;
    };

    /// One row of the holder table.
    struct Row {
        /// The holder's display name.
        std::string name;
        /// The sources in short form (see `shortSources`).
        std::string sources;
        /// All the sources, unshortened, joined with ", ".
        std::string fullSources;
        /// The holder's share of the window's dark wake, in whole percent.
        std::int64_t percent = 0;
        /// The holder's dark-wake minutes as a duration text.
        std::string time;
        /// How many assertions were counted for the holder.
        std::int64_t holds = 0;
        /// Set on the first three rows of the table.
        bool emphasized = false;
        /// The holder's intervals as spans of the window.
        std::vector<DayStrip::Span> lane;
        std::vector<CopyItem> copySources;
        /// Absent when a source already equals the name.
        std::optional<CopyItem> copyName;
        /// The whole row as one tab-separated line.
        CopyItem copyRow;

        friend bool operator==(const Row&, const Row&) = default;
    };

    /// The holder table of one window.
    struct Table {
        /// Largest holder first; holders of less than a minute (rounded) get no row.
        std::vector<Row> rows;
        /// Shown instead of the rows; present exactly when there are none.
        std::optional<std::string> emptyText;
        /// The overlap note, when shares add up to more than 100%, then the fixed footnote.
        std::string footnote;

        friend bool operator==(const Table&, const Table&) = default;
    };

    /// The selected window.
    struct Day {
        std::string title;
        /// Asleep, dark wake, awake and the time the log does not cover.
        std::vector<DayStory::Part> breakdown;
        DayStrip strip;
        /// Seven clock labels under the strip; the last reads "now" on the newest window.
        std::vector<DayStrip::Tick> ticks;
        /// What the strip's colours and night band mean, with the night's clock times.
        std::string legend;
        Table table;

        friend bool operator==(const Day&, const Day&) = default;
    };

    /// The label of the day stepper: "Last 24 hours" without a window, otherwise when the
    /// selected window ends.
    std::string pickerLabel;
    /// An older window exists.
    bool canGoBack = false;
    /// A newer window exists.
    bool canGoForward = false;
    /// How old the report on screen is, or why there is none.
    std::string status;
    /// Why the read failed, in the power-log command's words (`StatusReason::shown`): present
    /// only while `status` says the read failed and the failure came with a reason.
    std::optional<std::string> statusReason;
    /// Absent when no report with at least one window is on screen.
    std::optional<Day> day;
    /// Never, hot and Power Nap in this order, each when its rule applies; a lone none entry when
    /// none applies and a window is shown.
    std::vector<Check> checks;
    RightNow rightNow;

    /// The dashboard for window `dayIndex` of the report on screen (0 the newest); an index
    /// beyond the windows selects the oldest, a negative one the newest. `failureReason` is why
    /// the last read failed, as the power-log command said it; it is shown only while `report`
    /// is failed.
    DashboardLines(const LiveStatus& live, const ReportState& report, std::int64_t dayIndex,
                   Instant now, const Calendar& calendar, const icu::Locale& locale,
                   std::string_view failureReason = {});
    /// The same dashboard with `rightNow` as the right-now block, which must be the one made of
    /// `live` in `locale`: made once, where it costs the main thread nothing.
    DashboardLines(const LiveStatus& live, RightNow rightNow, const ReportState& report,
                   std::int64_t dayIndex, Instant now, const Calendar& calendar,
                   const icu::Locale& locale, std::string_view failureReason = {});

    /// "Orange columns: dark wake · tinted band: night (…–…)", with the night that ends on the
    /// calendar day of the window's end: from 22:00 of the day before to 07:00 of that day.
    static std::string legend(const NightSummary& day, const Calendar& calendar,
                              const icu::Locale& locale);

    /// The clock text of `hour`:00 on the calendar day of `day`. An hour that the day skips moves
    /// on to the next valid time, one it repeats takes the first occurrence; when the calendar
    /// finds no such time at all, `day`'s own clock time is shown.
    static std::string clockTime(int hour, Instant day, const Calendar& calendar,
                                 const icu::Locale& locale);

    /// The dark wakes that begin inside the window and whose reason has a word ending in
    /// "/SleepService", as the wakes Power Nap schedules for background tasks do.
    static std::int64_t powerNapWakes(const NightSummary& day);

    /// The sources for a narrow column: "com.apple.<word>…" shortened to <word>, each result
    /// listed once, in byte order, joined with ", ".
    static std::string shortSources(const std::vector<std::string>& sources);

    /// The row of `holder` shown at position `index` (0 first) of the table of `strip`'s window.
    static Row row(std::size_t index, const Holder& holder, const DayStrip& strip,
                   const icu::Locale& locale);

    /// The holder table of `day`, whose strip is `strip` and whose coverage is `coverage`.
    static Table table(const NightSummary& day, const DayStrip& strip, const Coverage& coverage,
                       const icu::Locale& locale);

    friend bool operator==(const DashboardLines&, const DashboardLines&) = default;
};

}  // namespace DormiscopeCore
