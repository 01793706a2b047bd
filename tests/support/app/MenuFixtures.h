#pragma once

#include <string>
#include <vector>

#include <unicode/locid.h>

#include "DormiscopeCore/lines/MenuLines.h"
#include "DormiscopeCore/live/LiveStatus.h"
#include "DormiscopeCore/report/LogReport.h"
#include "DormiscopeCore/report/ReportRefresh.h"
#include "DormiscopeCore/text/Calendar.h"

namespace DormiscopeTest {

/// 2024-05-02 08:00 in Berlin (06:00 UTC): when the fixture report was read.
inline DormiscopeCore::Instant fixtureReadAt() {
    return DormiscopeCore::Instant::sinceUnixEpoch(1714629600);
}

/// A 24-hour window ending at `end`: awake until 22:30, asleep until 02:00, half an hour of
/// dark wake held by `holderCount` holders, asleep until 07:00, then awake.
inline DormiscopeCore::NightSummary fixtureDay(DormiscopeCore::Instant end, int holderCount) {
    using DormiscopeCore::PowerState;
    constexpr double hour = 3600;
    DormiscopeCore::NightSummary day;
    day.window = {end - 24 * hour, 24 * hour};
    const auto at = [&](double hoursBeforeEnd) { return end - hoursBeforeEnd * hour; };
    day.stretches = {{PowerState::awake, at(24), at(9.5), std::nullopt},
                     {PowerState::asleep, at(9.5), at(6), std::string("Idle Sleep")},
                     {PowerState::darkWake, at(6), at(5.5), std::string("RTC/Maintenance")},
                     {PowerState::asleep, at(5.5), at(1), std::string("Maintenance Sleep")},
                     {PowerState::awake, at(1), at(0), std::string("EC.LidOpen/Lid Open")}};
    day.minutes = {{PowerState::awake, 930}, {PowerState::asleep, 480}, {PowerState::darkWake, 30}};
    day.darkWakeMinutes = 30;
    static const char* const names[] = {"Time Machine", "Spotlight", "coreaudiod", "Photos"};
    for (int i = 0; i < holderCount; ++i) {
        DormiscopeCore::Holder holder;
        holder.name = i < 4 ? names[i] : "helper" + std::to_string(i);
        holder.processes = {holder.name};
        holder.sources = {holder.name};
        holder.minutes = 30.0 / (i + 1);
        holder.share = holder.minutes / 30;
        holder.assertionCount = i + 1;
        holder.intervals = {{at(6), holder.minutes * 60}};
        day.holders.push_back(holder);
    }
    return day;
}

/// A report of `days` windows, newest first, each with `holderCount` dark-wake holders.
inline DormiscopeCore::LogReport fixtureReport(int days, int holderCount) {
    DormiscopeCore::LogReport report;
    report.readAt = fixtureReadAt();
    for (int i = 0; i < days; ++i) {
        report.days.push_back(fixtureDay(fixtureReadAt() - i * 86400.0, holderCount));
    }
    return report;
}

/// Live holders keep the computer awake and the display is on.
inline DormiscopeCore::LiveStatus keptAwakeLive() {
    DormiscopeCore::LiveStatus live;
    live.holders = std::vector<DormiscopeCore::LiveHolder>{{"Safari", 2, {"Safari"}},
                                                           {"Time Machine", 1, {"backupd"}}};
    live.displayHold = true;
    return live;
}

/// The menu's lines for `live` and the fixture report, five minutes after it was read.
inline DormiscopeCore::MenuLines fixtureLines(const DormiscopeCore::LiveStatus& live,
                                              const icu::Locale& locale, int days = 1,
                                              int holderCount = 2) {
    return {live, DormiscopeCore::ReportState::loaded(fixtureReport(days, holderCount)),
            fixtureReadAt() + 300, DormiscopeCore::Calendar::gregorian("Europe/Berlin"), locale};
}

}  // namespace DormiscopeTest
