#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "DormiscopeCore/system/ByteBuffer.h"

namespace DormiscopeCore {

/// What a child process wrote to its standard output, and how it ended.
struct ChildOutput {
    ByteBuffer output;
    /// The exit status, or the number of the signal that ended the child.
    std::int32_t status = 0;
};

/// Runs `executable` with `arguments`, its standard output on a pipe and its standard error on
/// the null device; it inherits the environment, the working directory and standard input.
/// Reads the pipe to its end before waiting for the exit, so a child whose output exceeds the
/// pipe's buffer never blocks. There is no time limit, and the child is never killed.
///
/// Blocks the calling thread. Throws std::system_error when the child cannot be started, or when
/// reading its output fails (the child is then not waited for).
ChildOutput runChild(const std::filesystem::path& executable,
                     const std::vector<std::string>& arguments);

}  // namespace DormiscopeCore
