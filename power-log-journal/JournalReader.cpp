#include "power-log-journal/JournalReader.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <string>
#include <string_view>
#include <systemd/sd-journal.h>
#include <unistd.h>
#include <vector>

#include "power-log-journal/HistoryBuilder.h"

namespace DormiscopePowerLog {

namespace {

/// A sign that the journal's indexes cannot be followed: a step, a seek or a read failed, an
/// index led to an entry that does not belong to it, or sd-journal dropped a file it could not
/// step through (which it does without a word).
struct IndexBroken {};

/// The folders the system journal lives in.
const std::vector<std::filesystem::path> systemFolders = {"/var/log/journal", "/run/log/journal"};

/// Closes the journal when it goes out of scope.
class Journal {
public:
    explicit Journal(const std::optional<std::filesystem::path>& directory) {
        const int result =
            directory ? sd_journal_open_directory(&journal_, directory->c_str(), 0)
                      : sd_journal_open(&journal_, SD_JOURNAL_LOCAL_ONLY | SD_JOURNAL_SYSTEM);
        if (result < 0) {
            throw JournalUnreadable("Could not open the journal" +
                                    (directory ? " in " + directory->string() : std::string()) +
                                    ": " + std::strerror(-result));
        }
    }
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;
    ~Journal() { sd_journal_close(journal_); }

    sd_journal* get() const { return journal_; }

private:
    sd_journal* journal_ = nullptr;
};

int check(int result) {
    if (result < 0) throw IndexBroken{};
    return result;
}

/// Steps to the next entry (`step` is sd_journal_next or sd_journal_previous), which must exist.
void stepToEntry(sd_journal* journal, int (*step)(sd_journal*)) {
    if (check(step(journal)) == 0) throw IndexBroken{};
}

Microseconds realtime(sd_journal* journal) {
    std::uint64_t time = 0;
    check(sd_journal_get_realtime_usec(journal, &time));
    return static_cast<Microseconds>(time);
}

std::string bootId(sd_journal* journal) {
    std::uint64_t monotonic = 0;
    sd_id128_t boot{};
    check(sd_journal_get_monotonic_usec(journal, &monotonic, &boot));
    char text[SD_ID128_STRING_MAX];
    return sd_id128_to_string(boot, text);
}

/// The value of the entry's field `name`, or empty when it has none.
std::string field(sd_journal* journal, std::string_view name) {
    const void* data = nullptr;
    std::size_t length = 0;
    if (sd_journal_get_data(journal, std::string(name).c_str(), &data, &length) < 0) return {};
    const std::string_view entry(static_cast<const char*>(data), length);
    return std::string(entry.substr(std::min(entry.size(), name.size() + 1)));
}

/// The record the current entry makes, if any.
std::optional<SleepRecord> currentRecord(sd_journal* journal, Microseconds time,
                                         std::string_view boot) {
    return sleepRecord(time, boot, [&](std::string_view name) { return field(journal, name); });
}

/// The bytes of the files the journal has open.
std::uint64_t openFileBytes(sd_journal* journal) {
    std::uint64_t bytes = 0;
    check(sd_journal_get_usage(journal, &bytes));
    return bytes;
}

void match(sd_journal* journal, const std::string& expression) {
    check(sd_journal_add_match(journal, expression.data(), expression.size()));
}

/// Restricts the journal to the first `count` of the messages, as written by root.
void matchMessages(sd_journal* journal, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        match(journal, "MESSAGE_ID=" + std::string(journalMessages[i].id));
    }
    match(journal, "_UID=0");
}

/// The boots from the one of the current entry (the newest) back to the first one that started at
/// or before `cutoff`, newest first. Each boot's first entry comes from the boot-id index; the
/// entry just before it is the last of the boot before.
std::vector<Boot> readBoots(sd_journal* journal, Microseconds cutoff) {
    std::vector<Boot> boots;
    std::set<std::string> seen;
    while (true) {
        Boot boot{bootId(journal), 0, realtime(journal)};
        // Entries of one boot that interleave with another's (a clock set back) end the walk.
        if (!seen.insert(boot.id).second) break;
        match(journal, "_BOOT_ID=" + boot.id);
        check(sd_journal_seek_head(journal));
        // The boot's index holds at least the entry the boot was found from.
        stepToEntry(journal, sd_journal_next);
        boot.first = realtime(journal);
        if (bootId(journal) != boot.id) throw IndexBroken{};
        char* cursor = nullptr;
        check(sd_journal_get_cursor(journal, &cursor));
        const std::string first = cursor;
        std::free(cursor);
        sd_journal_flush_matches(journal);
        boots.push_back(boot);
        if (boot.first <= cutoff) break;
        check(sd_journal_seek_cursor(journal, first.c_str()));
        stepToEntry(journal, sd_journal_next);
        if (check(sd_journal_previous(journal)) == 0) break;
    }
    return boots;
}

/// The time of the last sleep start or stop at or before `cutoff`, as the messages' index finds
/// it. A damaged index may miss it and find an earlier one, or none: the records are then read
/// from further back than needed, and show it. The entry it finds is checked, since one that is
/// no such message would have them read from too late, past the sleep it stands for.
std::optional<Microseconds> lastSleepAtOrBefore(sd_journal* journal, Microseconds cutoff) {
    matchMessages(journal, sleepMessageCount);
    check(sd_journal_seek_realtime_usec(journal, static_cast<std::uint64_t>(cutoff + 1)));
    std::optional<Microseconds> time;
    if (check(sd_journal_previous(journal)) > 0) {
        time = realtime(journal);
        const auto record = currentRecord(journal, *time, {});
        if (!record || !record->isSleep()) throw IndexBroken{};
    }
    sd_journal_flush_matches(journal);
    return time;
}

/// The records of the entries from `from` (from the first when absent) to the newest, each entry
/// read for its MESSAGE_ID rather than found through the messages' index: a data object damaged
/// where it leads to its entries (its hash, its first entry, its entry array or its count) makes
/// sd-journal find some of them, or none, without a sign, where stepping through every entry
/// finds all that journalctl shows. It costs one to three microseconds an entry, more the more
/// fields it has; the boots and the sleep before the cutoff still come from the indexes, so that
/// it reads only the last days.
std::vector<SleepRecord> readRecords(sd_journal* journal, std::optional<Microseconds> from) {
    check(from ? sd_journal_seek_realtime_usec(journal, static_cast<std::uint64_t>(*from))
               : sd_journal_seek_head(journal));
    std::vector<SleepRecord> records;
    while (check(sd_journal_next(journal)) > 0) {
        // Most entries are none of the messages: their time and boot are read only for those.
        auto record =
            sleepRecord(0, {}, [&](std::string_view name) { return field(journal, name); });
        if (!record) continue;
        record->time = realtime(journal);
        record->boot = bootId(journal);
        records.push_back(std::move(*record));
    }
    sortByTime(records);
    return records;
}

/// Reads the history through the journal's indexes: the boots from the newest back to the one
/// running at the cutoff, and the last sleep before it; then the messages, entry by entry, from a
/// little before the state at the cutoff on. Throws IndexBroken at the first sign that an index
/// cannot be followed.
JournalHistory readByIndex(sd_journal* j, Microseconds now) {
    const auto bytes = openFileBytes(j);
    check(sd_journal_seek_tail(j));
    stepToEntry(j, sd_journal_previous);

    JournalHistory history;
    // A clock that ran ahead once may have stamped entries in the future; the machine's own
    // clock bounds the history then.
    history.cutoff = std::min(now, realtime(j)) - historyLength;
    auto boots = readBoots(j, history.cutoff);
    history.boots.assign(boots.rbegin(), boots.rend());
    const auto lastSleep = lastSleepAtOrBefore(j, history.cutoff);
    history.records =
        keptFromState(readRecords(j, recordsFrom(history.boots, lastSleep, history.cutoff)),
                      history.boots, lastSleep, history.cutoff);
    if (openFileBytes(j) < bytes) throw IndexBroken{};
    return history;
}

/// Every entry of the journal from its first on, as journalctl shows it: sd-journal steps over an
/// entry it cannot read when it walks the whole journal, where an index that leads to one can stop.
HistoryBuilder readEveryEntry(sd_journal* journal) {
    HistoryBuilder builder;
    if (sd_journal_seek_head(journal) < 0) return builder;
    while (sd_journal_next(journal) > 0) {
        std::uint64_t time = 0;
        std::uint64_t monotonic = 0;
        sd_id128_t boot{};
        if (sd_journal_get_realtime_usec(journal, &time) < 0 ||
            sd_journal_get_monotonic_usec(journal, &monotonic, &boot) < 0) {
            continue;
        }
        char id[SD_ID128_STRING_MAX];
        sd_id128_to_string(boot, id);
        const auto at = static_cast<Microseconds>(time);
        builder.add(at, id, currentRecord(journal, at, id));
    }
    return builder;
}

/// Tells why a journal shows no entry at all: its files exist but this user may not read them, or
/// there are none, or what is there holds nothing readable.
[[noreturn]] void explainEmpty(const std::optional<std::filesystem::path>& directory) {
    const auto folders = directory ? std::vector{*directory} : systemFolders;
    const std::string where =
        directory ? "the journal in " + directory->string() : std::string("the system journal");
    const auto denied = [&] {
        return JournalUnreadable(
            "Cannot read " + where +
            ": permission denied. Add this user to the systemd-journal or adm group (sudo usermod "
            "-aG systemd-journal \"$USER\"), then log out and in again.");
    };
    bool found = false;
    for (const auto& folder : folders) {
        std::error_code error;
        // The system journal keeps its files one level down, in a folder per machine; a folder
        // named on the command line is read by itself, as journalctl's --directory does.
        for (std::filesystem::recursive_directory_iterator entry(folder, error), end;
             !error && entry != end; entry.increment(error)) {
            if (directory || entry.depth() >= 1) entry.disable_recursion_pending();
            // Only regular files are journals; opening a FIFO would wait for a writer.
            std::error_code notRegular;
            if (entry->path().extension() != ".journal" || !entry->is_regular_file(notRegular)) {
                continue;
            }
            found = true;
            const int fd = ::open(entry->path().c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
            if (fd < 0 && errno == EACCES) throw denied();
            if (fd >= 0) ::close(fd);
        }
        if (error == std::errc::permission_denied) throw denied();
    }
    if (!found) {
        throw JournalUnreadable("No journal found in " +
                                (directory ? directory->string()
                                           : std::string("/var/log/journal or /run/log/journal")));
    }
    throw JournalUnreadable("No entry could be read from " + where);
}

}  // namespace

JournalHistory readJournal(const std::optional<std::filesystem::path>& directory,
                           Microseconds now) {
    try {
        const Journal journal(directory);
        return readByIndex(journal.get(), now);
    } catch (const IndexBroken&) {
    }
    // A fresh journal, since sd-journal does not open again a file it dropped.
    const Journal journal(directory);
    const auto builder = readEveryEntry(journal.get());
    if (builder.empty()) explainEmpty(directory);
    return builder.finish(now);
}

}  // namespace DormiscopePowerLog
