#include "DormiscopeCore/report/PowerLogReader.h"

#include "DormiscopeCore/log/Utf8.h"
#include "DormiscopeCore/report/ChildProcess.h"

namespace DormiscopeCore::PowerLogReader {

CommandFailed::CommandFailed(std::int32_t status)
    : std::runtime_error("CommandFailed(status: " + std::to_string(status) + ")"), status(status) {}

const std::filesystem::path& command() {
    static const std::filesystem::path path = DORMISCOPE_POWER_LOG_COMMAND;
    return path;
}

Read read() {
    return run(command(), {"-g", "log"});
}

Read run(const std::filesystem::path& executable, const std::vector<std::string>& arguments) {
    auto child = runChild(executable, arguments);
    const Instant readAt = Instant::now();
    if (child.status != 0) throw CommandFailed(child.status);
    return Read{repairUtf8(std::move(child.output)), readAt};
}

}  // namespace DormiscopeCore::PowerLogReader
