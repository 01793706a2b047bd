// Stands in for a program that ends while its model reads: it starts a model whose live read and
// log read use the core's static objects over and over (the holder-name patterns, the
// sleep-preventing assertion types), as the system's own reads do, and once both run, releases the
// model and ends as the application does (`MenuModel::waitForReadsAtExit`). The reads go on for a
// while after that, then end.
//
// With the argument "outlast" the reads never end, and the wait for them ends after a moment.
//
// Exits 0; 3, saying so on standard error, when a read still ran while the program's static
// objects were destroyed; 2 when the reads did not begin.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unistd.h>

#include "DormiscopeCore/live/LiveStatus.h"
#include "DormiscopeCore/model/MenuModel.h"
#include "DormiscopeCore/system/FileContents.h"

using namespace DormiscopeCore;

namespace {

/// The reads that have begun, and those that run now.
std::atomic<int> begun{0};
std::atomic<int> running{0};
/// Set once the program has begun to end.
std::atomic<bool> ending{false};

/// A static object of the program, destroyed at its end with the others, when no read may run.
struct Witness {
    ~Witness() {
        if (running.load() == 0) return;
        constexpr std::string_view message =
            "a read ran while the program's static objects were destroyed\n";
        [[maybe_unused]] const auto written =
            ::write(STDERR_FILENO, message.data(), message.size());
        ::_exit(3);
    }
} witness;

/// Does `work` again and again, as a read that takes a while: until a while after the program has
/// begun to end, or with `outlast` for good.
template <typename Work>
void readFor(bool outlast, Work work) {
    ++running;
    ++begun;
    for (int afterEnding = 0; outlast || afterEnding < 50;) {
        work();
        if (ending.load()) ++afterEnding;
    }
    --running;
}

const AssertionsByProcess assertions{{42,
                                      {{{"AssertType", "PreventSystemSleep"},
                                        {"AssertLevel", std::int64_t{1}},
                                        {"Process Name", "backupd"}}}}};

}  // namespace

int main(int argc, char** argv) {
    const bool outlast = argc == 2 && std::string_view(argv[1]) == "outlast";
    const std::string log = fileContents(DORMISCOPE_FIXTURES_DIR "/pmset-sample.log").value();

    SystemReads reads;
    reads.assertionsByProcess = [outlast] {
        readFor(outlast, [] { LiveStatus(assertions, std::nullopt, std::nullopt); });
        return std::optional(assertions);
    };
    reads.powerPreferences = [] { return std::optional<PropertyDictionary>(); };
    reads.powerSource = [] { return std::optional<std::string>(); };
    reads.readLog = [outlast, log] {
        LogReport report;
        readFor(outlast, [&] { report = LogReport::build(log, Instant::now()); });
        return report;
    };
    reads.now = Instant::now;
    auto model = MenuModel::create(std::move(reads), Calendar::gregorian("Europe/Berlin"),
                                   icu::Locale("en_US"), [](const std::function<void()>&) {});
    model->start();

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (begun.load() < 2) {
        if (std::chrono::steady_clock::now() > deadline) return 2;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    model.reset();
    ending = true;
    return MenuModel::waitForReadsAtExit(
        0, outlast ? std::chrono::milliseconds(100) : std::chrono::minutes(1));
}
