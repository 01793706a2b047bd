#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "DormiscopeCore/system/ChildProcess.h"

/// Writes the entries of `exportText`, in the journal's export format, as the journal file
/// "fixture.journal" in `folder`, with systemd-journal-remote.
inline void makeJournal(const std::string& exportText, const std::filesystem::path& folder) {
    const auto input = folder / "fixture.export";
    std::ofstream(input, std::ios::binary) << exportText;
    const auto run = DormiscopeCore::runChild(
        "/bin/sh", {"-c", "exec \"$0\" --output=\"$1\" - < \"$2\"", DORMISCOPE_JOURNAL_REMOTE,
                    (folder / "fixture.journal").string(), input.string()});
    std::filesystem::remove(input);
    ASSERT_EQ(run.status, 0) << "systemd-journal-remote failed on " << folder;
}

/// `exportText` with every entry moved in time by the same amount, so that the newest lies at
/// `newest` (microseconds since 1970).
inline std::string shiftedExport(const std::string& exportText, std::int64_t newest) {
    constexpr std::string_view key = "__REALTIME_TIMESTAMP=";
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
