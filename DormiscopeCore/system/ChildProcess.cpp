#include "DormiscopeCore/system/ChildProcess.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <csignal>
#include <exception>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>

extern char** environ;

namespace DormiscopeCore {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

/// How much of the output one read takes at the most.
constexpr std::size_t readRoom = 1 << 20;

/// The longest nap while waiting for a child that has closed its output to exit.
constexpr milliseconds longestPause{50};

[[noreturn]] void fail(int error, const std::string& what) {
    throw std::system_error(error, std::generic_category(), what);
}

/// Closes a file descriptor when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { reset(); }

    int get() const { return fd_; }
    void reset() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

/// The number a child finds its note descriptor at: the first after the standard three.
constexpr int noteDescriptor = 3;

/// A memory file for a child's note. Close-on-exec and numbered above `noteDescriptor`, so that
/// setting up a child's descriptors moves nothing it still needs.
int makeNoteFile() {
    const int made = ::memfd_create("dormiscope-child-note", MFD_CLOEXEC);
    if (made < 0) fail(errno, "memfd_create");
    const int file = ::fcntl(made, F_DUPFD_CLOEXEC, noteDescriptor + 1);
    const int error = errno;
    ::close(made);
    if (file < 0) fail(error, "fcntl");
    return file;
}

/// The first `size` bytes of what a child wrote to its note file.
std::string readNote(int file, std::size_t size) {
    std::string note(size, '\0');
    std::size_t read = 0;
    while (read < size) {
        const ssize_t count =
            ::pread(file, note.data() + read, size - read, static_cast<off_t>(read));
        if (count > 0) {
            read += static_cast<std::size_t>(count);
        } else if (count == 0 || errno != EINTR) {
            break;
        }
    }
    note.resize(read);
    return note;
}

/// Releases the spawn file actions and attributes when they go out of scope.
struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;

    SpawnSetup() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
    ~SpawnSetup() {
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
    }
};

// What every run of this process shares. Lock-free atomics, so that `endChildren` may use them in
// a signal handler, and never destroyed, since a detached thread may still run a child while the
// program exits.
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

/// Set, for good, once this process ends its children.
std::atomic<bool> ending{false};
/// The runs that have a child, or are about to start one.
std::atomic<int> running{0};
/// The write end of the wake pipe, once it exists.
std::atomic<int> wakeWriteEnd{-1};

/// The read end of a pipe that turns readable for good once the children are to end, so that a
/// run waiting for its child's output or exit wakes up. Made by the first run, never closed.
int wakeReadEnd() {
    static const int readEnd = [] {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) fail(errno, "pipe");
        wakeWriteEnd.store(ends[1]);
        return ends[0];
    }();
    return readEnd;
}

/// Where `waitForChildren` waits for the last run to end.
struct Waiting {
    std::mutex mutex;
    std::condition_variable noneRunning;
};

Waiting& waiting() {
    static auto* const shared = new Waiting;
    return *shared;
}

/// Counts one run, from before its child starts until the child has been collected.
class CountedRun {
public:
    CountedRun() { running.fetch_add(1); }
    CountedRun(const CountedRun&) = delete;
    CountedRun& operator=(const CountedRun&) = delete;
    ~CountedRun() {
        Waiting& shared = waiting();
        {
            // Under the lock, so that a waiter that has just found runs left does not miss this.
            const std::lock_guard lock(shared.mutex);
            running.fetch_sub(1);
        }
        shared.noneRunning.notify_all();
    }
};

std::string describe(milliseconds time) {
    if (time.count() % 1000 == 0) return std::to_string(time.count() / 1000) + " s";
    return std::to_string(time.count()) + " ms";
}

/// Whether the child has exited. It is left uncollected, so that its pid, and with it the number
/// of its process group, cannot pass to another process meanwhile.
bool hasExited(pid_t pid) {
    siginfo_t info{};
    while (::waitid(P_PID, pid, &info, WEXITED | WNOHANG | WNOWAIT) != 0) {
        // Nothing left to wait for.
        if (errno != EINTR) return true;
    }
    return info.si_pid == pid;
}

/// Collects the exited child: its exit status, or the number of the signal that ended it.
std::int32_t collect(pid_t pid, const std::string& path) {
    int waitStatus = 0;
    while (::waitpid(pid, &waitStatus, 0) < 0) {
        if (errno != EINTR) fail(errno, "Could not wait for " + path);
    }
    return WIFSIGNALED(waitStatus) ? WTERMSIG(waitStatus) : WEXITSTATUS(waitStatus);
}

/// Sleeps at most `pause`, and no longer once the children are to end.
void nap(milliseconds pause) {
    pollfd wake{wakeReadEnd(), POLLIN, 0};
    ::poll(&wake, 1, static_cast<int>(pause.count()));
}

/// One child of `runChild`: its pid, which also numbers its process group, and its limits, the
/// time counted from its start.
class Run {
public:
    Run(pid_t pid, std::string path, const ChildLimits& limits)
        : pid_(pid), path_(std::move(path)), limits_(limits) {
        if (limits.time) deadline_ = Clock::now() + *limits.time;
    }

    /// How long a wait for the child's output may last, in milliseconds: until the deadline, or
    /// -1 without one.
    int timeout() const {
        if (!deadline_) return -1;
        const auto left = std::chrono::ceil<milliseconds>(*deadline_ - Clock::now()).count();
        return static_cast<int>(std::clamp<decltype(left)>(left, 0, INT_MAX));
    }

    bool pastDeadline() const { return deadline_ && Clock::now() >= *deadline_; }

    /// Ends the child's group and throws ChildStopped with `reason`.
    [[noreturn]] void stop(ChildStopped::Reason reason) const {
        endGroup();
        std::string limit;
        if (reason == ChildStopped::Reason::timeLimit) limit = describe(*limits_.time);
        if (reason == ChildStopped::Reason::outputLimit) {
            limit = std::to_string(*limits_.outputBytes) + " bytes";
        }
        throw ChildStopped(reason, limit,
                           limit.empty() ? path_ + " was ended with the program that ran it"
                                         : path_ + " passed its limit of " + limit);
    }

    /// Ends the child's group and throws the system's error `error`.
    [[noreturn]] void fail(int error, const std::string& what) const {
        endGroup();
        DormiscopeCore::fail(error, what);
    }

    /// Waits for the child that has closed its output to exit, as long as its time limit lets it,
    /// and collects it.
    std::int32_t waitForExit() const {
        // It nearly always exits at once: the naps start short.
        for (milliseconds pause{1}; !hasExited(pid_); pause = std::min(2 * pause, longestPause)) {
            if (ending.load()) stop(ChildStopped::Reason::ended);
            if (pastDeadline()) stop(ChildStopped::Reason::timeLimit);
            nap(deadline_ ? std::min(pause, milliseconds(timeout())) : pause);
        }
        return collect(pid_, path_);
    }

private:
    /// SIGTERM to the whole group; SIGKILL once the child has exited or its grace has passed,
    /// for what it started in its group, which may outlive it; then the child is collected.
    void endGroup() const {
        ::killpg(pid_, SIGTERM);
        const auto graceEnd = Clock::now() + limits_.grace;
        for (milliseconds pause{1}; !hasExited(pid_) && Clock::now() < graceEnd;
             pause = std::min(2 * pause, longestPause)) {
            std::this_thread::sleep_for(std::min<Clock::duration>(pause, graceEnd - Clock::now()));
        }
        ::killpg(pid_, SIGKILL);
        try {
            collect(pid_, path_);
        } catch (const std::system_error&) {
            // Collected elsewhere already: nothing is left to end.
        }
    }

    pid_t pid_;
    std::string path_;
    ChildLimits limits_;
    std::optional<Clock::time_point> deadline_;
};

}  // namespace

ChildStopped::ChildStopped(Reason reason, std::string limit, const std::string& what)
    : std::runtime_error(what), reason(reason), limit(std::move(limit)) {}

ChildOutput runChild(const std::filesystem::path& executable,
                     const std::vector<std::string>& arguments, const ChildLimits& limits,
                     const std::function<void(std::string_view output)>& onOutput,
                     const std::optional<ChildNote>& note) {
    const int wake = wakeReadEnd();
    const CountedRun counted;
    const std::string path = executable.string();
    if (ending.load()) {
        throw ChildStopped(ChildStopped::Reason::ended, "",
                           path + " was not started: the program that would run it is ending");
    }

    int pipeEnds[2];
    // Close-on-exec, so that no other child started meanwhile inherits the pipe and keeps it open.
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) fail(errno, "pipe");
    Descriptor readEnd(pipeEnds[0]);
    Descriptor writeEnd(pipeEnds[1]);
    // A larger pipe lets a child with a long output write it in fewer, larger pieces. Only a
    // wish: the system may cap it, and the default pipe works as well.
    ::fcntl(readEnd.get(), F_SETPIPE_SZ, 1 << 20);

    SpawnSetup setup;
    int error = posix_spawn_file_actions_adddup2(&setup.actions, writeEnd.get(), STDOUT_FILENO);
    if (error == 0) {
        error = posix_spawn_file_actions_addopen(&setup.actions, STDERR_FILENO, "/dev/null",
                                                 O_WRONLY, 0);
    }
    const Descriptor noteFile(note ? makeNoteFile() : -1);
    if (error == 0 && note) {
        error = posix_spawn_file_actions_adddup2(&setup.actions, noteFile.get(), noteDescriptor);
    }
    if (error != 0) fail(error, "posix_spawn_file_actions");
    // A process group of its own, so that ending the child reaches what it starts too; and
    // SIGTERM at its default action and unblocked, whatever this thread inherited, so that the
    // child can be asked to end.
    sigset_t noSignals;
    sigemptyset(&noSignals);
    sigset_t terminate;
    sigemptyset(&terminate);
    sigaddset(&terminate, SIGTERM);
    error = posix_spawnattr_setflags(
        &setup.attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    if (error == 0) error = posix_spawnattr_setpgroup(&setup.attributes, 0);
    if (error == 0) error = posix_spawnattr_setsigmask(&setup.attributes, &noSignals);
    if (error == 0) error = posix_spawnattr_setsigdefault(&setup.attributes, &terminate);
    if (error != 0) fail(error, "posix_spawnattr");

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    // The environment, with the note's variable naming its descriptor in place of any it had.
    std::string noteVariable;
    std::vector<char*> environment;
    if (note) {
        noteVariable = note->variable + "=";
        for (char** entry = environ; *entry != nullptr; ++entry) {
            if (!std::string_view(*entry).starts_with(noteVariable)) environment.push_back(*entry);
        }
        noteVariable += std::to_string(noteDescriptor);
        environment.push_back(noteVariable.data());
        environment.push_back(nullptr);
    }

    pid_t pid = 0;
    error = posix_spawn(&pid, path.c_str(), &setup.actions, &setup.attributes, argv.data(),
                        note ? environment.data() : environ);
    if (error != 0) fail(error, "Could not launch " + path);
    writeEnd.reset();
    const Run run(pid, path, limits);

    ByteBuffer buffer;
    // The last read may take a whole room beyond the limit before the limit is seen.
    if (limits.outputBytes) buffer.reserve(*limits.outputBytes + readRoom);
    // A run that fails hands over an empty output before its bytes go.
    struct LetGo {
        const std::function<void(std::string_view output)>& onOutput;
        const int failures = std::uncaught_exceptions();
        ~LetGo() {
            if (onOutput && std::uncaught_exceptions() > failures) onOutput({});
        }
    };
    const LetGo letGo{onOutput};
    pollfd waits[] = {{readEnd.get(), POLLIN, 0}, {wake, POLLIN, 0}};
    while (true) {
        if (ending.load()) run.stop(ChildStopped::Reason::ended);
        const int ready = ::poll(waits, 2, run.timeout());
        if (ready < 0) {
            if (errno != EINTR) run.fail(errno, "Could not wait for the output of " + path);
            continue;
        }
        if (ready == 0 && run.pastDeadline()) run.stop(ChildStopped::Reason::timeLimit);
        if (waits[0].revents == 0) continue;
        const auto room = buffer.spare(readRoom);
        const ssize_t count = ::read(readEnd.get(), room.data(), room.size());
        if (count > 0) {
            buffer.commit(static_cast<std::size_t>(count));
            if (limits.outputBytes && buffer.view().size() > *limits.outputBytes) {
                run.stop(ChildStopped::Reason::outputLimit);
            }
            if (onOutput) onOutput(buffer.view());
        } else if (count == 0) {
            break;
        } else if (errno != EINTR) {
            run.fail(errno, "Could not read the output of " + path);
        }
    }
    readEnd.reset();
    // The room made ready for a read that never came would stay resident while the output is used.
    buffer.releaseSpare();
    ChildOutput result{std::move(buffer)};
    result.status = run.waitForExit();
    if (note) result.note = readNote(noteFile.get(), note->maxBytes);
    return result;
}

bool endChildren() noexcept {
    // A signal handler must leave errno as it found it.
    const int savedErrno = errno;
    ending.store(true);
    if (const int wake = wakeWriteEnd.load(); wake >= 0) {
        const char byte = 0;
        // The pipe only has to be readable: a byte that does not fit finds one there already.
        [[maybe_unused]] const ssize_t written = ::write(wake, &byte, 1);
    }
    errno = savedErrno;
    return running.load() > 0;
}

bool waitForChildren(std::chrono::milliseconds timeout) {
    Waiting& shared = waiting();
    std::unique_lock lock(shared.mutex);
    return shared.noneRunning.wait_for(lock, timeout, [] { return running.load() == 0; });
}

}  // namespace DormiscopeCore
