#pragma once

#include <vector>

#include "power-log-journal/JournalHistory.h"
#include "power-log-journal/PowerLogLine.h"

namespace DormiscopePowerLog {

/// How long before a sleep (or around a wake) a logind message may lie and still count as its
/// cause.
inline constexpr Microseconds reasonBefore = 30'000'000;
/// A wake's own logind message is written when user space thaws, together with systemd-sleep's
/// stop, so it may come a moment after it.
inline constexpr Microseconds reasonAfterWake = 5'000'000;

/// The power log of `history`, in time order:
/// - each boot: a "Start" line at its first entry and, when a later boot follows, a "Shutdown"
///   line at its last entry, so that the stretch a restart cut off ends there;
/// - each sleep start: "Entering Sleep state due to '<reason>':SLEEP=<kind>", the reason from a
///   lid-close or power-key message just before it, else from the sleep kind;
/// - each sleep stop: "Wake from <kind> due to <reason>", the reason from a lid-open or power-key
///   message close to it, or "Wake from <kind>" without one.
/// Lines before the history's cutoff are left out, except from the last Start, Sleep or Wake line
/// at or before it on.
std::vector<PowerLogLine> powerLogLines(const JournalHistory& history);

}  // namespace DormiscopePowerLog
