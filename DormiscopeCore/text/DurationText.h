#pragma once

#include <string>

#include <unicode/locid.h>

/// The short duration text shown wherever a length of time is.
namespace DormiscopeCore::DurationText {

/// Minutes rounded half away from zero to m; from 60 minutes on (or -60 down) the hours and the
/// remaining minutes ("1h 05m", "24h 00m": there is no day unit), below that the minutes alone
/// ("45m").
std::string shortForm(double minutes, const icu::Locale& locale);

}  // namespace DormiscopeCore::DurationText
