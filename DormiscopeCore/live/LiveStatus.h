#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "DormiscopeCore/platform/PropertyList.h"

namespace DormiscopeCore {

/// One holder that keeps the Mac from sleeping right now: a group of processes under one plain
/// name, with how many sleep-preventing assertions they hold between them.
struct LiveHolder {
    /// The identity the holder names table gives the holder's keys.
    std::string name;
    std::int64_t count = 0;
    /// The distinct holder keys (processes, or the activities the scheduler runs) that the
    /// assertions were filed under, in ascending byte order.
    std::vector<std::string> sources;

    friend bool operator==(const LiveHolder&, const LiveHolder&) = default;
};

/// What the live status amounts to.
enum class LiveVerdict {
    /// The assertions could not be read.
    unknown,
    /// Nothing keeps the Mac awake.
    clear,
    /// Only the power daemon's hold while the display is on keeps the Mac awake.
    displayOnly,
    /// At least one holder keeps the Mac awake.
    keptAwake
};

/// What keeps the Mac awake right now, and how two power preferences of the power source now
/// providing power are set.
struct LiveStatus {
    /// The holders, most assertions first and equal counts by name in ascending byte order;
    /// absent when the assertions could not be read, which differs from an empty list.
    std::optional<std::vector<LiveHolder>> holders;
    /// Whether the power daemon holds the Mac awake because the display is on. That hold is not
    /// among the holders.
    bool displayHold = false;
    /// Whether the system never sleeps on its own (a system sleep timer of 0); absent when the
    /// preferences do not tell.
    std::optional<bool> sleepIsNever;
    /// Whether Power Nap lets background tasks run in dark wake; absent when the preferences do
    /// not tell.
    std::optional<bool> powerNap;

    /// The status before anything was read: no holders, no display hold, neither preference.
    LiveStatus() = default;
    static LiveStatus unread() { return {}; }

    /// The status made of the three system reads, each absent when it failed: the assertions of
    /// every process by PID, the power-management preferences (a dictionary of settings for each
    /// power source, by the source's type name) and the type name of the power source now
    /// providing power. Never fails: what cannot be read or has another shape stays absent.
    LiveStatus(const std::optional<AssertionsByProcess>& assertionsByProcess,
               const std::optional<PropertyDictionary>& powerPreferences,
               const std::optional<std::string>& powerSource);

    LiveVerdict verdict() const;

    /// The assertion types that keep the whole system from sleeping; any other type, such as one
    /// that only keeps the display on, holds nothing here.
    static const std::set<std::string, std::less<>>& sleepPreventingTypes();
    /// The file that holds the power-management preferences.
    static const std::filesystem::path& powerPreferencesURL();
    /// The live assertions of every process, by PID; absent when the system cannot tell.
    static std::optional<AssertionsByProcess> copyAssertionsByProcess();

    friend bool operator==(const LiveStatus&, const LiveStatus&) = default;
};

}  // namespace DormiscopeCore
