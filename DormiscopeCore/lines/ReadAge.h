#pragma once

#include <string>

#include <unicode/locid.h>

#include "DormiscopeCore/log/Instant.h"
#include "DormiscopeCore/report/ReportRefresh.h"

/// The status line that tells how old the report on screen is, or why there is none.
namespace DormiscopeCore::ReadAge {

/// "No report yet", "Reading the power log…" and "Could not read the power log" when no report is
/// shown; otherwise the age of the report shown, also while a read runs.
std::string text(const ReportState& state, Instant now, const icu::Locale& locale);

/// The age of a report read at `readAt` in whole minutes, hours or days, with the failure prefix
/// when the last read failed. A `readAt` after `now` reads "just now".
std::string text(Instant readAt, Instant now, bool failed, const icu::Locale& locale);

}  // namespace DormiscopeCore::ReadAge
