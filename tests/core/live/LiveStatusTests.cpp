/*
 * Builds LiveStatus values from three optional reads and checks both the whole status and its
 * verdict against expected values. The three reads are the assertion table keyed by process id,
 * the power-management preferences and the name of the active power source. The held, preferences
 * and status helpers keep each table case short. The PrintTo overload lets gtest print a status in
 * readable form when an equality fails. Every case carries its own description, which is streamed
 * into each failing expectation.
 */
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DormiscopeCore/live/LiveStatus.h"

using namespace DormiscopeCore;

namespace DormiscopeCore {

// Shows a status in a failure message.
void PrintTo(const LiveStatus& status, std::ostream* out) {
    // Maps an optional flag to one of three words, so an absent flag prints differently from
    // false.
    const auto flag = [](std::optional<bool> value) {
        return value ? (*value ? "true" : "false") : "absent";
    };
    *out << "holders: ";
    // Only an unread table prints "absent". A read but empty table prints nothing after "holders:
    // ", so the two can still be told apart.
    if (!status.holders) *out << "absent ";
    // value_or returns a vector by value, and the range-for keeps it alive for the whole loop.
    // Absent and empty holders both iterate zero times here.
    for (const auto& holder : status.holders.value_or(std::vector<LiveHolder>{})) {
        *out << "[\"" << holder.name << "\" " << holder.count << " "
             << testing::PrintToString(holder.sources) << "] ";
    }
    *out << "displayHold: " << status.displayHold << ", sleepIsNever: " << flag(status.sleepIsNever)
         << ", powerNap: " << flag(status.powerNap);
}

}  // namespace DormiscopeCore

namespace {

// The exact assertion name that the cases treat as the power daemon's display hold. A copy with
// one trailing space is used elsewhere to show that the match is exact.
constexpr const char* displayHoldName = "Powerd - Prevent sleep while display is on";
// Means "read, and nothing holds". status(noHolders) differs from status(std::nullopt), which
// means the table was never read.
const std::vector<LiveHolder> noHolders;

/// One assertion dictionary as the system reports it.
PropertyDictionary held(const char* process, const char* name, PropertyList level = 1,
                        PropertyList type = "PreventUserIdleSystemSleep") {
    // PropertyList parameters let cases pass a level or type of the wrong kind, such as real,
    // boolean, text or array. The defaults of level 1 and PreventUserIdleSystemSleep give an
    // assertion that the cases count as holding.
    return {{"AssertType", std::move(type)},
            {"AssertLevel", std::move(level)},
            {"Process Name", process},
            {"AssertName", name}};
}

/// Power-management preferences with `settings` under the power source `source`.
PropertyDictionary preferences(const char* source, PropertyDictionary settings) {
    // Wraps the settings under one power-source key, the only key the preferences read looks
    // under.
    return {{source, std::move(settings)}};
}

// Builds an expected status field by field. Its defaults are no display hold and both flags
// absent, so status(std::nullopt) equals LiveStatus::unread(), as UnreadIsWhatNoReadGives checks.
LiveStatus status(std::optional<std::vector<LiveHolder>> holders, bool displayHold = false,
                  std::optional<bool> sleepIsNever = std::nullopt,
                  std::optional<bool> powerNap = std::nullopt) {
    LiveStatus result;
    result.holders = std::move(holders);
    result.displayHold = displayHold;
    result.sleepIsNever = sleepIsNever;
    result.powerNap = powerNap;
    return result;
}

}  // namespace

// Each case feeds the three optional reads into the LiveStatus constructor and expects one status
// and one verdict.
TEST(LiveStatus, BuiltFromTheThreeReads) {
    struct Case {
        const char* what;
        // std::nullopt in any of these three stands for a read that produced nothing.
        std::optional<AssertionsByProcess> assertions;
        std::optional<PropertyDictionary> preferences;
        std::optional<std::string> source;
        LiveStatus expected;
        LiveVerdict verdict;
    };
    // The levels case shows which levels count: an integer or a real with an integral value, such
    // as 1.0, and only when above zero. Booleans, text, 1.5, 0 and -1 do not count. Each counted
    // assertion adds 1 to its holder's count whatever its level, so "big" at level 4096 has count
    // 1. Holders sort by count descending, then by name in byte order. The dasd case gives dasd 2
    // first, then "", " x" and "c.d", each with count 1.
    const std::vector<Case> cases = {
        {"nothing read", std::nullopt, std::nullopt, std::nullopt, LiveStatus::unread(),
         LiveVerdict::unknown},
        {"an empty table", AssertionsByProcess{}, std::nullopt, std::nullopt, status(noHolders),
         LiveVerdict::clear},
        {"assertions that hold nothing",
         AssertionsByProcess{
             {1, {held("backupd", "level 0", 0), held("backupd", "level -1", -1)}},
             {2, {held("powerd", displayHoldName, 1, "PreventUserIdleDisplaySleep")}},
             {3,
              {held("coreaudiod", "display", 1, "PreventUserIdleDisplaySleep"),
               held("coreaudiod", "unknown type", 1, "PreventDiskIdle"),
               held("coreaudiod", "type not text", 1, PropertyList(std::int64_t{7})),
               {{"AssertLevel", 1}, {"Process Name", "coreaudiod"}},
               held("coreaudiod", "lowercase", 1, "preventsystemsleep")}},
             {4, {PropertyDictionary{}, held("sharingd", "no level", PropertyList::Array{})}},
             {5, {}},
         },
         std::nullopt, std::nullopt, status(noHolders), LiveVerdict::clear},
        {"levels that are exactly a positive integer",
         AssertionsByProcess{
             {1,
              {held("real", "", 1.0), held("half", "", 1.5), held("boolean", "", true),
               held("text", "", "1"), held("big", "", 4096)}}},
         std::nullopt, std::nullopt, status({{{"big", 1, {"big"}}, {"real", 1, {"real"}}}}),
         LiveVerdict::keptAwake},
        {"the power daemon's hold while the display is on",
         AssertionsByProcess{{90, {held("powerd", displayHoldName)}}}, std::nullopt, std::nullopt,
         status(noHolders, true), LiveVerdict::displayOnly},
        {"the power daemon holding for another reason",
         AssertionsByProcess{{90,
                              {held("powerd", displayHoldName),
                               held("powerd", "Powerd - Prevent sleep while display is on ", 1,
                                    "PreventSystemSleep")}}},
         std::nullopt, std::nullopt, status({{{"Power management", 1, {"powerd"}}}}, true),
         LiveVerdict::keptAwake},
        {"the display hold by another process",
         AssertionsByProcess{{7, {held("loginwindow", displayHoldName)}}}, std::nullopt,
         std::nullopt, status({{{"loginwindow", 1, {"loginwindow"}}}}), LiveVerdict::keptAwake},
        {"processes without a name",
         AssertionsByProcess{{321, {{{"AssertType", "PreventSystemSleep"}, {"AssertLevel", 1}}}},
                             {322,
                              {{{"AssertType", "NoIdleSleepAssertion"},
                                {"AssertLevel", 1},
                                {"Process Name", PropertyList(std::int64_t{5})}}}}},
         std::nullopt, std::nullopt,
         status({{{"pid 321", 1, {"pid 321"}}, {"pid 322", 1, {"pid 322"}}}}),
         LiveVerdict::keptAwake},
        {"activities the scheduler runs",
         AssertionsByProcess{{55,
                              {held("dasd", "DASActivity:a.b:c.d"),
                               held("dasd", "DASActivity"),
                               held("dasd", "DASActivity: x"),
                               held("dasd", "DASActivity:a:"),
                               {{"AssertType", "PreventUserIdleSystemSleep"},
                                {"AssertLevel", 1},
                                {"Process Name", "dasd"}}}}},
         std::nullopt, std::nullopt,
         status({{{"dasd", 2, {"dasd"}}, {"", 1, {""}}, {" x", 1, {" x"}}, {"c.d", 1, {"c.d"}}}}),
         LiveVerdict::keptAwake},
        {"one process holding twice",
         AssertionsByProcess{{12, {held("backupd", "first"), held("backupd", "second")}}},
         std::nullopt, std::nullopt, status({{{"backupd", 2, {"backupd"}}}}),
         LiveVerdict::keptAwake},
        {"two processes with one identity",
         AssertionsByProcess{{30, {held("photoanalysisd", "scan")}},
                             {31, {held("mediaanalysisd", "scan")}}},
         std::nullopt, std::nullopt,
         status({{{"Photos analysis", 2, {"mediaanalysisd", "photoanalysisd"}}}}),
         LiveVerdict::keptAwake},
        {"most assertions first, ties by name in byte order",
         AssertionsByProcess{
             {1, {held("apsd", "")}},
             {2, {held("backupd", "a"), held("backupd", "b"), held("backupd", "c")}},
             {3, {held("mds", "a"), held("mds_stores", "b")}},
             {4, {held("mds", "c")}}},
         std::nullopt, std::nullopt,
         status({{{"Spotlight indexing", 3, {"mds", "mds_stores"}},
                  {"backupd", 3, {"backupd"}},
                  {"Push notifications", 1, {"apsd"}}}}),
         LiveVerdict::keptAwake},
        {"sleep never, Power Nap on", std::nullopt,
         preferences("AC Power", {{"System Sleep Timer", 0}, {"DarkWakeBackgroundTasks", 1}}),
         "AC Power", status(std::nullopt, false, true, true), LiveVerdict::unknown},
        {"sleep after ten minutes, Power Nap off", AssertionsByProcess{},
         preferences("Battery Power",
                     {{"System Sleep Timer", 10}, {"DarkWakeBackgroundTasks", 0.0}}),
         "Battery Power", status(noHolders, false, false, false), LiveVerdict::clear},
        {"settings that are not exactly integers", std::nullopt,
         preferences("AC Power", {{"System Sleep Timer", "0"}, {"DarkWakeBackgroundTasks", true}}),
         "AC Power", status(std::nullopt), LiveVerdict::unknown},
        {"settings missing", std::nullopt,
         preferences("AC Power", {{"Display Sleep Timer", 0}, {"DarkWakeBackgroundTasks", 2}}),
         "AC Power", status(std::nullopt, false, std::nullopt, true), LiveVerdict::unknown},
        // Not even settings under an empty source name belong to an absent source.
        {"no power source", std::nullopt,
         PropertyDictionary{
             {"AC Power", PropertyDictionary{{"System Sleep Timer", 0}}},
             {"", PropertyDictionary{{"System Sleep Timer", 0}, {"DarkWakeBackgroundTasks", 1}}}},
         std::nullopt, status(std::nullopt), LiveVerdict::unknown},
        {"settings only for another source", std::nullopt,
         preferences("AC Power", {{"System Sleep Timer", 0}, {"DarkWakeBackgroundTasks", 1}}),
         "Battery Power", status(std::nullopt), LiveVerdict::unknown},
        {"settings that are no dictionary", std::nullopt,
         PropertyDictionary{{"AC Power", PropertyList::Array{0, 1}}}, "AC Power",
         status(std::nullopt), LiveVerdict::unknown},
    };
    // Every case goes through the same three-argument constructor, so the table checks assertions,
    // preferences and source together.
    for (const auto& c : cases) {
        // Preferences are used only when source names a key whose value is a dictionary. An absent
        // source ignores even the settings stored under the key "".
        const LiveStatus built(c.assertions, c.preferences, c.source);
        // c.what identifies the failing row, and PrintTo shows both statuses.
        EXPECT_EQ(built, c.expected) << c.what;
        // The verdict depends only on the built status. Absent holders give unknown even when
        // preferences were read. An empty list gives clear, and the power daemon's display hold
        // alone gives displayOnly. Any holder gives keptAwake.
        EXPECT_EQ(built.verdict(), c.verdict) << c.what;
    }
}

// Pins unread() to the all-absent construction, so callers can use either form.
TEST(LiveStatus, UnreadIsWhatNoReadGives) {
    // Three absent reads build exactly the unread status.
    EXPECT_EQ(LiveStatus(std::nullopt, std::nullopt, std::nullopt), LiveStatus::unread());
    // unread has absent holders, no display hold and both flags absent.
    EXPECT_EQ(LiveStatus::unread(), status(std::nullopt));
    // With nothing read, the verdict can only be unknown.
    EXPECT_EQ(LiveStatus::unread().verdict(), LiveVerdict::unknown);
}
