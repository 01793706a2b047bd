#pragma once

#include <memory>
#include <optional>
#include <string>

#include <unicode/calendar.h>

#include "DormiscopeCore/log/Instant.h"

namespace DormiscopeCore {

/// A calendar in a time zone, as ICU computes it: start of a day, moving by days, and clock
/// times on a given day.
class Calendar {
public:
    /// The user's calendar: the default locale's calendar in the default time zone.
    static Calendar current();
    /// The Gregorian calendar in the time zone with the given identifier ("Europe/Berlin").
    static Calendar gregorian(const std::string& timeZone);

    explicit Calendar(std::unique_ptr<icu::Calendar> calendar);
    Calendar(const Calendar& other);
    Calendar& operator=(const Calendar& other);
    Calendar(Calendar&&) noexcept = default;
    Calendar& operator=(Calendar&&) noexcept = default;

    /// The first moment of the calendar day that holds `instant`.
    Instant startOfDay(Instant instant) const;
    /// `instant` moved by whole calendar days, keeping its clock time where the day has it.
    std::optional<Instant> addingDays(int days, Instant instant) const;
    /// The moment of the calendar day of `day` at the given clock time. A time that the day skips
    /// (a daylight-saving gap) moves on to the next valid time; a time that occurs twice takes
    /// the first occurrence.
    std::optional<Instant> settingTime(int hour, int minute, int second, Instant day) const;

    /// The ICU calendar, for formatting; its time is unspecified.
    const icu::Calendar& icuCalendar() const { return *calendar_; }

private:
    /// A copy of the calendar set to `instant`, ready for field work.
    std::unique_ptr<icu::Calendar> at(Instant instant) const;

    std::unique_ptr<icu::Calendar> calendar_;
};

}  // namespace DormiscopeCore
