// Builds the whole report from arbitrary bytes read as a power log, as the helper does, and checks
// what every built report must hold: one to seven windows of a day each, newest first and
// touching; minutes that add up to the window; holders largest first with their intervals inside
// the window; and a JSON form that the application's decoder takes back unchanged.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "DormiscopeCore/report/HelperProtocol.h"
#include "ShownText.h"

using namespace DormiscopeCore;

namespace {

/// Equal but for the rounding of sums of seconds turned into minutes.
bool nearly(double a, double b) {
    return std::abs(a - b) <= 1e-6;
}

void requireSummary(const NightSummary& day) {
    const double windowMinutes = day.window.duration / 60;
    require(day.minutes.size() == 3);
    double total = day.unknownMinutes;
    for (const auto& [state, minutes] : day.minutes) {
        require(minutes >= 0);
        total += minutes;
    }
    require(nearly(total, windowMinutes));
    require(day.darkWakeMinutes == day.minutesIn(PowerState::darkWake));
    for (const auto& stretch : day.stretches) {
        require(stretch.start < stretch.end);
        require(stretch.start < day.window.end() && stretch.end > day.window.start);
    }
    for (std::size_t i = 0; i < day.holders.size(); ++i) {
        const auto& holder = day.holders[i];
        if (i > 0) require(day.holders[i - 1].minutes >= holder.minutes);
        require(holder.minutes >= 0 && holder.minutes <= day.darkWakeMinutes + 1e-6);
        require(holder.assertionCount >= 1);
        for (const auto& interval : holder.intervals) {
            require(interval.start >= day.window.start && interval.end() <= day.window.end());
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // 2024-05-02 06:00:00 UTC, inside the seed logs, so that later lines are skipped too.
    const auto readAt = Instant::sinceUnixEpoch(1714629600);
    const auto report = LogReport::build(text, readAt);

    require(!report.days.empty() &&
            report.days.size() <= static_cast<std::size_t>(LogReport::dayCount));
    for (std::size_t i = 0; i < report.days.size(); ++i) {
        const auto& window = report.days[i].window;
        require(window.duration == 86400);
        require(window.end() == readAt - static_cast<double>(i) * 86400);
        requireSummary(report.days[i]);
    }

    const auto json = LogReport::Envelope{report, std::nullopt}.encode();
    const auto decoded = LogReport::Envelope::decode(json);
    require(decoded.report.has_value());
    require(LogReport::Envelope{decoded.report, std::nullopt}.encode() == json);
    return 0;
}
