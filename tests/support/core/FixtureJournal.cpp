/*
 * Turns journal export text into a journal file for tests, and moves its timestamps so the entries
 * look recent.
 */
#include "FixtureJournal.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "DormiscopeCore/system/ChildProcess.h"

void makeJournal(const std::string& exportText, const std::filesystem::path& folder) {
    const auto input = folder / "fixture.export";
    std::ofstream(input, std::ios::binary) << exportText;
    // The paths reach the shell as positional arguments, not inside the script text; exec runs the
    // tool with the export on its standard input.
    const auto run = DormiscopeCore::runChild(
        "/bin/sh", {"-c", "exec \"$0\" --output=\"$1\" - < \"$2\"", DORMISCOPE_JOURNAL_REMOTE,
                    (folder / "fixture.journal").string(), input.string()});
    // Removed before the status is checked, so the input is gone on failure too.
    std::filesystem::remove(input);
    if (run.status != 0) {
        throw std::runtime_error("systemd-journal-remote failed on " + folder.string());
    }
}

std::string shiftedExport(const std::string& exportText, std::int64_t newest) {
    constexpr std::string_view key = "__REALTIME_TIMESTAMP=";
    // The first pass finds the newest stamp; the second adds newest − latest to each stamp line,
    // so stamps 100 and 250 with newest 1000 become 850 and 1000.
    std::int64_t latest = 0;
    for (auto at = exportText.find(key); at != std::string::npos;
         at = exportText.find(key, at + 1)) {
        latest = std::max<std::int64_t>(latest, std::stoll(exportText.substr(at + key.size())));
    }
    std::istringstream lines(exportText);
    std::string shifted;
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with(key)) {
            line = std::string(key) +
                   std::to_string(std::stoll(line.substr(key.size())) - latest + newest);
        }
        shifted += line + '\n';
    }
    return shifted;
}
