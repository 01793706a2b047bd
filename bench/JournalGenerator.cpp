#include "JournalGenerator.h"

#include <cstdio>
#include <stdexcept>
#include <string>
#include <sys/wait.h>

namespace DormiscopeBench {

namespace {

constexpr std::int64_t second = 1'000'000;
constexpr std::int64_t day = 86400 * second;
constexpr int daysPerBoot = 5;

struct Writer {
    std::FILE* pipe;
    std::string bootId;
    std::int64_t bootStart = 0;
    std::string entry;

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

}  // namespace

void generateJournal(const std::filesystem::path& journalRemote,
                     const std::filesystem::path& folder, std::int64_t end, int days, int suspends,
                     int otherEntries) {
    const std::string command = "'" + journalRemote.string() + "' --output='" +
                                (folder / "generated.journal").string() + "' - >/dev/null 2>&1";
    Writer writer{::popen(command.c_str(), "w"), {}, 0, {}};
    if (writer.pipe == nullptr) throw std::runtime_error("could not start " + command);

    const std::int64_t start = end - days * day;
    // Nothing else is written while the machine sleeps; the other entries fill the rest evenly.
    constexpr std::int64_t sleepLength = 1803 * second;
    const std::int64_t step = (day - suspends * sleepLength) / otherEntries;
    for (int d = 0; d < days; ++d) {
        std::int64_t time = start + d * day;
        if (d % daysPerBoot == 0) {
            char id[33];
            std::snprintf(id, sizeof id, "%032x", d + 1);
            writer.bootId = id;
            writer.bootStart = time;
        }
        int suspended = 0;
        for (int i = 0; i < otherEntries; ++i) {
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
                time += sleepLength;
                ++suspended;
            }
            // A hundred services and a few hundred different messages, as a busy machine writes.
            writer.write(time, "SYSLOG_IDENTIFIER=service-" + std::to_string(i % 97) +
                                   "\n_UID=" + std::to_string(i % 3 == 0 ? 0 : 1000) +
                                   "\nMESSAGE=Something happened, number " +
                                   std::to_string(i % 389) + "\n");
            time += step;
        }
    }
    const int status = ::pclose(writer.pipe);
    if (status != 0)
        throw std::runtime_error(command + " failed with status " + std::to_string(status));
}

}  // namespace DormiscopeBench
