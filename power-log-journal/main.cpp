// dormiscope-power-log: prints the power log of this Linux machine, read from the systemd
// journal, in the line layout of the power-log command the helper runs: run with "-g" and "log",
// it writes the boots and the sleeps of the last eight days on standard output and exits 0. When
// the journal cannot be read it says why on standard error and exits 1; other arguments get a
// usage message and status 64.
//
// For tests, "--directory <folder>" reads the journal files in that folder instead of the
// system journal.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "power-log-journal/JournalReader.h"
#include "power-log-journal/PowerLogLines.h"

using namespace DormiscopePowerLog;

namespace {

constexpr int usageStatus = 64;

struct Arguments {
    std::optional<std::filesystem::path> directory;
};

/// The arguments "-g log", with "--directory <folder>" before or after them; absent otherwise.
std::optional<Arguments> parseArguments(const std::vector<std::string_view>& arguments) {
    Arguments parsed;
    std::vector<std::string_view> words;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--directory" && !parsed.directory && i + 1 < arguments.size() &&
            !arguments[i + 1].empty()) {
            parsed.directory = std::filesystem::path(arguments[++i]);
        } else {
            words.push_back(arguments[i]);
        }
    }
    if (words != std::vector<std::string_view>{"-g", "log"}) return std::nullopt;
    return parsed;
}

bool writeAll(std::FILE* file, const std::string& text) {
    return std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fflush(file) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    const auto arguments = parseArguments(std::vector<std::string_view>(argv + 1, argv + argc));
    if (!arguments) {
        std::fputs("usage: dormiscope-power-log -g log [--directory <journal folder>]\n", stderr);
        return usageStatus;
    }
    std::string log;
    try {
        const auto now = std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::system_clock::now().time_since_epoch());
        for (const auto& line : powerLogLines(readJournal(arguments->directory, now.count()))) {
            log += line.text();
        }
    } catch (const JournalUnreadable& error) {
        std::fprintf(stderr, "dormiscope-power-log: %s\n", error.what());
        return 1;
    }
    if (!writeAll(stdout, log)) {
        std::perror("dormiscope-power-log: could not write the log");
        return 1;
    }
    return 0;
}
