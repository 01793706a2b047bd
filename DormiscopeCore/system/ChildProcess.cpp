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
#include <pthread.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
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

/// The longest nap while waiting for a child that has closed its output to exit, where the system
/// cannot wake us at its exit.
constexpr milliseconds longestPause{50};

/// How long the output is read after the child has exited, once what the child wrote is read:
/// enough for what it started to write its last lines and close the output, short enough that
/// nothing that keeps the output open holds up the run noticeably.
constexpr milliseconds exitGrace{250};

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

/// `file` moved above `noteDescriptor`, close-on-exec, so that handing a child its note replaces
/// nothing the child still needs; `file` itself is closed.
int aboveNote(int file) {
    if (file > noteDescriptor) return file;
    const int moved = ::fcntl(file, F_DUPFD_CLOEXEC, noteDescriptor + 1);
    const int error = errno;
    ::close(file);
    if (moved < 0) fail(error, "fcntl");
    return moved;
}

/// A memory file for a child's note, close-on-exec and numbered above `noteDescriptor`.
int makeNoteFile() {
    const int made = ::memfd_create("dormiscope-child-note", MFD_CLOEXEC);
    if (made < 0) fail(errno, "memfd_create");
    return aboveNote(made);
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

/// What the child does between fork and exec, all of it made before the fork: the child of a
/// process with other threads may only make calls that are safe in a signal handler.
struct ChildSetup {
    const char* path;
    char* const* argv;
    /// The pipe's write end, which becomes the child's standard output.
    int output;
    /// Where the child writes the error number when it cannot become the program.
    int failures;
    /// The note file, which becomes the child's `noteDescriptor`; -1 when it has none.
    int note;
    /// The child's environment, ended by a null pointer.
    char* const* environment;
    int parentDeathSignal;
    /// This process, the child's parent.
    pid_t parent;
};

/// Runs in the child after the fork: sets it up and execs the program, or reports why not and
/// exits.
[[noreturn]] void becomeChild(const ChildSetup& setup) {
    // Every signal is blocked since before the fork, so that no handler of this process runs in
    // the child (it could write to this process's pipes). The handlers go back to their default,
    // and SIGTERM too when it is ignored, so that the child can be asked to end; other ignored
    // signals stay ignored, as across an exec.
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) != 0) continue;
        if (current.sa_handler == SIG_IGN && signal != SIGTERM) continue;
        ::sigaction(signal, &byDefault, nullptr);
    }
    bool ready = ::prctl(PR_SET_PDEATHSIG, setup.parentDeathSignal) == 0;
    // A parent that died before the signal was set sends none: the child has been handed to
    // another process then, and ends at once.
    if (ready && ::getppid() != setup.parent) ::_exit(127);
    ready = ready && ::setpgid(0, 0) == 0;
    ready = ready && ::dup2(setup.output, STDOUT_FILENO) == STDOUT_FILENO;
    // dup2 onto itself keeps close-on-exec.
    if (ready && setup.output == STDOUT_FILENO) ready = ::fcntl(STDOUT_FILENO, F_SETFD, 0) == 0;
    if (ready) {
        const int null = ::open("/dev/null", O_WRONLY);
        ready = null >= 0 && ::dup2(null, STDERR_FILENO) == STDERR_FILENO;
        if (null > STDERR_FILENO) ::close(null);
    }
    // The note file lies above `noteDescriptor`, so the copy is a new descriptor, kept at exec.
    if (ready && setup.note >= 0) ready = ::dup2(setup.note, noteDescriptor) == noteDescriptor;
    sigset_t none;
    sigemptyset(&none);
    if (ready && ::sigprocmask(SIG_SETMASK, &none, nullptr) == 0) {
        ::execve(setup.path, setup.argv, setup.environment);
    }
    const int error = errno;
    [[maybe_unused]] const ssize_t written = ::write(setup.failures, &error, sizeof error);
    ::_exit(127);
}

/// Starts `path` with `argv` and `environment` (each ended by a null pointer), its standard output
/// on `output` and, unless it is -1, `note` as its `noteDescriptor`, and gives
/// its pid once it runs the program. Throws std::system_error when it cannot, with the child
/// collected.
pid_t startChild(const std::string& path, char* const* argv, int output, int note,
                 char* const* environment, int parentDeathSignal) {
    int failureEnds[2];
    if (::pipe2(failureEnds, O_CLOEXEC) != 0) fail(errno, "pipe");
    Descriptor failures(failureEnds[0]);
    Descriptor failuresWriteEnd(aboveNote(failureEnds[1]));
    const ChildSetup setup{
        .path = path.c_str(),
        .argv = argv,
        .output = output,
        .failures = failuresWriteEnd.get(),
        .note = note,
        .environment = environment,
        .parentDeathSignal = parentDeathSignal,
        .parent = ::getpid(),
    };

    sigset_t all;
    sigset_t previous;
    sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &previous);
    const pid_t pid = ::fork();
    if (pid == 0) becomeChild(setup);
    const int forkError = errno;
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (pid < 0) fail(forkError, "Could not launch " + path);

    failuresWriteEnd.reset();
    // The pipe closes at the exec, or brings the error number first.
    int error = 0;
    ssize_t count;
    while ((count = ::read(failures.get(), &error, sizeof error)) < 0 && errno == EINTR) {
    }
    if (count == 0) return pid;
    int waitStatus = 0;
    while (::waitpid(pid, &waitStatus, 0) < 0 && errno == EINTR) {
    }
    fail(count == sizeof error ? error : EIO, "Could not launch " + path);
}

/// A descriptor that turns readable once the child has exited, or -1 where the system makes none.
int watchExit(pid_t pid) {
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
}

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

/// One child of `runChild`: its pid, which also numbers its process group, and its limits, the
/// time counted from its start. A child not yet collected when this goes is ended with its group.
class Run {
public:
    Run(pid_t pid, std::string path, const ChildLimits& limits)
        : pid_(pid), path_(std::move(path)), limits_(limits) {
        if (limits.time) deadline_ = Clock::now() + *limits.time;
    }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;
    ~Run() {
        if (!collected_) endGroup();
    }

    /// How long a wait may last, in milliseconds: until the deadline, or -1 without one.
    int timeout() const {
        if (!deadline_) return -1;
        const auto left = std::chrono::ceil<milliseconds>(*deadline_ - Clock::now()).count();
        return static_cast<int>(std::clamp<decltype(left)>(left, 0, INT_MAX));
    }

    bool pastDeadline() const { return deadline_ && Clock::now() >= *deadline_; }

    bool hasExited() const { return DormiscopeCore::hasExited(pid_); }

    /// Kills what is left of the exited child's group, as its end at a limit does once the child
    /// has exited.
    void endRestOfGroup() const { ::killpg(pid_, SIGKILL); }

    /// Collects the exited child.
    std::int32_t collect() {
        collected_ = true;
        return DormiscopeCore::collect(pid_, path_);
    }

    /// Ends the child's group and throws ChildStopped with `reason`.
    [[noreturn]] void stop(ChildStopped::Reason reason) {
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
    [[noreturn]] void fail(int error, const std::string& what) {
        endGroup();
        DormiscopeCore::fail(error, what);
    }

private:
    /// SIGTERM to the whole group; SIGKILL once the child has exited or its grace has passed,
    /// for what it started in its group, which may outlive it; then the child is collected.
    void endGroup() {
        collected_ = true;
        ::killpg(pid_, SIGTERM);
        const auto graceEnd = Clock::now() + limits_.grace;
        for (milliseconds pause{1}; !hasExited() && Clock::now() < graceEnd;
             pause = std::min(2 * pause, longestPause)) {
            std::this_thread::sleep_for(std::min<Clock::duration>(pause, graceEnd - Clock::now()));
        }
        ::killpg(pid_, SIGKILL);
        try {
            DormiscopeCore::collect(pid_, path_);
        } catch (const std::system_error&) {
            // Collected elsewhere already: nothing is left to end.
        }
    }

    pid_t pid_;
    std::string path_;
    ChildLimits limits_;
    std::optional<Clock::time_point> deadline_;
    bool collected_ = false;
};

/// The shorter of two waits in milliseconds, where -1 is none.
int shorter(int wait, int other) {
    if (wait < 0) return other;
    if (other < 0) return wait;
    return std::min(wait, other);
}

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

    ByteBuffer buffer;

    int pipeEnds[2];
    // Close-on-exec, so that no other child started meanwhile inherits the pipe and keeps it open.
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) fail(errno, "pipe");
    Descriptor readEnd(pipeEnds[0]);
    Descriptor writeEnd(pipeEnds[1]);
    // A larger pipe lets a child with a long output write it in fewer, larger pieces. Only a
    // wish: the system may cap it, and the default pipe works as well.
    ::fcntl(readEnd.get(), F_SETPIPE_SZ, 1 << 20);

    const Descriptor noteFile(note ? makeNoteFile() : -1);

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

    const pid_t pid = startChild(path, argv.data(), writeEnd.get(), noteFile.get(),
                                 note ? environment.data() : environ, limits.parentDeathSignal);
    writeEnd.reset();
    Run run(pid, path, limits);
    const Descriptor exitWatch(watchExit(pid));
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
    bool outputOpen = true;
    bool exited = false;
    Clock::time_point graceEnd;
    // What was in the pipe when the child was seen to have exited, and is not read yet.
    int unreadAtExit = 0;
    // Naps for a system that cannot wake us at the child's exit. It nearly always exits at once
    // once its output is closed: the naps start short.
    milliseconds pause{1};
    while (outputOpen || !exited) {
        if (ending.load()) run.stop(ChildStopped::Reason::ended);
        if (run.pastDeadline()) run.stop(ChildStopped::Reason::timeLimit);
        if (!exited && run.hasExited()) {
            exited = true;
            graceEnd = Clock::now() + exitGrace;
            // All the child wrote is in the pipe now, or read already.
            if (outputOpen && ::ioctl(readEnd.get(), FIONREAD, &unreadAtExit) != 0) {
                unreadAtExit = 0;
            }
        }
        int timeout = run.timeout();
        if (exited) {
            if (unreadAtExit <= 0 && Clock::now() >= graceEnd) break;
            const auto left = std::chrono::ceil<milliseconds>(graceEnd - Clock::now()).count();
            timeout = shorter(timeout, static_cast<int>(std::max<decltype(left)>(left, 0)));
        } else if (exitWatch.get() < 0) {
            timeout = shorter(timeout, static_cast<int>(pause.count()));
            pause = std::min(2 * pause, longestPause);
        }
        pollfd waits[] = {{outputOpen ? readEnd.get() : -1, POLLIN, 0},
                          {wake, POLLIN, 0},
                          {exited ? -1 : exitWatch.get(), POLLIN, 0}};
        if (::poll(waits, 3, timeout) < 0) {
            if (errno != EINTR) run.fail(errno, "Could not wait for the output of " + path);
            continue;
        }
        if (waits[0].revents == 0) continue;
        const auto room = buffer.spare(readRoom);
        const ssize_t count = ::read(readEnd.get(), room.data(), room.size());
        if (count > 0) {
            buffer.commit(static_cast<std::size_t>(count));
            if (exited) unreadAtExit = std::max(0, unreadAtExit - static_cast<int>(count));
            if (limits.outputBytes && buffer.view().size() > *limits.outputBytes) {
                run.stop(ChildStopped::Reason::outputLimit);
            }
            if (onOutput) onOutput(buffer.view());
        } else if (count == 0) {
            outputOpen = false;
        } else if (errno != EINTR) {
            run.fail(errno, "Could not read the output of " + path);
        }
    }
    // Whatever still holds the output open writes to no one from now on; what the child started in
    // its group to do so ends with the run.
    readEnd.reset();
    if (outputOpen) run.endRestOfGroup();
    // The room made ready for a read that never came would stay resident while the output is used.
    buffer.releaseSpare();
    ChildOutput result{std::move(buffer)};
    result.status = run.collect();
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
