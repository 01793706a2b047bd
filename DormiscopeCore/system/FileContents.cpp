#include "DormiscopeCore/system/FileContents.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DormiscopeCore {

namespace {

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

std::optional<std::string> fileContents(const std::filesystem::path& path,
                                        std::size_t maximumSize) {
    // Without O_NONBLOCK, opening a FIFO waits for a writer, for ever if none comes; the kind is
    // only known once the file is open, and reading a regular file never blocks either way.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0) return std::nullopt;
    struct stat status {};
    if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    // The size told is only a first refusal: /proc tells 0 and /sys a page, whatever they hold.
    if (static_cast<std::uintmax_t>(status.st_size) > maximumSize) return std::nullopt;
    std::string contents;
    std::array<char, 4096> buffer;
    while (true) {
        const auto count = ::read(file.get(), buffer.data(), buffer.size());
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return std::nullopt;
        if (count == 0) return contents;
        if (static_cast<std::size_t>(count) > maximumSize - contents.size()) return std::nullopt;
        contents.append(buffer.data(), static_cast<std::size_t>(count));
    }
}

}  // namespace DormiscopeCore
