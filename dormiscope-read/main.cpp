// dormiscope-read: runs the power-log command, analyses the log and prints one JSON envelope
// (the report, or an error) on standard output, without a trailing newline. Exits 0 with a
// report, 1 otherwise. Takes no arguments, reads no environment and writes nothing to standard
// error. The power-log command may say why it failed on a descriptor the helper gives it (named
// by DORMISCOPE_REASON_FD in its environment); the error envelope carries that as its "reason".
// Told to end by SIGTERM, SIGINT or SIGHUP, it ends its power-log command first, then itself by
// that signal, printing nothing; the application has it sent SIGTERM should the application die.
// The command itself is killed should the helper die.

#include <cerrno>
#include <csignal>
#include <string_view>
#include <unistd.h>

#include "DormiscopeCore/report/HelperProtocol.h"

using namespace DormiscopeCore;

namespace {

/// The signal that told the helper to end, or 0.
volatile std::sig_atomic_t endingSignal = 0;

/// Ends the helper by `signal`, as if it had not been caught.
void endBy(int signal) {
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// The power-log command runs in a process group of its own, which the signals that end the
// helper do not reach: the helper ends it, or it would read on alone. A read it ends this way
// returns, and the helper then ends by the signal.
void endWithCommand(int signal) {
    endingSignal = signal;
    if (!endChildren()) endBy(signal);
}

void endCommandWithHelper() {
    constexpr int endingSignals[] = {SIGTERM, SIGINT, SIGHUP};
    struct sigaction action {};
    action.sa_handler = endWithCommand;
    sigemptyset(&action.sa_mask);
    for (const int signal : endingSignals) sigaddset(&action.sa_mask, signal);
    for (const int signal : endingSignals) {
        struct sigaction previous {};
        ::sigaction(signal, &action, &previous);
        // A signal ignored when the helper started (as nohup ignores SIGHUP) stays ignored.
        if (previous.sa_handler == SIG_IGN) ::sigaction(signal, &previous, nullptr);
    }
}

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
    endCommandWithHelper();
    const auto output = LogReport::helperOutput(LogReport::read);
    if (endingSignal != 0) endBy(endingSignal);
    writeAll(STDOUT_FILENO, output.json);
    return output.status;
}
