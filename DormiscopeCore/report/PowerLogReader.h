#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "DormiscopeCore/log/Instant.h"
#include "DormiscopeCore/system/ByteBuffer.h"

/// Runs the power-log command and hands back its output.
namespace DormiscopeCore::PowerLogReader {

/// The power-log command ran but ended with a status other than 0.
struct CommandFailed : std::runtime_error {
    explicit CommandFailed(std::int32_t status);

    /// The exit status, or the number of the signal that ended the command; never 0.
    std::int32_t status;

    friend bool operator==(const CommandFailed& a, const CommandFailed& b) {
        return a.status == b.status;
    }
};

struct Read {
    /// Everything the command wrote to its standard output, ill-formed UTF-8 replaced by U+FFFD.
    ByteBuffer text;
    /// When the command had exited.
    Instant readAt;
};

/// The power-log command, unless the build names another: "/usr/bin/pmset" on macOS; elsewhere
/// "Contents/Helpers/dormiscope-power-log" in the main bundle, the journal program that ships
/// beside the helper.
const std::filesystem::path& command();

/// Runs the power-log command with "-g" and "log".
Read read();

/// Runs `executable` with `arguments`, blocking the calling thread: standard error is discarded,
/// the output is read to its end, then the exit is waited for and stamped. Throws
/// std::system_error when the command cannot be started or its output not read, and
/// CommandFailed when it ends with a status other than 0.
Read run(const std::filesystem::path& executable, const std::vector<std::string>& arguments);

}  // namespace DormiscopeCore::PowerLogReader
