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
#include <systemd/sd-messages.h>
#include <unistd.h>
#include <vector>

#include "power-log-journal/PowerLogLines.h"

namespace DormiscopePowerLog {

namespace {

using Kind = SleepRecord::Kind;

/// The journal messages the power log is made of, by their MESSAGE_ID.
struct Message {
    std::string_view id;
    Kind kind;
};
constexpr Message messages[] = {
    {SD_MESSAGE_SLEEP_START_STR, Kind::sleepStart}, {SD_MESSAGE_SLEEP_STOP_STR, Kind::sleepStop},
    {SD_MESSAGE_LID_CLOSED_STR, Kind::lidClosed},   {SD_MESSAGE_LID_OPENED_STR, Kind::lidOpened},
    {SD_MESSAGE_POWER_KEY_STR, Kind::powerKey},
};
/// systemd-sleep's start and stop come first; logind's messages only explain them.
constexpr std::size_t sleepMessageCount = 2;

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

int check(int result, const char* what) {
    if (result < 0) {
        throw JournalUnreadable(std::string("Could not read the journal (") + what +
                                "): " + std::strerror(-result));
    }
    return result;
}

Microseconds realtime(sd_journal* journal) {
    std::uint64_t time = 0;
    check(sd_journal_get_realtime_usec(journal, &time), "time of an entry");
    return static_cast<Microseconds>(time);
}

std::string bootId(sd_journal* journal) {
    std::uint64_t monotonic = 0;
    sd_id128_t boot{};
    check(sd_journal_get_monotonic_usec(journal, &monotonic, &boot), "boot of an entry");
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

void match(sd_journal* journal, const std::string& expression) {
    check(sd_journal_add_match(journal, expression.data(), expression.size()), "match");
}

/// Restricts the journal to the first `count` of the messages, as written by root: user
/// processes may log any MESSAGE_ID, but not under another user id.
void matchMessages(sd_journal* journal, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        match(journal, "MESSAGE_ID=" + std::string(messages[i].id));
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
        check(sd_journal_seek_head(journal), "seek");
        check(sd_journal_next(journal), "step");
        boot.first = realtime(journal);
        char* cursor = nullptr;
        check(sd_journal_get_cursor(journal, &cursor), "cursor");
        const std::string first = cursor;
        std::free(cursor);
        sd_journal_flush_matches(journal);
        boots.push_back(boot);
        if (boot.first <= cutoff) break;
        check(sd_journal_seek_cursor(journal, first.c_str()), "seek");
        check(sd_journal_next(journal), "step");
        if (check(sd_journal_previous(journal), "step") == 0) break;
    }
    return boots;
}

/// The time of the last sleep start or stop at or before `cutoff`.
std::optional<Microseconds> lastSleepAtOrBefore(sd_journal* journal, Microseconds cutoff) {
    matchMessages(journal, sleepMessageCount);
    check(sd_journal_seek_realtime_usec(journal, static_cast<std::uint64_t>(cutoff + 1)), "seek");
    std::optional<Microseconds> time;
    if (check(sd_journal_previous(journal), "step") > 0) time = realtime(journal);
    sd_journal_flush_matches(journal);
    return time;
}

std::vector<SleepRecord> readRecords(sd_journal* journal, std::optional<Microseconds> from) {
    matchMessages(journal, std::size(messages));
    if (from) {
        check(sd_journal_seek_realtime_usec(journal, static_cast<std::uint64_t>(*from)), "seek");
    } else {
        check(sd_journal_seek_head(journal), "seek");
    }
    std::vector<SleepRecord> records;
    while (check(sd_journal_next(journal), "step") > 0) {
        const auto id = field(journal, "MESSAGE_ID");
        const auto message = std::find_if(std::begin(messages), std::end(messages),
                                          [&](const Message& m) { return m.id == id; });
        if (message == std::end(messages)) continue;
        const bool isSleep = message < std::begin(messages) + sleepMessageCount;
        records.push_back(
            {realtime(journal), message->kind, isSleep ? field(journal, "SLEEP") : std::string()});
    }
    sd_journal_flush_matches(journal);
    std::stable_sort(records.begin(), records.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    return records;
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
            if (entry->path().extension() != ".journal") continue;
            found = true;
            const int fd = ::open(entry->path().c_str(), O_RDONLY | O_CLOEXEC);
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
    const Journal journal(directory);
    sd_journal* const j = journal.get();
    check(sd_journal_seek_tail(j), "seek");
    if (check(sd_journal_previous(j), "step") == 0) explainEmpty(directory);

    JournalHistory history;
    // A clock that ran ahead once may have stamped entries in the future; the machine's own
    // clock bounds the history then.
    history.cutoff = std::min(now, realtime(j)) - historyLength;
    const auto boots = readBoots(j, history.cutoff);
    history.boots.assign(boots.rbegin(), boots.rend());

    // The state at the cutoff: the boot running then started it, unless a sleep or wake came
    // later.
    std::optional<Microseconds> from;
    if (!boots.empty() && boots.back().first <= history.cutoff) from = boots.back().first;
    if (const auto sleep = lastSleepAtOrBefore(j, history.cutoff)) {
        from = std::max(from.value_or(*sleep), *sleep);
    }
    // A little earlier still, for the logind message that gave that sleep its reason.
    if (from) *from -= reasonBefore;
    history.records = readRecords(j, from);
    return history;
}

}  // namespace DormiscopePowerLog
