#pragma once

#include <filesystem>

// The few facts about the running program that only the operating system can tell. Each system
// has its own implementation in a folder beside this header.
namespace DormiscopeCore {

/// The absolute path of the running program's file, or an empty path when the system cannot tell.
std::filesystem::path currentExecutablePath();

/// The absolute path of the binary file (program or shared library) that holds `address`: the
/// running program itself for code linked into it statically. When the system cannot tell, the
/// running program's path.
std::filesystem::path imagePathContaining(const void* address);

}  // namespace DormiscopeCore
