#include "DormiscopeCore/system/ChildProcess.h"

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>
#include <utility>

extern char** environ;

namespace DormiscopeCore {

namespace {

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

/// Releases the spawn file actions when they go out of scope.
struct SpawnSetup {
    posix_spawn_file_actions_t actions;

    SpawnSetup() { posix_spawn_file_actions_init(&actions); }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
    ~SpawnSetup() { posix_spawn_file_actions_destroy(&actions); }
};

}  // namespace

ChildOutput runChild(const std::filesystem::path& executable,
                     const std::vector<std::string>& arguments) {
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
    if (error != 0) fail(error, "posix_spawn_file_actions");

    const std::string path = executable.string();
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    pid_t pid = 0;
    error = posix_spawn(&pid, path.c_str(), &setup.actions, nullptr, argv.data(), environ);
    if (error != 0) fail(error, "Could not launch " + path);
    writeEnd.reset();

    ByteBuffer buffer;
    while (true) {
        const auto room = buffer.spare(1 << 20);
        const ssize_t count = ::read(readEnd.get(), room.data(), room.size());
        if (count > 0) {
            buffer.commit(static_cast<std::size_t>(count));
        } else if (count == 0) {
            break;
        } else if (errno != EINTR) {
            fail(errno, "Could not read the output of " + path);
        }
    }
    readEnd.reset();
    // The room made ready for a read that never came would stay resident while the output is used.
    buffer.releaseSpare();
    ChildOutput result{std::move(buffer)};

    int waitStatus = 0;
    while (::waitpid(pid, &waitStatus, 0) < 0) {
        if (errno != EINTR) fail(errno, "Could not wait for " + path);
    }
    result.status = WIFSIGNALED(waitStatus) ? WTERMSIG(waitStatus) : WEXITSTATUS(waitStatus);
    return result;
}

}  // namespace DormiscopeCore
