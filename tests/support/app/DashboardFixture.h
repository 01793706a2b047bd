#pragma once

#include <unicode/locid.h>

#include "DormiscopeCore/lines/DashboardLines.h"
#include "DormiscopeCore/report/LogReport.h"

namespace DormiscopeTest {

/// A report of seven windows, read at `fixtureReadAt()`, with nights of sleep broken by dark
/// wakes, whose newest window has `holders` holders (the others fewer) and lacks its first five
/// hours in the log. The same argument always gives the same report.
DormiscopeCore::LogReport dashboardReport(int holders = 6);

/// The dashboard of window `dayIndex` of `dashboardReport(holders)` a few minutes after the
/// read, in `locale`, with two live holders keeping the machine awake.
DormiscopeCore::DashboardLines dashboardLines(int dayIndex = 0, int holders = 6,
                                              const icu::Locale& locale = icu::Locale("en_US"));

}  // namespace DormiscopeTest
