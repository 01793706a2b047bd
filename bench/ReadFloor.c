// The floor under the helper program, for the benchmarks that time it: runs a command as the
// helper runs the power-log command, reads its output into one growing mapping as the helper does,
// counts the lines with memchr and prints the count. No program that reads the whole log can be
// faster.
//
//     DormiscopeReadFloor <command> [arguments…]
#define _GNU_SOURCE
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

int main(int argc, char** argv) {
    int ends[2];
    if (argc < 2 || pipe2(ends, O_CLOEXEC) != 0) return 64;
    fcntl(ends[0], F_SETPIPE_SZ, 1 << 20);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    if (posix_spawn(&pid, argv[1], &actions, NULL, argv + 1, environ) != 0) return 127;
    close(ends[1]);

    const size_t step = 1 << 20;
    size_t size = 0, capacity = 0;
    char* data = NULL;
    for (ssize_t count = 1; count > 0;) {
        if (capacity - size < step) {
            const size_t grown = capacity * 2 > size + step ? capacity * 2 : size + step;
            data = capacity == 0 ? mmap(NULL, grown, PROT_READ | PROT_WRITE,
                                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)
                                 : mremap(data, capacity, grown, MREMAP_MAYMOVE);
            if (data == MAP_FAILED) return 71;
            capacity = grown;
            madvise(data, capacity, MADV_HUGEPAGE);
        }
        madvise(data + (size & ~(size_t)4095), step, MADV_POPULATE_WRITE);
        count = read(ends[0], data + size, capacity - size);
        if (count < 0) return 74;
        size += (size_t)count;
    }
    int status = 0;
    waitpid(pid, &status, 0);

    size_t lines = 0;
    for (const char* at = data; (at = memchr(at, '\n', (size_t)(data + size - at))); ++at) ++lines;
    printf("%zu\n", lines);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 70;
}
