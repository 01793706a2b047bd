#include "DormiscopeCore/report/PowerLogReader.h"

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <string_view>
#include <thread>
#include <utility>

#include "DormiscopeCore/text/MainBundle.h"

namespace DormiscopeCore::PowerLogReader {

CommandFailed::CommandFailed(std::int32_t status) : CommandFailed(status, {}) {}

CommandFailed::CommandFailed(std::int32_t status, std::string reason)
    : std::runtime_error("CommandFailed(status: " + std::to_string(status) + ")"),
      status(status),
      reason(std::move(reason)) {}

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

namespace {

/// Runs the command as `runChild` does, with its stops as the reader's own failures.
ChildOutput runCommand(const std::filesystem::path& executable,
                       const std::vector<std::string>& arguments, const ChildLimits& limits,
                       const std::function<void(std::string_view output)>& onOutput) {
    try {
        return runChild(executable, arguments, limits, onOutput,
                        ChildNote{reasonVariable, reasonBytes});
    } catch (const ChildStopped& stopped) {
        // A command ended because this process ends is no failure of the command.
        if (stopped.reason == ChildStopped::Reason::ended) throw;
        throw CommandStopped(stopped.limit);
    }
}

/// `text` without the spaces, tabs and line ends around it.
std::string trimmed(std::string_view text) {
    constexpr std::string_view space = " \t\r\n";
    const auto first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(space) - first + 1));
}

/// Parses the pieces of an output that a reading thread hands over, on a thread of its own.
class ParsingThread {
public:
    ParsingThread() : thread_([this] { parse(); }) {}
    ParsingThread(const ParsingThread&) = delete;
    ParsingThread& operator=(const ParsingThread&) = delete;
    ~ParsingThread() { end(false); }

    /// Hands over the whole output read so far, all of it read before `readBy`. An empty output
    /// says that the bytes handed over are going: the parse ends before this returns.
    void handOver(std::string_view output, double readBy) {
        if (output.empty()) return end(false);
        {
            const std::lock_guard lock(mutex_);
            output_ = output;
            readBy_ = readBy;
        }
        arrived_.notify_one();
    }

    /// Waits until the output handed over last is parsed, its last line too.
    void finish() { end(true); }

    /// The parser, once finished; rethrows what the parse threw.
    PowerLog::Parser& parser() {
        if (failure_) std::rethrow_exception(failure_);
        return parser_;
    }

private:
    void end(bool parseTheRest) {
        {
            const std::lock_guard lock(mutex_);
            ended_ = true;
            abandoned_ = !parseTheRest;
        }
        arrived_.notify_one();
        if (thread_.joinable()) thread_.join();
    }

    void parse() {
        std::size_t parsed = 0;
        std::size_t seen = 0;
        try {
            while (true) {
                std::string_view output;
                double readBy = 0;
                bool last = false;
                {
                    std::unique_lock lock(mutex_);
                    arrived_.wait(lock, [&] { return ended_ || output_.size() > seen; });
                    if (abandoned_) return;
                    output = output_;
                    readBy = readBy_;
                    last = ended_;
                }
                seen = output.size();
                // Whole lines only, until the output has ended.
                std::size_t upTo = output.size();
                if (!last) {
                    const std::size_t feed = output.rfind('\n');
                    upTo = feed == std::string_view::npos ? 0 : feed + 1;
                }
                if (upTo > parsed) {
                    parser_.read(output.substr(parsed, upTo - parsed), readBy);
                    parsed = upTo;
                }
                if (last) return;
            }
        } catch (...) {
            failure_ = std::current_exception();
        }
    }

    PowerLog::Parser parser_;
    std::exception_ptr failure_;
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::string_view output_;
    double readBy_ = 0;
    bool ended_ = false;
    bool abandoned_ = false;
    // Last, so that it starts once everything it uses is there.
    std::thread thread_;
};

}  // namespace

Read run(const std::filesystem::path& executable, const std::vector<std::string>& arguments,
         const ChildLimits& limits) {
    ParsingThread parsing;
    ChildOutput child = runCommand(executable, arguments, limits, [&](std::string_view output) {
        parsing.handOver(output, Instant::now().secondsSinceUnixEpoch());
    });
    const Instant readAt = Instant::now();
    // Done with the bytes before they can go.
    parsing.finish();
    if (child.status != 0) throw CommandFailed(child.status, trimmed(child.note));
    if (auto log = parsing.parser().finish(readAt)) {
        return Read{std::move(child.output), std::move(*log), readAt};
    }
    auto log = PowerLog::parse(child.output, readAt);
    return Read{std::move(child.output), std::move(log), readAt};
}

}  // namespace DormiscopeCore::PowerLogReader
