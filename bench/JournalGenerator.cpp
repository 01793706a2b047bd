/*
 * Builds a synthetic journal by streaming systemd export-format text into systemd-journal-remote
 * through a pipe opened with popen. generateJournal drives the day loop. The Writer turns each
 * entry's fields into one export record stamped with its wall-clock time, a monotonic time counted
 * from the current boot, and the boot's ID. logind, sleep and journaldFields build the field
 * blocks it is given. The boot ID and boot start live in the Writer and change every five days, so
 * every record written between two changes shares them.
 */
#include "JournalGenerator.h"

#include <cstdio>
#include <stdexcept>
#include <string>
#include <sys/wait.h>

namespace DormiscopeBench {

namespace {

// Timestamps are microseconds, as journal export records carry them.
constexpr std::int64_t second = 1'000'000;
constexpr std::int64_t day = 86400 * second;
constexpr int daysPerBoot = 5;

struct Writer {
    std::FILE* pipe;
    std::string bootId;
    std::int64_t bootStart = 0;
    std::string entry;

    // Each record ends with a blank line, so `fields` must end with its own newline. The monotonic
    // time starts at one second for the first record of a boot: a record written two hours after
    // the boot start gets 7 201 000 000.
    void write(std::int64_t time, const std::string& fields) {
        entry = "__REALTIME_TIMESTAMP=" + std::to_string(time) +
                "\n__MONOTONIC_TIMESTAMP=" + std::to_string(time - bootStart + second) +
                "\n_BOOT_ID=" + bootId + "\n" + fields + "\n";
        std::fwrite(entry.data(), 1, entry.size(), pipe);
    }
};

std::string logind(const char* messageId, const char* message) {
    return std::string("SYSLOG_IDENTIFIER=systemd-logind\n_UID=0\nMESSAGE_ID=") + messageId +
           "\nMESSAGE=" + message + "\n";
}

std::string sleep(const char* messageId, const char* message) {
    return std::string("SYSLOG_IDENTIFIER=systemd-sleep\n_UID=0\nMESSAGE_ID=") + messageId +
           "\nSLEEP=suspend\nMESSAGE=" + message + "\n";
}

/// The fields journald adds to a message of the service `service` (a number), besides its name,
/// user, time and boot, as it stamps one of the process `pid` of the group `gid` at `time`.
std::string journaldFields(int service, int pid, int gid, std::int64_t time) {
    // The invocation ID is 24 letters followed by the digits of 10 000 000 + pid. The code line
    // and the source timestamp vary with pid and time, so the records are not all alike.
    const auto name = "service-" + std::to_string(service);
    return "_GID=" + std::to_string(gid) + "\n_PID=" + std::to_string(pid) + "\n_COMM=" + name +
           "\n_EXE=/usr/bin/" + name + "\n_CMDLINE=/usr/bin/" + name + " --daemon --config /etc/" +
           name + ".conf\n_CAP_EFFECTIVE=0\n_SELINUX_CONTEXT=unconfined" +
           "\n_SYSTEMD_CGROUP=/system.slice/" + name + ".service\n_SYSTEMD_UNIT=" + name +
           ".service\n_SYSTEMD_SLICE=system.slice\n_SYSTEMD_INVOCATION_ID=" + std::string(24, 'a') +
           std::to_string(10'000'000 + pid) +
           "\n_HOSTNAME=machine\n_MACHINE_ID=0123456789abcdef0123456789abcdef\n_TRANSPORT=journal" +
           "\nPRIORITY=6\nSYSLOG_FACILITY=3\nCODE_FILE=src/main.c\nCODE_LINE=" +
           std::to_string(100 + pid % 389) +
           "\nCODE_FUNC=handle\n_SOURCE_REALTIME_TIMESTAMP=" + std::to_string(time - 17) + "\n";
}

}  // namespace

void generateJournal(const std::filesystem::path& journalRemote,
                     const std::filesystem::path& folder, std::int64_t end, int days, int suspends,
                     int otherEntries, bool withJournaldFields) {
    // Both paths are put in single quotes for the shell; "-" makes the program read the export
    // text from standard input, and its own output is thrown away.
    const std::string command = "'" + journalRemote.string() + "' --output='" +
                                (folder / "generated.journal").string() + "' - >/dev/null 2>&1";
    Writer writer{::popen(command.c_str(), "w"), {}, 0, {}};
    if (writer.pipe == nullptr) throw std::runtime_error("could not start " + command);

    const std::int64_t start = end - days * day;
    // Nothing else is written while the machine sleeps; the other entries fill the rest evenly.
    constexpr std::int64_t sleepLength = 1803 * second;
    // Example: with two suspends and 1000 other entries a day, the day's 86 400 s less 3606 s
    // asleep gives 82 794 000 µs between entries.
    const std::int64_t step = (day - suspends * sleepLength) / otherEntries;
    for (int d = 0; d < days; ++d) {
        std::int64_t time = start + d * day;
        // Days 0, 5, 10 … start a new boot, whose ID is d + 1 written as 32 hex digits.
        if (d % daysPerBoot == 0) {
            char id[33];
            std::snprintf(id, sizeof id, "%032x", d + 1);
            writer.bootId = id;
            writer.bootStart = time;
        }
        int suspended = 0;
        for (int i = 0; i < otherEntries; ++i) {
            // Suspend k falls at entry (2k + 1)·n / (2s), the middle of the k-th of s equal parts.
            // With n = 1000 and s = 2, the suspends come before entries 250 and 750. The product
            // is widened to 64 bits before dividing.
            if (suspended < suspends && i == (2 * suspended + 1) *
                                                 static_cast<std::int64_t>(otherEntries) /
                                                 (2 * suspends)) {
                writer.write(time, logind("b72ea4a2881545a0b50e200e55b9b070", "Lid closed."));
                writer.write(time + second, sleep("6bbd95ee977941e497c48be27c254128",
                                                  "Entering sleep state 'suspend'..."));
                writer.write(time + 1801 * second, sleep("8811e6df2a8e40f58a94cea26f8ebf14",
                                                         "System returned from sleep state."));
                writer.write(time + 1802 * second,
                             logind("b72ea4a2881545a0b50e200e55b9b06f", "Lid opened."));
                // Moves past the four records, so the next entry falls one second after the lid
                // opens.
                time += sleepLength;
                ++suspended;
            }
            // A hundred services and a few hundred different messages, as a busy machine writes.
            const int user = i % 3 == 0 ? 0 : 1000;
            // Services cycle through 97 names and messages through 389 numbers, and every third
            // entry is root's. The process ID moves up by one each day.
            writer.write(time, "SYSLOG_IDENTIFIER=service-" + std::to_string(i % 97) + "\n_UID=" +
                                   std::to_string(user) + "\nMESSAGE=Something happened, number " +
                                   std::to_string(i % 389) + "\n" +
                                   (withJournaldFields
                                        ? journaldFields(i % 97, 1000 + i % 97 + d, user, time)
                                        : std::string()));
            time += step;
        }
    }
    // pclose waits for the program and gives its wait status, so a nonzero exit, a signal, or a
    // failure of pclose itself all throw.
    const int status = ::pclose(writer.pipe);
    if (status != 0)
        throw std::runtime_error(command + " failed with status " + std::to_string(status));
}

}  // namespace DormiscopeBench
