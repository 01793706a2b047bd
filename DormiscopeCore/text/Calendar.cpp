/*
 * Wraps an ICU calendar to do day arithmetic on Instant values; every query clones the held
 * calendar, sets the clone to the instant in milliseconds and reads the result back, so the held
 * one is never changed, and a calendar ICU cannot build is replaced by one in GMT.
 */
#include "DormiscopeCore/text/Calendar.h"

#include <unicode/timezone.h>

namespace DormiscopeCore {

namespace {

UDate toUDate(Instant instant) {
    return instant.secondsSinceUnixEpoch() * 1000.0;
}
Instant fromUDate(UDate date) {
    return Instant::sinceUnixEpoch(date / 1000.0);
}

// Takes ownership of calendar; when creation failed it is deleted and a calendar in GMT for the
// default locale is made instead.
std::unique_ptr<icu::Calendar> orGregorian(icu::Calendar* calendar, UErrorCode status) {
    if (U_SUCCESS(status) && calendar) return std::unique_ptr<icu::Calendar>(calendar);
    delete calendar;
    UErrorCode fallbackStatus = U_ZERO_ERROR;
    return std::unique_ptr<icu::Calendar>(
        icu::Calendar::createInstance(icu::TimeZone::getGMT()->clone(), fallbackStatus));
}

}  // namespace

Calendar Calendar::current() {
    UErrorCode status = U_ZERO_ERROR;
    auto* calendar = icu::Calendar::createInstance(status);
    return Calendar(orGregorian(calendar, status));
}

Calendar Calendar::gregorian(const std::string& timeZone) {
    UErrorCode status = U_ZERO_ERROR;
    auto* calendar = icu::Calendar::createInstance(
        icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(timeZone)),
        icu::Locale("en_US@calendar=gregorian"), status);
    return Calendar(orGregorian(calendar, status));
}

// A wall time skipped by daylight saving resolves to the next valid one, a repeated one to its
// first occurrence, and leniency lets out-of-range fields roll over.
Calendar::Calendar(std::unique_ptr<icu::Calendar> calendar) : calendar_(std::move(calendar)) {
    calendar_->setSkippedWallTimeOption(UCAL_WALLTIME_NEXT_VALID);
    calendar_->setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
    calendar_->setLenient(true);
}

// Copies get their own clone, so no two Calendars share mutable ICU state.
Calendar::Calendar(const Calendar& other) : calendar_(other.calendar_->clone()) {}

Calendar& Calendar::operator=(const Calendar& other) {
    if (this != &other) calendar_.reset(other.calendar_->clone());
    return *this;
}

std::unique_ptr<icu::Calendar> Calendar::at(Instant instant) const {
    std::unique_ptr<icu::Calendar> calendar(calendar_->clone());
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(toUDate(instant), status);
    return calendar;
}

Instant Calendar::startOfDay(Instant instant) const {
    // Midnight itself may be skipped by a daylight-saving change; then the day starts at the
    // first valid time after it.
    return settingTime(0, 0, 0, instant).value_or(instant);
}

// Adds calendar days and keeps the clock time, so across a daylight-saving change one day can span
// 23 or 25 hours.
std::optional<Instant> Calendar::addingDays(int days, Instant instant) const {
    auto calendar = at(instant);
    UErrorCode status = U_ZERO_ERROR;
    calendar->add(UCAL_DATE, days, status);
    const UDate date = calendar->getTime(status);
    if (U_FAILURE(status)) return std::nullopt;
    return fromUDate(date);
}

// Failure shows only after getTime, whose status also carries any failure of the read before it.
std::optional<Instant> Calendar::settingTime(int hour, int minute, int second, Instant day) const {
    auto calendar = at(day);
    UErrorCode status = U_ZERO_ERROR;
    // Reading the fields pins the calendar day before the clock fields are replaced.
    calendar->get(UCAL_DATE, status);
    calendar->set(UCAL_HOUR_OF_DAY, hour);
    calendar->set(UCAL_MINUTE, minute);
    calendar->set(UCAL_SECOND, second);
    calendar->set(UCAL_MILLISECOND, 0);
    const UDate date = calendar->getTime(status);
    if (U_FAILURE(status)) return std::nullopt;
    return fromUDate(date);
}

}  // namespace DormiscopeCore
