#pragma once

#include "DormiscopeCore/log/Instant.h"

namespace DormiscopeCore {

/// A span of time: a start and a duration in seconds. Two intervals are equal when their starts
/// and durations are.
struct DateInterval {
    Instant start;
    double duration = 0;

    static DateInterval between(Instant start, Instant end) { return {start, end - start}; }

    Instant end() const { return start + duration; }

    friend bool operator==(const DateInterval&, const DateInterval&) = default;
};

}  // namespace DormiscopeCore
