#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "DormiscopeCore/lines/DashboardLines.h"
#include "DormiscopeCore/lines/MenuLines.h"

namespace {

using namespace DormiscopeCore;

// The views rebuild the menu's and the dashboard's texts on every change of the model, so they
// are measured on a full report: seven windows of twenty holders each, every holder with a
// handful of sources and intervals, and a live status with a few holders.

constexpr int holdersPerDay = 20;
constexpr int stretchesPerDay = 24;

const Instant readAt = Instant::sinceUnixEpoch(1714629600);  // 2024-05-02 08:00 in Berlin

/// Known identities, which are shown translated, and plain process names.
const char* const holderNames[] = {"Spotlight indexing", "backupd",
                                   "Photos analysis",    "cloudd",
                                   "Mail refresh",       "softwareupdated"};

NightSummary benchmarkDay(int daysBack) {
    NightSummary day;
    const Instant start = readAt - (daysBack + 1) * 86400.0;
    day.window = {start, 86400};

    // Hour-long stretches cycling through the states; every third dark wake was scheduled by
    // Power Nap, and one sleep a day was forced by a thermal emergency.
    const PowerState cycle[] = {PowerState::asleep, PowerState::darkWake, PowerState::awake};
    for (int i = 0; i < stretchesPerDay; ++i) {
        const PowerState state = cycle[i % 3];
        std::optional<std::string> reason;
        if (state == PowerState::darkWake) {
            reason = i % 9 == 1 ? "DarkWake from Deep Idle [CDNP] : due to RTC/SleepService"
                                : "DarkWake from Deep Idle [CDNP] : due to RTC/Maintenance";
        } else if (state == PowerState::asleep) {
            reason = i == 0 ? "Dark Wake Thermal Emergency" : "Idle Sleep";
        }
        day.stretches.push_back({state, start + i * 3600.0, start + (i + 1) * 3600.0, reason});
        day.minutes[state] += 60;
    }
    day.darkWakeMinutes = day.minutesIn(PowerState::darkWake);

    for (int h = 0; h < holdersPerDay; ++h) {
        Holder holder;
        holder.name = holderNames[h % 6];
        if (h >= 6) holder.name += " " + std::to_string(h);
        for (int s = 0; s < 4; ++s) {
            holder.sources.push_back("com.apple." + std::to_string(h) + "." + std::to_string(s));
        }
        holder.processes = {holder.name};
        // Three intervals in three dark-wake hours.
        for (int k = 0; k < 3; ++k) {
            const Instant from = start + (3 * (h % 8 + k) + 1) * 3600.0 + h * 60.0;
            holder.intervals.push_back({from, 600.0 + h * 30.0});
        }
        holder.minutes = 3 * (10 + h * 0.5);
        holder.share = holder.minutes / day.darkWakeMinutes;
        holder.assertionCount = 2 + h % 5;
        day.holders.push_back(std::move(holder));
    }
    return day;
}

LogReport benchmarkReport() {
    LogReport report{readAt, {}};
    for (int i = 0; i < LogReport::dayCount; ++i) report.days.push_back(benchmarkDay(i));
    return report;
}

LiveStatus benchmarkLive() {
    LiveStatus live;
    live.holders = std::vector<LiveHolder>{
        {"Spotlight indexing", 3, {"mds", "mds_stores"}},
        {"backupd", 2, {"backupd", "com.apple.backupd.auto"}},
        {"caffeinate command", 1, {"caffeinate"}},
    };
    live.displayHold = true;
    live.sleepIsNever = true;
    live.powerNap = true;
    return live;
}

struct Inputs {
    LiveStatus live = benchmarkLive();
    ReportState report = ReportState::loaded(benchmarkReport());
    Calendar calendar = Calendar::gregorian("Europe/Berlin");
};

const Inputs& inputs() {
    static const Inputs made;
    return made;
}

/// The benchmark's argument chooses the language: 0 American English, 1 German.
icu::Locale locale(const benchmark::State& state) {
    return icu::Locale(state.range(0) == 0 ? "en_US" : "de_DE");
}

void menuLines(benchmark::State& state) {
    const auto& in = inputs();
    const auto inLocale = locale(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            MenuLines(in.live, in.report, readAt + 300, in.calendar, inLocale));
    }
}

/// The second argument is the selected window (0 the newest).
void dashboardLines(benchmark::State& state) {
    const auto& in = inputs();
    const auto inLocale = locale(state);
    const std::int64_t dayIndex = state.range(1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            DashboardLines(in.live, in.report, dayIndex, readAt + 300, in.calendar, inLocale));
    }
}

}  // namespace

BENCHMARK(menuLines)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(dashboardLines)->Args({0, 0})->Args({0, 3})->Args({1, 0})->Unit(benchmark::kMicrosecond);
