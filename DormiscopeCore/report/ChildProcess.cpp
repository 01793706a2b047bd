#include "DormiscopeCore/report/ChildProcess.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <new>
#include <span>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

#include "DormiscopeCore/log/PageAdvice.h"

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

/// The output while it is read: a mapping of its own that grows by remapping its pages, never by
/// copying them. Each read goes straight into its spare room.
class OutputBuffer {
public:
    OutputBuffer() = default;
    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;
    ~OutputBuffer() {
        if (capacity_ > 0) ::munmap(data_, capacity_);
    }

    /// Room for at least `minimum` more bytes after those read so far, of which the first
    /// `minimum` are backed by memory already; grows by doubling.
    std::span<char> spare(std::size_t minimum) {
        if (capacity_ - size_ < minimum) {
            const std::size_t capacity = std::max(capacity_ * 2, size_ + minimum);
            void* grown = capacity_ == 0 ? ::mmap(nullptr, capacity, PROT_READ | PROT_WRITE,
                                                  MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)
                                         : ::mremap(data_, capacity_, capacity, MREMAP_MAYMOVE);
            if (grown == MAP_FAILED) throw std::bad_alloc();
            data_ = static_cast<char*>(grown);
            capacity_ = capacity;
            PageAdvice::preferHugePages(data_, capacity_);
        }
        // Taken inside the read, the page faults would hold the pipe locked against the writer
        // while the new pages are cleared.
        PageAdvice::populate(data_ + size_, minimum);
        return {data_ + size_, capacity_ - size_};
    }
    void commit(std::size_t count) { size_ += count; }

    /// The bytes as a string of exactly their size. Each part of this buffer is handed back to
    /// the system once it is copied, so that the two never both hold the whole output.
    std::string take() {
        constexpr std::size_t step = 4 << 20;
        std::string text;
        text.reserve(size_);
        PageAdvice::preferHugePages(text.data(), size_);
        for (std::size_t copied = 0; copied < size_; copied += step) {
            const std::size_t count = std::min(step, size_ - copied);
            text.append(data_ + copied, count);
            PageAdvice::release(data_ + copied, count);
        }
        return text;
    }

private:
    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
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

    OutputBuffer buffer;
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
    ChildOutput result{buffer.take()};

    int waitStatus = 0;
    while (::waitpid(pid, &waitStatus, 0) < 0) {
        if (errno != EINTR) fail(errno, "Could not wait for " + path);
    }
    result.status = WIFSIGNALED(waitStatus) ? WTERMSIG(waitStatus) : WEXITSTATUS(waitStatus);
    return result;
}

}  // namespace DormiscopeCore
