/*
 * Builds the live status from each process's assertions and the power preferences. Assertions are
 * filtered by type and by positive level. The power daemon's display hold is set aside as a flag.
 * The rest are grouped by `HolderNames` identity, counted, and sorted. The current power source's
 * settings give the Never and Power Nap flags. `verdict` reads the holders and the display flag.
 */
#include "DormiscopeCore/live/LiveStatus.h"

#include <algorithm>
#include <map>
#include <string_view>

#include "DormiscopeCore/platform/SystemPower.h"
#include "DormiscopeCore/report/HolderKey.h"
#include "DormiscopeCore/report/HolderNames.h"

namespace DormiscopeCore {

namespace {

// The power daemon keeps the system awake while the display is on; that is the display's doing,
// not a holder's.
constexpr std::string_view powerDaemon = "powerd";
constexpr std::string_view displayHoldName = "Powerd - Prevent sleep while display is on";

// The pointer points into `dictionary` and is valid only while `dictionary` lives.
const PropertyList* find(const PropertyDictionary& dictionary, std::string_view key) {
    const auto found = dictionary.find(key);
    return found == dictionary.end() ? nullptr : &found->second;
}

// A missing key gives nullopt; otherwise the result is whatever `exactInteger` makes of the value.
std::optional<std::int64_t> exactInteger(const PropertyDictionary& dictionary,
                                         std::string_view key) {
    const auto* value = find(dictionary, key);
    return value ? value->exactInteger() : std::nullopt;
}

// The fallback is used both when the key is missing and when the value is not text.
std::string textOr(const PropertyDictionary& dictionary, std::string_view key,
                   std::string fallback) {
    const auto* value = find(dictionary, key);
    const auto* text = value ? value->text() : nullptr;
    return text ? *text : std::move(fallback);
}

// `count` counts assertions, while `keys` keeps each holder key once. Two assertions with the same
// key add 2 to `count` but list that key once.
struct Tally {
    std::int64_t count = 0;
    std::set<std::string> keys;
};

}  // namespace

LiveStatus::LiveStatus(const std::optional<AssertionsByProcess>& assertionsByProcess,
                       const std::optional<PropertyDictionary>& powerPreferences,
                       const std::optional<std::string>& powerSource) {
    // With no table, `holders` stays absent and the verdict is unknown. A table with nothing
    // qualifying gives an empty list instead.
    if (assertionsByProcess) {
        const auto table = HolderNames::entries();
        // Keyed by identity, so assertions mapped to one holder merge into one tally.
        std::map<std::string, Tally> tallies;
        for (const auto& [pid, assertions] : *assertionsByProcess) {
            for (const auto& assertion : assertions) {
                const auto* type = find(assertion, "AssertType");
                // An assertion is skipped when its type is missing, is not text, or is not one of
                // `sleepPreventingTypes`.
                if (!type || !type->text() || !sleepPreventingTypes().contains(*type->text())) {
                    continue;
                }
                const auto level = exactInteger(assertion, "AssertLevel");
                // A missing level or a level of zero or below means the assertion is not held.
                if (!level || *level <= 0) continue;
                const auto process =
                    textOr(assertion, "Process Name", "pid " + std::to_string(pid));
                const auto name = textOr(assertion, "AssertName", "");
                // Both the process and the name must match. A display hold never becomes a holder,
                // so on its own it cannot make the verdict kept awake.
                if (process == powerDaemon && name == displayHoldName) {
                    displayHold = true;
                    continue;
                }
                auto key = holderKey(process, name);
                auto& tally = tallies[HolderNames::identity(key, table)];
                ++tally.count;
                tally.keys.insert(std::move(key));
            }
        }
        // `emplace` makes `holders` present even when the list is empty, which separates "none"
        // from "unreadable".
        auto& list = holders.emplace();
        list.reserve(tallies.size());
        for (auto& [identity, tally] : tallies) {
            list.push_back({identity, tally.count, {tally.keys.begin(), tally.keys.end()}});
        }
        // Most holds come first, with ties broken by name: A with 2, B with 3 and C with 2 sort as
        // B, A, C.
        std::sort(list.begin(), list.end(), [](const LiveHolder& a, const LiveHolder& b) {
            return a.count != b.count ? a.count > b.count : a.name < b.name;
        });
    }

    // Without the preferences or the power source name, this constructor leaves `sleepIsNever` and
    // `powerNap` unset.
    if (!powerPreferences || !powerSource) return;
    const auto* sourceSettings = find(*powerPreferences, *powerSource);
    const auto* settings = sourceSettings ? sourceSettings->dictionary() : nullptr;
    if (!settings) return;
    if (const auto timer = exactInteger(*settings, "System Sleep Timer")) {
        // A timer of 0 means Never; any other integer sets the flag to false.
        sleepIsNever = *timer == 0;
    }
    if (const auto backgroundTasks = exactInteger(*settings, "DarkWakeBackgroundTasks")) {
        powerNap = *backgroundTasks != 0;
    }
}

LiveVerdict LiveStatus::verdict() const {
    // Absent holders give unknown; any holder gives kept awake. Otherwise the result is
    // display-only or clear, depending on the display hold.
    if (!holders) return LiveVerdict::unknown;
    if (!holders->empty()) return LiveVerdict::keptAwake;
    return displayHold ? LiveVerdict::displayOnly : LiveVerdict::clear;
}

const std::set<std::string, std::less<>>& LiveStatus::sleepPreventingTypes() {
    // Never destroyed: a live read of thousands of locks may still be counting them on its worker
    // thread while the program ends.
    static const auto& types = *new std::set<std::string, std::less<>>{
        "PreventUserIdleSystemSleep", "PreventSystemSleep", "NoIdleSleepAssertion"};
    return types;
}

const std::filesystem::path& LiveStatus::powerPreferencesURL() {
    static const std::filesystem::path url("/Library/Preferences/com.apple.PowerManagement.plist");
    return url;
}

std::optional<AssertionsByProcess> LiveStatus::copyAssertionsByProcess() {
    return platform::copyAssertionsByProcess();
}

}  // namespace DormiscopeCore
