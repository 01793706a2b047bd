/*
 * Reads process state, parent and group from /proc/<pid>/stat and polls it against deadlines, so
 * tests can check that processes they started, and their process groups, have ended.
 */
#include "Processes.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds pollInterval{10};

struct Status {
    char state;
    pid_t parent;
    pid_t group;
};

/// The state, parent and process group of `pid`, from /proc/<pid>/stat: "pid (name) state parent
/// group …", where the name may hold spaces and parentheses of its own.
std::optional<Status> statusOf(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(file, line)) return std::nullopt;
    // The last ')' ends the name even when the name holds one, so the fields after it are state,
    // parent and group.
    const auto nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos) return std::nullopt;
    std::istringstream fields(line.substr(nameEnd + 1));
    Status status{};
    if (!(fields >> status.state >> status.parent >> status.group)) return std::nullopt;
    return status;
}

bool exited(const Status& status) {
    // Zombie (Z) and dead (X) processes still have a stat file but count as ended.
    return status.state == 'Z' || status.state == 'X';
}

}  // namespace

bool isAlive(pid_t pid) {
    const auto status = statusOf(pid);
    return status && !exited(*status);
}

pid_t parentOf(pid_t pid) {
    const auto status = statusOf(pid);
    return status ? status->parent : 0;
}

std::vector<pid_t> aliveInGroup(pid_t group) {
    std::vector<pid_t> found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const auto name = entry.path().filename().string();
        const bool number = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
            return c >= '0' && c <= '9';
        });
        // Only numeric entries of /proc are processes; one that exits while being scanned gives no
        // status and is skipped.
        if (!number) continue;
        const auto pid = static_cast<pid_t>(std::stol(name));
        const auto status = statusOf(pid);
        if (status && status->group == group && !exited(*status)) found.push_back(pid);
    }
    return found;
}

std::vector<pid_t> waitUntilEnded(const std::vector<pid_t>& pids,
                                  std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (true) {
        std::vector<pid_t> alive;
        for (const pid_t pid : pids) {
            if (isAlive(pid)) alive.push_back(pid);
            // Each pid is also taken as a process group, which catches children left in its group;
            // a group leader then appears twice, hence the sort and unique.
            for (const pid_t member : aliveInGroup(pid)) alive.push_back(member);
        }
        std::sort(alive.begin(), alive.end());
        alive.erase(std::unique(alive.begin(), alive.end()), alive.end());
        // Checked before the deadline, so the last poll still returns an empty list when
        // everything ended just in time.
        if (alive.empty() || Clock::now() > deadline) return alive;
        std::this_thread::sleep_for(pollInterval);
    }
}

std::vector<pid_t> waitForPids(const std::filesystem::path& file,
                               std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (!std::filesystem::exists(file)) {
        if (Clock::now() > deadline) return {};
        std::this_thread::sleep_for(pollInterval);
    }
    std::ifstream in(file);
    std::vector<pid_t> pids;
    // Reads whitespace-separated numbers and stops at the first that does not parse.
    for (pid_t pid = 0; in >> pid;) pids.push_back(pid);
    return pids;
}
