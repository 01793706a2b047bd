#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <unicode/locid.h>

#include "DormiscopeCore/lines/DayStrip.h"
#include "DormiscopeCore/lines/RightNow.h"
#include "DormiscopeCore/live/LiveStatus.h"
#include "DormiscopeCore/log/Instant.h"
#include "DormiscopeCore/report/NightSummary.h"
#include "DormiscopeCore/report/ReportRefresh.h"
#include "DormiscopeCore/text/Calendar.h"
#include "DormiscopeCore/text/StyledText.h"

namespace DormiscopeCore {

/// The duration totals of one 24-hour window.
struct Totals {
    /// The minutes in each state as duration texts; a state the window has no minutes for reads
    /// as no time at all.
    std::string asleep;
    std::string darkWake;
    std::string awake;
    /// "Not in the log: …" when at least half a minute of the window is missing from the log.
    std::optional<std::string> notInLog;

    Totals(const NightSummary& day, const icu::Locale& locale);

    friend bool operator==(const Totals&, const Totals&) = default;
};

/// The menu's block about the last 24 hours.
struct MenuDay {
    DayStrip strip;
    /// Five clock labels under the strip, the last reading "now".
    std::vector<DayStrip::Tick> ticks;
    Totals totals;
    /// The day's sentence; holder names carry strong emphasis.
    StyledText sentence;

    friend bool operator==(const MenuDay&, const MenuDay&) = default;
};

/// Every text of the menu-bar menu and the symbol of its icon. The menu shows them as they are
/// and always tells of the newest window of the report.
struct MenuLines {
    /// "cup.and.heat.waves" while a live holder keeps the Mac awake, otherwise "moon.zzz".
    std::string icon;
    RightNow rightNow;
    /// Present while sleep is set to Never.
    std::optional<NeverWarning> warning;
    /// How old the report on screen is, or why there is none.
    std::string status;
    /// Why the read failed, in the power-log command's words (`StatusReason::shown`): present
    /// only while `status` says the read failed and the failure came with a reason.
    std::optional<std::string> statusReason;
    /// Absent when no report with at least one window is on screen. A running or failed read
    /// keeps the report it started with on screen, and with it this block.
    std::optional<MenuDay> day;

    /// `failureReason` is why the last read failed, as the power-log command said it; it is shown
    /// only while `report` is failed.
    MenuLines(const LiveStatus& live, const ReportState& report, Instant now,
              const Calendar& calendar, const icu::Locale& locale,
              std::string_view failureReason = {});
    /// The same lines with `rightNow` as the right-now block, which must be the one made of
    /// `live` in `locale`: made once, where it costs the main thread nothing.
    MenuLines(const LiveStatus& live, RightNow rightNow, const ReportState& report, Instant now,
              const Calendar& calendar, const icu::Locale& locale,
              std::string_view failureReason = {});

    friend bool operator==(const MenuLines&, const MenuLines&) = default;
};

}  // namespace DormiscopeCore
