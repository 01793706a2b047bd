#pragma once

#include <cstdint>
#include <filesystem>

namespace DormiscopeBench {

/// Writes a synthetic system journal into `folder` with systemd-journal-remote: `days` days
/// ending at `end` (microseconds since 1970), a boot every five days, `suspends` lid-close
/// suspends of half an hour a day (with logind's lid messages and systemd-sleep's start and
/// stop), and `otherEntries` entries a day of other services: with `withJournaldFields`, each of
/// these carries the two dozen fields journald adds to a service's message (its process, unit,
/// machine and source), else only its name, user and message. The export text is made as it is
/// fed to the program, never held whole. Throws std::runtime_error when the program fails.
void generateJournal(const std::filesystem::path& journalRemote,
                     const std::filesystem::path& folder, std::int64_t end, int days, int suspends,
                     int otherEntries, bool withJournaldFields = false);

}  // namespace DormiscopeBench
