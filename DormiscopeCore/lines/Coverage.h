#pragma once

#include <string>

#include <unicode/locid.h>

#include "DormiscopeCore/report/NightSummary.h"

namespace DormiscopeCore {

/// How much of a 24-hour window the power log covers.
struct Coverage {
    /// No stretch of the log overlaps the window.
    bool none = false;
    /// Less than half a minute of the window is missing from the log.
    bool full = false;
    /// The duration the log covers, as a duration text.
    std::string covered;

    Coverage(const NightSummary& day, const icu::Locale& locale);

    friend bool operator==(const Coverage&, const Coverage&) = default;
};

}  // namespace DormiscopeCore
