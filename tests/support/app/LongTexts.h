#pragma once

#include <unicode/locid.h>

#include "DormiscopeCore/lines/DashboardLines.h"
#include "DormiscopeCore/lines/MenuLines.h"
#include "DormiscopeCore/live/LiveStatus.h"
#include "DormiscopeCore/report/LogReport.h"

namespace DormiscopeTest {

/// A live status whose texts run long: holders with long names and details, one of them with a
/// five-digit count, the display on, sleep set to Never and Power Nap on.
DormiscopeCore::LiveStatus longLive();

/// A report of two windows read at `fixtureReadAt()`, the newest with the given minutes asleep
/// and in dark wake, `unknownMinutes` missing from the log at its start and the rest awake; a
/// thermal sleep and a Power Nap wake; holders with long names, many sources and five-digit
/// hold counts.
DormiscopeCore::LogReport longReport(double asleepMinutes, double darkWakeMinutes,
                                     double unknownMinutes);

/// The menu after a failed read that kept a report whose totals are as wide as a day allows
/// (two of them over ten hours), with `longLive()`.
DormiscopeCore::MenuLines longMenuLines(const icu::Locale& locale);

/// The dashboard of the newest day after a failed read that kept a report whose day has the
/// longest title (at least three quarters asleep, hours missing from the log), every check,
/// and `longLive()`.
DormiscopeCore::DashboardLines longDashboardLines(const icu::Locale& locale);

}  // namespace DormiscopeTest
