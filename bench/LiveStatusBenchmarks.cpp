#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "BinaryPropertyList.h"
#include "DormiscopeCore/live/LiveStatus.h"
#include "DormiscopeCore/model/MenuModel.h"
#include "DormiscopeCore/platform/SystemPower.h"
#include "DormiscopeCore/platform/linux/BusConnection.h"
#include "DormiscopeCore/platform/linux/LogindInhibitors.h"
#include "DormiscopeCore/platform/linux/PowerPreferences.h"
#include "DormiscopeCore/platform/linux/PowerSupplies.h"
#include "DormiscopeCore/platform/linux/PropertyListBounds.h"
#include "ManyLocks.h"
#include "PrivateBus.h"
#include "ScratchFolder.h"

namespace {

using namespace DormiscopeCore;
namespace fs = std::filesystem;

// The app rebuilds the live status every 15 seconds: from a handful of locks, a preferences file
// of a few dozen settings and a few power supplies.
const char* const preferences = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
	<key>AC Power</key>
	<dict>
		<key>DarkWakeBackgroundTasks</key><integer>1</integer>
		<key>Disk Sleep Timer</key><integer>10</integer>
		<key>Display Sleep Timer</key><integer>10</integer>
		<key>Hibernate Mode</key><integer>3</integer>
		<key>Standby Enabled</key><integer>1</integer>
		<key>System Sleep Timer</key><integer>0</integer>
		<key>TCPKeepAlivePref</key><integer>1</integer>
		<key>Wake On LAN</key><integer>1</integer>
	</dict>
	<key>Battery Power</key>
	<dict>
		<key>DarkWakeBackgroundTasks</key><integer>0</integer>
		<key>Disk Sleep Timer</key><integer>10</integer>
		<key>Display Sleep Timer</key><integer>2</integer>
		<key>Hibernate Mode</key><integer>3</integer>
		<key>ReduceBrightness</key><integer>1</integer>
		<key>Standby Enabled</key><integer>1</integer>
		<key>System Sleep Timer</key><integer>1</integer>
		<key>TCPKeepAlivePref</key><integer>1</integer>
	</dict>
	<key>SystemPowerSettings</key>
	<dict>
		<key>Update DarkWakeBG Setting</key><true/>
	</dict>
</dict>
</plist>
)";

/// A folder with the fixtures of the three reads, removed at exit.
class Fixtures {
public:
    Fixtures() {
        folder_.file("com.apple.PowerManagement.plist", preferences);
        folder_.file("power_supply/AC/type", "Mains\n");
        folder_.file("power_supply/AC/online", "0\n");
        folder_.file("power_supply/BAT0/type", "Battery\n");
        folder_.file("power_supply/BAT0/present", "1\n");
        const char* names[] = {"backupd",        "mds_stores",     "gnome-shell",
                               "photoanalysisd", "mediaanalysisd", "dasd"};
        for (std::uint32_t pid = 100; const char* name : names) {
            folder_.file("proc/" + std::to_string(pid++) + "/comm", std::string(name) + "\n");
        }
        inhibitors = {
            {"sleep", "Backup", "Copying files", "block", 1000, 100},
            {"idle:sleep", "Indexer", "Indexing", "block", 1000, 101},
            {"idle", "Shell", "Presenting", "block", 1000, 102},
            {"sleep", "Photos", "Analysing", "block", 1000, 103},
            {"sleep", "Media", "Analysing", "block", 1000, 104},
            {"sleep", "Scheduler", "DASActivity:com.apple.x", "block", 0, 105},
            {"shutdown", "Updater", "Installing", "block", 0, 106},
            {"sleep", "Network", "Reconnecting", "delay", 0, 107},
        };
    }

    const fs::path& root() const { return folder_.root(); }
    std::vector<platform::Inhibitor> inhibitors;

private:
    ScratchFolder folder_;
};

const Fixtures& fixtures() {
    static const Fixtures made;
    return made;
}

std::optional<AssertionsByProcess> assertionsFrom(
    const Fixtures& fixtures, const std::optional<std::vector<platform::Inhibitor>>& inhibitors) {
    if (!inhibitors) return std::nullopt;
    return platform::assertionsFromInhibitors(*inhibitors, [&](std::uint32_t pid) {
        return platform::processNameInProc(fixtures.root() / "proc", pid);
    });
}

std::optional<AssertionsByProcess> readAssertions(const Fixtures& fixtures) {
    return assertionsFrom(fixtures, fixtures.inhibitors);
}

/// A private bus whose mock of logind holds the fixtures' locks, for as long as the benchmarks
/// run.
class MockLogind {
public:
    MockLogind() {
        bus_.startMock({"--template", "logind"}, "org.freedesktop.login1");
        client_ = bus_.connect();
        for (const auto& lock : fixtures().inhibitors) {
            sd_bus_message* reply = nullptr;
            if (sd_bus_call_method(client_.get(), "org.freedesktop.login1",
                                   "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                                   "Inhibit", nullptr, &reply, "ssss", lock.what.c_str(),
                                   lock.who.c_str(), lock.why.c_str(), lock.mode.c_str()) < 0) {
                throw std::runtime_error("the mock of logind gave no lock");
            }
            locks_.emplace_back(reply);
        }
    }

    const std::string& address() const { return bus_.address(); }

private:
    PrivateBus bus_;
    platform::Bus client_;
    /// Each answer holds its lock's file descriptor.
    std::vector<platform::Message> locks_;
};

const MockLogind& mockLogind() {
    static const MockLogind started;
    return started;
}

/// The live reads of `SystemReads`, on the fixtures and with the assertions asked of logind over
/// `bus`.
SystemReads liveReads(platform::BusConnection& bus) {
    SystemReads reads;
    reads.assertionsByProcess = [bus = &bus] {
        return assertionsFrom(fixtures(), platform::listInhibitors(*bus));
    };
    reads.powerPreferences = [] {
        return platform::readPowerPreferences(fixtures().root() /
                                              "com.apple.PowerManagement.plist");
    };
    reads.powerSource = [] {
        return platform::providingPowerSourceType(fixtures().root() / "power_supply");
    };
    return reads;
}

/// Where the live read's worker hands its outcome to the benchmark's thread, the main thread of
/// the model.
class Handoff {
public:
    void put(std::function<void()> task) {
        const std::lock_guard lock(mutex_);
        task_ = std::move(task);
        handed_.notify_all();
    }
    std::function<void()> take() {
        std::unique_lock lock(mutex_);
        handed_.wait(lock, [&] { return task_ != nullptr; });
        return std::exchange(task_, nullptr);
    }

private:
    std::mutex mutex_;
    std::condition_variable handed_;
    std::function<void()> task_;
};

// One tick: the three reads on the fixtures, then the status with its holder names table.
void liveStatusTick(benchmark::State& state) {
    const auto& made = fixtures();
    for (auto _ : state) {
        const LiveStatus status(
            readAssertions(made),
            platform::readPowerPreferences(made.root() / "com.apple.PowerManagement.plist"),
            platform::providingPowerSourceType(made.root() / "power_supply"));
        benchmark::DoNotOptimize(status);
    }
}

// The status alone from reads already made: mostly matching the names against the holder names
// table.
void liveStatusFromReads(benchmark::State& state) {
    const auto& made = fixtures();
    const auto assertions = readAssertions(made);
    const auto preferences =
        platform::readPowerPreferences(made.root() / "com.apple.PowerManagement.plist");
    const auto source = platform::providingPowerSourceType(made.root() / "power_supply");
    for (auto _ : state) benchmark::DoNotOptimize(LiveStatus(assertions, preferences, source));
}

// One tick's read as the application makes it, with the assertions asked of logind on a private
// bus: over a new connection each time (lasting:0), as every tick did, or over the one that lasts
// (lasting:1).
void liveStatusTickOverTheBus(benchmark::State& state) {
    const auto& logind = mockLogind();
    std::optional<platform::BusConnection> lasting;
    if (state.range(0)) lasting.emplace(logind.address());
    for (auto _ : state) {
        std::optional<platform::BusConnection> fresh;
        auto& bus = lasting ? *lasting : fresh.emplace(logind.address());
        const auto reads = liveReads(bus);
        const LiveStatus status(reads.assertionsByProcess(), reads.powerPreferences(),
                                reads.powerSource());
        benchmark::DoNotOptimize(status);
    }
}

// Times, for each iteration, the main thread's part of a tick of `model`: starting the read, and
// taking in what the read hands back through `handoff`; not the wait for the read between the two.
void timeMainThreadTicks(benchmark::State& state, MenuModel& model, Handoff& handoff) {
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const auto start = Clock::now();
        model.tick();
        const auto ticked = Clock::now();
        const auto finish = handoff.take();
        const auto taking = Clock::now();
        finish();
        const auto taken = Clock::now();
        state.SetIterationTime(
            std::chrono::duration<double>((ticked - start) + (taken - taking)).count());
    }
}

// What a tick of the menu model costs its main thread: starting the read, and taking in the status
// it hands back. The read itself (liveStatusTickOverTheBus) runs on a worker meanwhile; before, it
// ran here.
void menuModelTickOnTheMainThread(benchmark::State& state) {
    platform::BusConnection bus(mockLogind().address());
    Handoff handoff;
    const auto model = MenuModel::create(
        liveReads(bus), Calendar::gregorian("Europe/Berlin"), icu::Locale("en_US"),
        [&](std::function<void()> task) { handoff.put(std::move(task)); });
    timeMainThreadTicks(state, *model, handoff);
}

// A tick at the most locks whose holders all changed, as the menu model's main thread takes it:
// starting the read, taking in the status it hands back, and the menu's and the dashboard's texts
// built once each, as the application takes them on every change. The read runs on a worker
// meanwhile.
void menuModelTickAtMostLocks(benchmark::State& state) {
    const auto tables = std::make_shared<std::vector<AssertionsByProcess>>(
        std::vector{DormiscopeTest::manyAssertions(DormiscopeTest::mostLocks, 0),
                    DormiscopeTest::manyAssertions(DormiscopeTest::mostLocks, 1)});
    auto turn = std::make_shared<std::atomic<int>>(0);
    SystemReads reads;
    reads.assertionsByProcess = [tables, turn] {
        return std::optional((*tables)[static_cast<std::size_t>(turn->fetch_add(1) % 2)]);
    };
    reads.powerPreferences = [] { return std::optional<PropertyDictionary>(); };
    reads.powerSource = [] { return std::optional<std::string>(); };
    reads.now = [] { return Instant::sinceUnixEpoch(1714629600); };
    Handoff handoff;
    const auto model =
        MenuModel::create(reads, Calendar::gregorian("Europe/Berlin"), icu::Locale("en_US"),
                          [&](std::function<void()> task) { handoff.put(std::move(task)); });
    std::size_t rows = 0;
    model->observe(MenuModel::Property::live, [&] {
        rows = model->currentLines().rightNow.rows.size() +
               model->currentDashboard().rightNow.rows.size();
    });
    timeMainThreadTicks(state, *model, handoff);
    if (rows != 2 * DormiscopeTest::mostLocks)
        state.SkipWithError("the texts have not every holder");
}

// The largest preferences file that is read, made of real settings: the depth check before
// libplist, beside finding every tag with memchr, the least any scan of the markup costs.
std::string largestPreferences() {
    std::string settings;
    for (int source = 0; settings.size() < platform::maximumPreferencesSize - 1000; ++source) {
        settings += "\t<key>Source " + std::to_string(source) +
                    "</key>\n\t<dict>\n\t\t<key>System Sleep Timer</key><integer>10</integer>\n"
                    "\t\t<key>DarkWakeBackgroundTasks</key><integer>1</integer>\n\t</dict>\n";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" +
           settings + "</dict>\n</plist>\n";
}

void preferencesDepthCheck(benchmark::State& state) {
    const auto xml = largestPreferences();
    for (auto _ : state) {
        benchmark::DoNotOptimize(platform::xmlWithinBounds(xml, {.depth = 64, .values = 0}));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * xml.size()));
}

void everyTagFound(benchmark::State& state) {
    const auto xml = largestPreferences();
    for (auto _ : state) {
        std::size_t tags = 0;
        for (const char* at = xml.data();
             (at = static_cast<const char*>(std::memchr(at, '<', xml.data() + xml.size() - at)));
             ++at) {
            ++tags;
        }
        benchmark::DoNotOptimize(tags);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * xml.size()));
}

// Files that no real preferences are, refused before libplist reads them: 50 000 arrays inside
// each other, in XML and in binary (libplist took 4 s for the binary one), and forty arrays that
// each name the next twice (2^40 values once unfolded).
void preferencesRefused(benchmark::State& state) {
    std::string bytes;
    BinaryPropertyList plist;
    const auto key = plist.ascii("k");
    const auto top = plist.dictionary({{key, key + 2}});
    const int levels = state.range(0) == 2 ? 40 : 50000;
    for (int level = 1; level < levels; ++level) {
        if (state.range(0) == 2) {
            plist.array({top + level + 1, top + level + 1});
        } else {
            plist.array({top + level + 1});
        }
    }
    plist.array({});
    if (state.range(0) == 0) {
        bytes = "<plist version=\"1.0\"><dict><key>k</key>";
        for (int level = 1; level < levels; ++level) bytes += "<array>";
        state.SetLabel("XML, 50 000 levels");
    } else {
        bytes = plist.bytes(top);
        state.SetLabel(state.range(0) == 1 ? "binary, 50 000 levels" : "binary, 2^40 values");
    }
    for (auto _ : state) {
        if (platform::parsePowerPreferences(bytes)) state.SkipWithError("read");
    }
}

}  // namespace

BENCHMARK(liveStatusTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(liveStatusFromReads)->Unit(benchmark::kMicrosecond);
BENCHMARK(liveStatusTickOverTheBus)
    ->ArgName("lasting")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(menuModelTickOnTheMainThread)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(menuModelTickAtMostLocks)->UseManualTime()->Iterations(16)->Unit(benchmark::kMillisecond);
BENCHMARK(preferencesDepthCheck)->Unit(benchmark::kMicrosecond);
BENCHMARK(everyTagFound)->Unit(benchmark::kMicrosecond);
BENCHMARK(preferencesRefused)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
