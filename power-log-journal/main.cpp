// dormiscope-power-log: prints the power log of this Linux machine, read from the systemd
// journal, in the line layout of the power-log command the helper runs: run with "-g" and "log",
// it writes the boots and the sleeps of the last eight days on standard output and exits 0. When
// the journal cannot be read it says why on standard error and exits 1; other arguments get a
// usage message and status 64.
//
// Nobody sees the standard error of a program that the helper runs, so when DORMISCOPE_REASON_FD
// names a descriptor (other than the standard three) open for writing, the reason why the journal
// cannot be read goes there too, without the program's name before it and without a line end:
// the helper passes it on to the application, which shows it with its status.
//
// For tests, "--directory <folder>" reads the journal files in that folder instead of the
// system journal.

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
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

/// The descriptor that DORMISCOPE_REASON_FD names, when it is one beyond the standard three and
/// open for writing.
std::optional<int> reasonDescriptor() {
    const char* value = std::getenv("DORMISCOPE_REASON_FD");
    if (value == nullptr) return std::nullopt;
    const char* end = value + std::strlen(value);
    int fd = -1;
    const auto [last, error] = std::from_chars(value, end, fd);
    if (error != std::errc() || last != end || fd <= STDERR_FILENO) return std::nullopt;
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY) return std::nullopt;
    return fd;
}

/// Writes `reason` where DORMISCOPE_REASON_FD says, when it names a descriptor to write; a write
/// that fails is given up, as standard error says the same.
void tellReason(const std::string& reason) {
    const auto fd = reasonDescriptor();
    if (!fd) return;
    std::string_view rest = reason;
    while (!rest.empty()) {
        const ssize_t written = ::write(*fd, rest.data(), rest.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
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
        tellReason(error.what());
        return 1;
    }
    if (!writeAll(stdout, log)) {
        std::perror("dormiscope-power-log: could not write the log");
        return 1;
    }
    return 0;
}
