#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>

#include "power-log-journal/HistoryBuilder.h"
#include "power-log-journal/JournalHistory.h"

namespace DormiscopePowerLog {

/// The journal cannot be read; the text says why and what to do.
struct JournalUnreadable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Reads the history of the power log from the local system journal, or from the journal files
/// in `directory` when one is given. Uses the journal's indexes to find the boots from the newest
/// back to the one running at the cutoff, and the last sleep start or stop at or before it; then
/// reads every entry from a little before the later of the two on, keeping the sleep and logind
/// messages (those written by root, so that no user can forge one). The messages' own index is
/// not used for them: one damaged where it leads to its entries loses some of them without a sign.
/// The cutoff lies `historyLength` before the newest entry, or before `now` when that is earlier.
/// Where an index cannot be followed (a damaged file), reads every entry of the journal instead,
/// stepping over those that cannot be read, as journalctl does; that takes seconds on a large
/// journal where reading from the cutoff on takes a fraction of one.
///
/// Throws JournalUnreadable when the journal cannot be opened or holds no entry this user may
/// read.
JournalHistory readJournal(const std::optional<std::filesystem::path>& directory, Microseconds now);

}  // namespace DormiscopePowerLog
