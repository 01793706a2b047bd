// dormiscope-read: runs the power-log command, analyses the log and prints one JSON envelope
// (the report, or an error) on standard output, without a trailing newline. Exits 0 with a
// report, 1 otherwise. Takes no arguments, reads no environment and writes nothing to standard
// error.

#include <cerrno>
#include <string_view>
#include <unistd.h>

#include "DormiscopeCore/report/HelperProtocol.h"

using namespace DormiscopeCore;

namespace {

/// Writes all of `bytes`, going on after partial writes; gives up silently when the output is
/// gone, since nobody is left to read it.
void writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

}  // namespace

int main() {
    const auto output = LogReport::helperOutput(LogReport::read);
    writeAll(STDOUT_FILENO, output.json);
    return output.status;
}
