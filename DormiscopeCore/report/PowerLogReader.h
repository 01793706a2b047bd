#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "DormiscopeCore/log/Instant.h"
#include "DormiscopeCore/log/PowerLog.h"
#include "DormiscopeCore/system/ByteBuffer.h"
#include "DormiscopeCore/system/ChildProcess.h"

/// Runs the power-log command and hands back its output, with the log parsed from it while it came.
namespace DormiscopeCore::PowerLogReader {

/// The environment variable that names the descriptor the power-log command may write why it
/// failed to (`CommandFailed::reason`). pmset knows nothing of it; the journal program writes
/// there why it cannot read the journal.
inline constexpr const char* reasonVariable = "DORMISCOPE_REASON_FD";

/// The power-log command ran but ended with a status other than 0.
struct CommandFailed : std::runtime_error {
    explicit CommandFailed(std::int32_t status);
    CommandFailed(std::int32_t status, std::string reason);

    /// The exit status, or the number of the signal that ended the command; never 0.
    std::int32_t status;
    /// Why it failed, in the command's own words, as it wrote them to the descriptor named by
    /// `reasonVariable` (at most `reasonBytes` of them, without the spaces and line ends around
    /// them); empty when it wrote none. Not part of `what()`.
    std::string reason;

    friend bool operator==(const CommandFailed& a, const CommandFailed& b) {
        return a.status == b.status && a.reason == b.reason;
    }
};

/// The most of a command's reason that is read.
inline constexpr std::size_t reasonBytes = 4096;

/// The power-log command passed a limit of its run and was ended, with its process group.
struct CommandStopped : std::runtime_error {
    explicit CommandStopped(std::string limit);

    /// The limit it passed, as "300 s" or "2147483648 bytes".
    std::string limit;

    friend bool operator==(const CommandStopped& a, const CommandStopped& b) {
        return a.limit == b.limit;
    }
};

/// The limits of the power-log command's run. Time: five minutes from its start. pmset prints its
/// log in seconds; the journal program reads a damaged journal entry by entry, which took 6.5 s
/// for three million entries, and a journal may hold several times that on a disk many times
/// slower. Output: 2 GiB, far above any real log. Grace: the commands hold nothing that needs
/// more than a moment to put away. Should the helper die while the command runs, the command is
/// killed (SIGKILL): nobody would be left to hold it to these limits.
inline constexpr ChildLimits commandLimits{
    .time = std::chrono::minutes(5),
    .outputBytes = std::size_t{2} << 30,
    .grace = std::chrono::seconds(2),
};

/// The power-log command's output and the log parsed from it.
struct Read {
    /// Everything the command wrote to its standard output, as it was written; the log's texts
    /// may be views of it.
    ByteBuffer text;
    /// What `PowerLog::parse` makes of the output and `readAt`.
    PowerLog log;
    /// When the command had exited.
    Instant readAt;
};

/// The power-log command, unless the build names another: "/usr/bin/pmset" on macOS; elsewhere
/// "Contents/Helpers/dormiscope-power-log" in the main bundle, the journal program that ships
/// beside the helper.
const std::filesystem::path& command();

/// Runs the power-log command with "-g" and "log", within `commandLimits`.
Read read();

/// Runs `executable` with `arguments`, blocking the calling thread: standard error is discarded,
/// the output is read to its end, then the exit is waited for and stamped. The output is parsed on
/// a second thread while the command writes it, each piece of whole lines as it has come; where
/// the pieces cannot give the log of the whole output (a line stamped later than the moment it
/// was read, or power events out of time order), the whole output is parsed once more after the
/// read. The command is offered a descriptor for why it fails, named by `reasonVariable`.
/// Throws std::system_error when the command cannot be started or its output not read,
/// CommandFailed when it ends with a status other than 0, CommandStopped when it passes one of
/// `limits`, and ChildStopped when this process ends its children (`endChildren`).
Read run(const std::filesystem::path& executable, const std::vector<std::string>& arguments,
         const ChildLimits& limits = commandLimits);

}  // namespace DormiscopeCore::PowerLogReader
