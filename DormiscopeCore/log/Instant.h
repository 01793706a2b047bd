#pragma once

#include <compare>

namespace DormiscopeCore {

/// A point in time, held as seconds since 2001-01-01 00:00:00 UTC: the reference date of the
/// report's JSON. The log parser works in seconds since 1970 and converts only when it makes a
/// record.
class Instant {
public:
    /// Seconds from 1970-01-01 00:00:00 UTC to 2001-01-01 00:00:00 UTC.
    static constexpr double unixEpochToReferenceDate = 978307200.0;

    constexpr Instant() = default;

    static constexpr Instant sinceReferenceDate(double seconds) { return Instant(seconds); }
    static constexpr Instant sinceUnixEpoch(double seconds) {
        return Instant(seconds - unixEpochToReferenceDate);
    }
    /// The current time of the system clock.
    static Instant now();

    constexpr double secondsSinceReferenceDate() const { return seconds_; }
    constexpr double secondsSinceUnixEpoch() const { return seconds_ + unixEpochToReferenceDate; }

    constexpr Instant operator+(double seconds) const { return Instant(seconds_ + seconds); }
    constexpr Instant operator-(double seconds) const { return Instant(seconds_ - seconds); }
    /// The seconds from `other` to this instant.
    constexpr double operator-(Instant other) const { return seconds_ - other.seconds_; }

    friend constexpr bool operator==(Instant, Instant) = default;
    friend constexpr auto operator<=>(Instant, Instant) = default;

private:
    constexpr explicit Instant(double seconds) : seconds_(seconds) {}

    double seconds_ = 0;
};

}  // namespace DormiscopeCore
