#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

/// Writes the entries of `exportText`, in the journal's export format, as the journal file
/// "fixture.journal" in `folder`, with systemd-journal-remote. Throws std::runtime_error when
/// that fails.
void makeJournal(const std::string& exportText, const std::filesystem::path& folder);

/// `exportText` with every entry moved in time by the same amount, so that the newest lies at
/// `newest` (microseconds since 1970).
std::string shiftedExport(const std::string& exportText, std::int64_t newest);
