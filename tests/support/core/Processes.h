#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

// What /proc tells about processes a test started, and waits for them, each with a deadline.

/// Whether `pid` is a process that has not exited; one that has and waits to be collected has.
bool isAlive(pid_t pid);

/// The parent of `pid`, or 0 when there is no such process.
pid_t parentOf(pid_t pid);

/// The processes of the process group `group` that have not exited.
std::vector<pid_t> aliveInGroup(pid_t group);

/// Waits until none of `pids` and no process of their process groups is alive, at most
/// `timeout`, and gives those still alive then.
std::vector<pid_t> waitUntilEnded(const std::vector<pid_t>& pids,
                                  std::chrono::milliseconds timeout);

/// Waits until `file` exists, at most `timeout`, and gives the numbers it holds; none when it
/// did not come. Its writer moves it into place whole.
std::vector<pid_t> waitForPids(const std::filesystem::path& file,
                               std::chrono::milliseconds timeout);
