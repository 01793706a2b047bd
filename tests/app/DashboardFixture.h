#pragma once

#include <string>

#include "DormiscopeCore/lines/DashboardLines.h"
#include "DormiscopeCore/report/LogReport.h"

namespace DormiscopeFixtures {

/// 8:00 in the morning in Berlin, 2 May 2024: when the fixture report was read.
DormiscopeCore::Instant dashboardReadAt();

/// A report of seven windows with nights of sleep broken by dark wakes, whose first window has
/// `holders` holders (the others a few each) and whose third lacks its first five hours in the
/// log. The same argument always gives the same report.
DormiscopeCore::LogReport dashboardReport(int holders = 6);

/// The dashboard of window `dayIndex` of `dashboardReport(holders)` a few minutes after the
/// read, in `locale` ("en_US" or "de_DE", say), with two live holders keeping the machine awake.
DormiscopeCore::DashboardLines dashboardLines(int dayIndex = 0, int holders = 6,
                                              const std::string& locale = "en_US");

}  // namespace DormiscopeFixtures
