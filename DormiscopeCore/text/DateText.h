#pragma once

#include <string>
#include <string_view>

#include <unicode/locid.h>

#include "DormiscopeCore/log/Instant.h"
#include "DormiscopeCore/text/Calendar.h"

/// Dates and times written from fields in a locale's own layout, in a calendar's time zone.
namespace DormiscopeCore::DateText {

/// The hour in the locale's own cycle, with the abbreviated am/pm marker where the locale uses
/// one, and the minute: "10:00 PM" in American English, "22:00" in German.
std::string clock(Instant instant, const Calendar& calendar, const icu::Locale& locale);

/// The abbreviated weekday, the day, the abbreviated month, and the clock time as `clock` writes
/// it: "Tue, Dec 15, 10:00 PM" in American English.
std::string dayAndClock(Instant instant, const Calendar& calendar, const icu::Locale& locale);

/// The instant written from the fields of an ICU skeleton ("jmm").
std::string fromSkeleton(std::string_view skeleton, Instant instant, const Calendar& calendar,
                         const icu::Locale& locale);

}  // namespace DormiscopeCore::DateText
