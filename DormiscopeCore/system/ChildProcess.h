#pragma once

#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "DormiscopeCore/system/ByteBuffer.h"

namespace DormiscopeCore {

/// What a child process wrote to its standard output, and how it ended.
struct ChildOutput {
    ByteBuffer output;
    /// The exit status, or the number of the signal that ended the child.
    std::int32_t status = 0;
    /// The first bytes the child wrote to its note descriptor (`ChildNote`); empty when it was
    /// given none.
    std::string note{};
};

/// A descriptor the child may write a short text to beside its output, such as why it failed.
/// The child finds the descriptor's number in the environment variable `variable`. It is a file
/// in memory, so writing to it never blocks the child; its first `maxBytes` bytes are read once
/// the child has exited.
struct ChildNote {
    std::string variable;
    std::size_t maxBytes = 4096;
};

/// How long a child may run and how much it may write before it is ended with its process group.
/// An absent limit is none: only for a child the caller trusts to end, as tests do.
struct ChildLimits {
    /// Counted from the child's start, over its output and its exit alike.
    std::optional<std::chrono::milliseconds> time{};
    /// The most the child may write to its standard output.
    std::optional<std::size_t> outputBytes{};
    /// How long the child's process group has after SIGTERM before SIGKILL.
    std::chrono::milliseconds grace{2000};
    /// The signal the child gets when this process dies while the child runs, which nobody is
    /// left to end then. SIGKILL by default, so that nothing runs on without the limits above;
    /// SIGTERM for a child that ends what it started itself on SIGTERM.
    int parentDeathSignal = SIGKILL;
};

/// A child was ended before it finished, with its whole process group: it passed one of its
/// limits, or this process ends its children (`endChildren`).
struct ChildStopped : std::runtime_error {
    enum class Reason { timeLimit, outputLimit, ended };

    ChildStopped(Reason reason, std::string limit, const std::string& what);

    Reason reason;
    /// The limit the child passed, as "300 s" or "1024 bytes"; empty when it was ended.
    std::string limit;
};

/// Runs `executable` with `arguments` in a process group of its own, its standard output on a
/// pipe and its standard error on the null device; it inherits the environment, the working
/// directory, standard input and the signals this process ignores, but SIGTERM, which it takes at
/// its default action. Reads the pipe while waiting for the exit, so a child whose output exceeds
/// the pipe's buffer never blocks.
///
/// The child gets `limits.parentDeathSignal` should this process die while it runs. (The system
/// sends it when the thread that started the child ends; that thread is the caller's, which this
/// blocks until the child is collected.)
///
/// The output is read to its end. Once the child has exited, what it wrote is all in the pipe: that
/// is read whatever it takes, then what else comes for a short grace, and no longer. Something the
/// child left behind that holds the output open does not hold up the run: what is left of the
/// child's group is then killed, and what holds the output from a session of its own is no longer
/// read.
///
/// A child that passes a limit, or that is to end (`endChildren`), is ended with its group:
/// SIGTERM, then SIGKILL once the child has exited or the grace has passed, so that nothing it
/// started in its group outlives it either; it is collected, and ChildStopped is thrown.
///
/// With `note`, the child is also given the descriptor that `ChildNote` describes, and what it
/// wrote there comes back in `ChildOutput::note`.
///
/// Blocks the calling thread. Throws std::system_error when the child cannot be started, or when
/// reading its output fails (the child is then ended as above).
///
/// After each read, `onOutput` is handed all of the output so far. Under an output limit the
/// bytes stay where they are until the output is released, so that another thread may go on
/// reading those it was handed while more come; a run that fails hands it an empty output before
/// the bytes are released, and the other thread must have let go of them when it returns.
ChildOutput runChild(const std::filesystem::path& executable,
                     const std::vector<std::string>& arguments, const ChildLimits& limits = {},
                     const std::function<void(std::string_view output)>& onOutput = {},
                     const std::optional<ChildNote>& note = std::nullopt);

/// Ends every child that `runChild` runs in this process, now and from now on: each run ends its
/// child as at a limit and throws ChildStopped, and no new child starts. For a program that is
/// ending. Async-signal-safe; returns at once, before the children have ended. Returns whether a
/// child was running.
bool endChildren() noexcept;

/// Waits until no child of `runChild` runs in this process, at most `timeout`; returns whether
/// none runs.
bool waitForChildren(std::chrono::milliseconds timeout);

}  // namespace DormiscopeCore
