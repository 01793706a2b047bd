#pragma once

#include <unicode/locid.h>

/// Makes `locale` the process's default ICU locale until the guard ends.
class DefaultLocale {
public:
    explicit DefaultLocale(const icu::Locale& locale) {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(locale, status);
    }
    DefaultLocale(const DefaultLocale&) = delete;
    DefaultLocale& operator=(const DefaultLocale&) = delete;
    ~DefaultLocale() {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(previous_, status);
    }

private:
    icu::Locale previous_ = icu::Locale::getDefault();
};
