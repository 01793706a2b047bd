#include "DormiscopeCore/text/DateText.h"

#include <map>
#include <memory>

#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>

namespace DormiscopeCore::DateText {

namespace {

/// Making a formatter from a skeleton costs far more than formatting with it, and the texts are
/// rebuilt on every change of the views; so each thread keeps the formatters it has made.
icu::SimpleDateFormat* formatterFor(std::string_view skeleton, const icu::Calendar& calendar,
                                    const icu::Locale& locale) {
    thread_local std::map<std::string, std::unique_ptr<icu::SimpleDateFormat>> formatters;
    std::string key(skeleton);
    key.append("|").append(locale.getName()).append("|").append(calendar.getType());
    auto& formatter = formatters[key];
    if (formatter) return formatter.get();

    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status)) return nullptr;
    const auto pattern = generator->getBestPattern(
        icu::UnicodeString::fromUTF8(icu::StringPiece(skeleton.data(), skeleton.size())), status);
    auto made = std::make_unique<icu::SimpleDateFormat>(pattern, locale, status);
    if (U_FAILURE(status)) return nullptr;
    made->setCalendar(calendar);
    formatter = std::move(made);
    return formatter.get();
}

}  // namespace

std::string fromSkeleton(std::string_view skeleton, Instant instant, const Calendar& calendar,
                         const icu::Locale& locale) {
    auto* formatter = formatterFor(skeleton, calendar.icuCalendar(), locale);
    if (!formatter) return {};
    // Formatting with a calendar of our own brings its time zone along.
    std::unique_ptr<icu::Calendar> at(calendar.icuCalendar().clone());
    UErrorCode status = U_ZERO_ERROR;
    at->setTime(instant.secondsSinceUnixEpoch() * 1000.0, status);
    icu::UnicodeString text;
    icu::FieldPosition position;
    formatter->format(*at, text, position);
    std::string utf8;
    return text.toUTF8String(utf8);
}

std::string clock(Instant instant, const Calendar& calendar, const icu::Locale& locale) {
    return fromSkeleton("jmm", instant, calendar, locale);
}

std::string dayAndClock(Instant instant, const Calendar& calendar, const icu::Locale& locale) {
    return fromSkeleton("EEEdMMMjmm", instant, calendar, locale);
}

}  // namespace DormiscopeCore::DateText
