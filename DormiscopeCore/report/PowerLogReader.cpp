#include "DormiscopeCore/report/PowerLogReader.h"

#include <utility>

#include "DormiscopeCore/log/Utf8.h"
#include "DormiscopeCore/text/MainBundle.h"

namespace DormiscopeCore::PowerLogReader {

CommandFailed::CommandFailed(std::int32_t status)
    : std::runtime_error("CommandFailed(status: " + std::to_string(status) + ")"), status(status) {}

CommandStopped::CommandStopped(std::string limit)
    : std::runtime_error("CommandStopped(limit: " + limit + ")"), limit(std::move(limit)) {}

const std::filesystem::path& command() {
#if defined(DORMISCOPE_POWER_LOG_COMMAND)
    static const std::filesystem::path path = DORMISCOPE_POWER_LOG_COMMAND;
#elif defined(__APPLE__)
    static const std::filesystem::path path = "/usr/bin/pmset";
#else
    // Elsewhere there is no power-log command; our own program prints the log from the systemd
    // journal, and it ships beside the helper, wherever the bundle is installed.
    static const std::filesystem::path path =
        MainBundle::main().bundleURL / "Contents/Helpers/dormiscope-power-log";
#endif
    return path;
}

Read read() {
    return run(command(), {"-g", "log"});
}

Read run(const std::filesystem::path& executable, const std::vector<std::string>& arguments,
         const ChildLimits& limits) {
    ChildOutput child;
    try {
        child = runChild(executable, arguments, limits);
    } catch (const ChildStopped& stopped) {
        // A command ended because this process ends is no failure of the command.
        if (stopped.reason == ChildStopped::Reason::ended) throw;
        throw CommandStopped(stopped.limit);
    }
    const Instant readAt = Instant::now();
    if (child.status != 0) throw CommandFailed(child.status);
    // The bytes stay where they were read: nearly every log is well-formed, and the others are
    // repaired in place.
    const Utf8Repair repair(child.output);
    if (repair.needed()) {
        repair.apply(child.output.extend(repair.repairedSize() - child.output.view().size()));
    }
    return Read{std::move(child.output), readAt};
}

}  // namespace DormiscopeCore::PowerLogReader
