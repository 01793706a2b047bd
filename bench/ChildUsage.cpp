// Runs a program and writes what it cost the system, for the benchmarks that run whole programs:
//
//     DormiscopeChildUsage <report file> <program> [arguments…]
//
// The program inherits standard input, output and error; this one exits with its status. The
// report file receives one line: the program's peak resident memory in bytes and its minor page
// faults. A benchmark cannot take these from its own children: a child started by posix_spawn
// shares the benchmark's memory until it executes its program, and its peak then counts the
// benchmark's as well. This small process starts the program instead.

#include <cstdio>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <report file> <program> [arguments…]\n", argv[0]);
        return 64;
    }
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[2], nullptr, nullptr, argv + 2, environ) != 0) return 127;
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid) return 126;
    if (FILE* report = std::fopen(argv[1], "w")) {
        std::fprintf(report, "%lld %ld\n", static_cast<long long>(usage.ru_maxrss) * 1024,
                     usage.ru_minflt);
        std::fclose(report);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
