#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "DormiscopeCore/log/DateInterval.h"
#include "DormiscopeCore/log/PowerLog.h"

namespace DormiscopeCore {

/// One dark-wake holder of a window: every counted assertion whose holder key has one identity.
struct Holder {
    /// The identity: a friendly English name, or the holder key itself when none is known.
    std::string name;
    /// The distinct process names of the counted assertions, ascending.
    std::vector<std::string> processes;
    /// The distinct holder keys of the counted assertions, ascending.
    std::vector<std::string> sources;
    /// The length of the union of `intervals`, in minutes.
    double minutes = 0;
    /// `minutes` as a fraction (not a percentage) of the window's dark-wake minutes.
    double share = 0;
    std::int64_t assertionCount = 0;
    /// The dark-wake time during which at least one assertion was held: sorted, disjoint, and
    /// never touching (touching intervals are merged).
    std::vector<DateInterval> intervals;

    /// Merges intervals into sorted, disjoint, non-touching ones.
    static std::vector<DateInterval> unionOf(std::vector<DateInterval> intervals);

    friend bool operator==(const Holder&, const Holder&) = default;
};

/// One 24-hour window of the power log.
struct NightSummary {
    /// Minutes of the window spent in each state, from the stretches clipped to it; a summary
    /// built from a log holds all three states.
    std::map<PowerState, double> minutes;
    /// Minutes of the window that no stretch covers; never negative.
    double unknownMinutes = 0;
    /// The window's dark-wake minutes, equal to the `darkWake` entry of `minutes`.
    double darkWakeMinutes = 0;
    /// Who held the Mac in dark wake, largest first, equal minutes by name.
    std::vector<Holder> holders;
    DateInterval window;
    /// Every stretch of the log that overlaps the window, whole (not clipped), in log order.
    std::vector<Stretch> stretches;

    NightSummary() = default;
    /// Summarises `window` of the whole `log`.
    NightSummary(const PowerLog& log, DateInterval window);

    /// The minutes spent in `state`, 0 when the table has no entry for it.
    double minutesIn(PowerState state) const;
    /// At least half a minute of the window is missing from the log.
    bool showsUnknown() const { return unknownMinutes >= 0.5; }
    /// How often the Mac was put to sleep for a thermal emergency, counting the sleeps that began
    /// inside the window.
    std::int64_t thermalSleeps() const;

    /// Attributes the window's dark wake to the holders of the log's assertions. `darkWakes` are
    /// the window's clipped dark-wake intervals by start, not overlapping; `sleepStarts` the
    /// starts of every asleep stretch of the log, ascending.
    static std::vector<Holder> holdersFrom(const std::vector<Assertion>& assertions,
                                           const std::vector<DateInterval>& darkWakes,
                                           const std::vector<Instant>& sleepStarts,
                                           double darkWakeMinutes);
};

}  // namespace DormiscopeCore
