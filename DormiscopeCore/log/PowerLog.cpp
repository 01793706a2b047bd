#include "DormiscopeCore/log/PowerLog.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <deque>
#include <limits>
#include <tuple>
#include <utility>

#include "DormiscopeCore/log/Utf8.h"
#include "DormiscopeCore/system/PageAdvice.h"

namespace DormiscopeCore {

std::string_view rawValue(PowerState state) {
    switch (state) {
        case PowerState::awake:
            return "awake";
        case PowerState::darkWake:
            return "darkWake";
        case PowerState::asleep:
            return "asleep";
    }
    return {};
}

std::optional<PowerState> powerState(std::string_view rawValue) {
    for (auto state : {PowerState::awake, PowerState::darkWake, PowerState::asleep}) {
        if (DormiscopeCore::rawValue(state) == rawValue) return state;
    }
    return std::nullopt;
}

namespace {

using Action = PowerLog::AssertionAction;

constexpr std::size_t timestampLength = 25;
constexpr std::size_t domainStart = 26;

bool isDigit(char byte) {
    return byte >= '0' && byte <= '9';
}

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

/// The number of spaces that end `text`. The domain column is padded with a dozen or so, so they
/// are counted eight at a time.
std::size_t trailingSpaces(std::string_view text) {
    constexpr std::uint64_t eightSpaces = 0x2020202020202020ULL;
    std::size_t count = 0;
    while (text.size() - count >= 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + text.size() - count - 8, 8);
        if (word != eightSpaces) break;
        count += 8;
    }
    while (count < text.size() && text[text.size() - count - 1] == ' ') ++count;
    return count;
}

/// The offset of the first TAB in `line` at or after `from`, or npos. The TAB follows the domain
/// column a score of bytes on, so it is looked for eight bytes at a time in place, which is
/// cheaper than a library search over so short a stretch.
std::size_t findTab(std::string_view line, std::size_t from) {
    static_assert(std::endian::native == std::endian::little, "the first byte is the lowest");
    constexpr std::uint64_t ones = 0x0101010101010101ULL;
    constexpr std::uint64_t tabs = 0x0909090909090909ULL;
    constexpr std::uint64_t highBits = 0x8080808080808080ULL;
    std::size_t at = from;
    for (; at + 8 <= line.size(); at += 8) {
        std::uint64_t word;
        std::memcpy(&word, line.data() + at, 8);
        // A byte of `x` is zero where the word has a TAB. The lowest flagged byte is always a
        // true one (bytes are loaded lowest first); flags above it may be carries.
        const std::uint64_t x = word ^ tabs;
        const std::uint64_t found = (x - ones) & ~x & highBits;
        if (found != 0) return at + static_cast<std::size_t>(std::countr_zero(found)) / 8;
    }
    for (; at < line.size(); ++at) {
        if (line[at] == '\t') return at;
    }
    return std::string_view::npos;
}

/// The value of `count` ASCII digits at `offset`, or -1 when any of them is not a digit.
inline int readDigits(std::string_view bytes, std::size_t offset, std::size_t count) {
    int value = 0;
    for (std::size_t i = offset; i < offset + count; ++i) {
        if (!isDigit(bytes[i])) return -1;
        value = value * 10 + (bytes[i] - '0');
    }
    return value;
}

int daysInMonth(std::int64_t year, int month) {
    switch (month) {
        case 4:
        case 6:
        case 9:
        case 11:
            return 30;
        case 2:
            return (year % 400 == 0 || (year % 4 == 0 && year % 100 != 0)) ? 29 : 28;
        default:
            return 31;
    }
}

// A time stamp "2024-05-01 10:00:00 +0200" splits into its day, the date and zone at bytes 0 to
// 9 and 20 to 24, which the lines of a log share by the thousand, and its clock reading.

/// Seconds from 1970 to the stamp's date at 00:00:00 in its zone, or nothing when the date or the
/// zone is not a valid one. Looks at bytes 0 to 9 and 20 to 24 only.
std::optional<std::int64_t> stampMidnight(std::string_view stamp) {
    if (stamp[4] != '-' || stamp[7] != '-' || (stamp[20] != '+' && stamp[20] != '-')) {
        return std::nullopt;
    }
    const int year = readDigits(stamp, 0, 4);
    const int month = readDigits(stamp, 5, 2);
    const int day = readDigits(stamp, 8, 2);
    const int zoneHours = readDigits(stamp, 21, 2);
    const int zoneMinutes = readDigits(stamp, 23, 2);
    if (year < 0 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) ||
        zoneHours < 0 || zoneMinutes < 0 || zoneHours > 14 || zoneMinutes > 59 ||
        (zoneHours == 14 && zoneMinutes != 0)) {
        return std::nullopt;
    }
    std::int64_t offset = zoneHours * 3600 + zoneMinutes * 60;
    if (stamp[20] == '-') offset = -offset;
    return PowerLog::daysFromCivil(year, month, day) * 86400 - offset;
}

/// The seconds since midnight of the stamp's clock reading, or -1 when it is not a valid one.
/// Looks at bytes 10 to 19 only.
int stampClock(std::string_view stamp) {
    if (stamp[10] != ' ' || stamp[13] != ':' || stamp[16] != ':' || stamp[19] != ' ') return -1;
    const int hour = readDigits(stamp, 11, 2);
    const int minute = readDigits(stamp, 14, 2);
    const int second = readDigits(stamp, 17, 2);
    if (hour < 0 || minute < 0 || second < 0 || hour > 23 || minute > 59 || second > 59) return -1;
    return hour * 3600 + minute * 60 + second;
}

/// Reads the time stamps of one log, working out each day only when it differs from the last
/// line's.
class StampReader {
public:
    /// The same as `PowerLog::parseTimestamp` of a stamp of at least 25 bytes.
    std::optional<double> operator()(std::string_view stamp) {
        const int clock = stampClock(stamp);
        if (clock < 0) return std::nullopt;
        if (!known_ || std::memcmp(stamp.data(), day_.data(), 10) != 0 ||
            std::memcmp(stamp.data() + 20, day_.data() + 10, 5) != 0) {
            std::memcpy(day_.data(), stamp.data(), 10);
            std::memcpy(day_.data() + 10, stamp.data() + 20, 5);
            midnight_ = stampMidnight(stamp);
            known_ = true;
        }
        if (!midnight_) return std::nullopt;
        return static_cast<double>(*midnight_ + clock);
    }

private:
    bool known_ = false;
    /// Bytes 0 to 9 and 20 to 24 of the latest stamp, and what they give.
    std::array<char, 15> day_{};
    std::optional<std::int64_t> midnight_;
};

/// The action word that begins `rest` and a space follows, with its length, or nothing. No two
/// of the words can both match, so the order in which they are tried does not matter; they are
/// told apart by their first letter and then compared whole.
std::optional<std::pair<Action, std::size_t>> actionWordAt(std::string_view rest) {
    std::optional<std::pair<Action, std::size_t>> found;
    const auto match = [&](std::string_view word, Action action) {
        if (rest.size() > word.size() && rest.substr(0, word.size()) == word &&
            rest[word.size()] == ' ') {
            found = {action, word.size()};
        }
        return found.has_value();
    };
    switch (rest.empty() ? '\0' : rest[0]) {
        case 'C':
            match("Created", Action::created) || match("ClientDied", Action::clientDied) ||
                match("CapExpired", Action::capExpired);
            break;
        case 'R':
            match("Released", Action::released);
            break;
        case 'S':
            match("Summary", Action::summary);
            break;
        case 'T':
            match("TimedOut", Action::timedOut) || match("TurnedOn", Action::turnedOn) ||
                match("TurnedOff", Action::turnedOff);
            break;
        default:
            break;
    }
    return found;
}

constexpr std::string_view kernelAssertion = "Kernel Assertion";

/// Where the last " id:" of a message begins, or npos: the same as `rfind(" id:")`, found from
/// the colons backwards, of which a message has only a few.
std::size_t lastIdMarker(std::string_view message) {
    std::size_t end = message.size();
    while (const void* found = ::memrchr(message.data(), ':', end)) {
        const auto colon =
            static_cast<std::size_t>(static_cast<const char*>(found) - message.data());
        if (colon >= 3 && message.substr(colon - 3, 3) == " id") return colon - 3;
        end = colon;
    }
    return std::string_view::npos;
}

/// The sleep reason of a Sleep line: the text between "due to '" and the next apostrophe.
std::optional<std::string> sleepReason(std::string_view message) {
    constexpr std::string_view marker = "due to '";
    const auto at = message.find(marker);
    if (at == std::string_view::npos) return std::nullopt;
    const auto rest = message.substr(at + marker.size());
    const auto quote = rest.find('\'');
    if (rest.empty() || quote == std::string_view::npos) return std::nullopt;
    return repairUtf8(rest.substr(0, quote));
}

/// The wake reason of a DarkWake or Wake line: the text after "due to ", cut before " Using ".
std::optional<std::string> wakeReason(std::string_view message) {
    constexpr std::string_view marker = "due to ";
    const auto at = message.find(marker);
    if (at == std::string_view::npos) return std::nullopt;
    auto rest = message.substr(at + marker.size());
    rest = rest.substr(0, rest.find(" Using "));
    if (rest.empty()) return std::nullopt;
    return repairUtf8(rest);
}

// The patterns searched for above are ASCII, and an ASCII byte never belongs to a multi-byte
// sequence, so searching the raw bytes and decoding only the piece found gives the same text as
// decoding the whole message first.

/// The text of the pieces of a message as views that last for the whole parse: the pieces
/// themselves when the message is well-formed UTF-8, as nearly every one is, else their repaired
/// copies, kept here. Pieces end at ASCII delimiters, which never lie within a multi-byte
/// sequence, so a piece of a well-formed message is itself well-formed.
class Decoder {
public:
    /// Starts on a new message.
    void message(std::string_view message) { wellFormed_ = isWellFormedUtf8(message); }

    std::string_view operator()(std::string_view piece) {
        if (wellFormed_) return piece;
        return repaired_.emplace_back(repairUtf8(piece));
    }

private:
    bool wellFormed_ = true;
    // A deque never moves its strings, so the views handed out stay valid.
    std::deque<std::string> repaired_;
};

enum class EventKind { state, start, sleepAborted };

struct Event {
    EventKind kind;
    /// The state entered, for a state event.
    PowerState state;
    double time;
    std::optional<std::string> reason;
    /// The latest time of the accepted lines before this event's own line, or minus infinity.
    double lastLine;
};

// The open holds keep views of the log's text, which stays valid for the whole parse, and make
// strings only for the assertions they become.

struct HoldKey {
    std::int64_t pid;
    std::string_view id;

    friend bool operator==(const HoldKey&, const HoldKey&) = default;
};

struct OpenHold {
    std::string_view process;
    std::string_view type;
    std::string_view name;
    double start;
    double lastSeen;
};

/// The open holds by key: open addressing with linear probing in a table of a power-of-two size,
/// so that opening and closing holds, which a log does hundreds of thousands of times, allocates
/// nothing once the table has grown to the most holds open at a time.
class OpenHolds {
public:
    struct Entry {
        HoldKey key;
        OpenHold hold;
    };

    OpenHolds() : slots_(minimumSlots) {}

    std::size_t size() const { return size_; }

    /// Opens the hold for `key`, replacing the one open under it.
    void assign(const HoldKey& key, const OpenHold& hold) {
        std::size_t at = find(key);
        if (!slots_[at].used) {
            if ((size_ + 1) * 2 > slots_.size()) {
                grow();
                at = find(key);
            }
            ++size_;
        }
        slots_[at] = {true, {key, hold}};
    }

    void erase(const HoldKey& key) {
        std::size_t at = find(key);
        if (!slots_[at].used) return;
        --size_;
        // Move back each later entry of the run that the gap would hide from its own slot.
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t next = (at + 1) & mask; slots_[next].used; next = (next + 1) & mask) {
            const std::size_t home = slotOf(slots_[next].entry.key);
            const bool stays =
                at <= next ? (at < home && home <= next) : (at < home || home <= next);
            if (stays) continue;
            slots_[at] = slots_[next];
            at = next;
        }
        slots_[at].used = false;
    }

    /// Every open hold, in no particular order.
    std::vector<const Entry*> entries() const {
        std::vector<const Entry*> entries;
        entries.reserve(size_);
        for (const auto& slot : slots_) {
            if (slot.used) entries.push_back(&slot.entry);
        }
        return entries;
    }

    /// Empties the table, and shrinks it back so that emptying it again stays cheap.
    void clear() {
        slots_.assign(minimumSlots, Slot{});
        size_ = 0;
    }

private:
    static constexpr std::size_t minimumSlots = 64;

    struct Slot {
        bool used = false;
        Entry entry;
    };

    std::size_t slotOf(const HoldKey& key) const {
        const std::size_t seed = std::hash<std::int64_t>{}(key.pid);
        const std::size_t hash = seed ^ (std::hash<std::string_view>{}(key.id) +
                                         0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
        return hash & (slots_.size() - 1);
    }

    /// The slot that holds `key`, or the free slot where it belongs.
    std::size_t find(const HoldKey& key) const {
        const std::size_t mask = slots_.size() - 1;
        std::size_t at = slotOf(key);
        while (slots_[at].used && !(slots_[at].entry.key == key)) at = (at + 1) & mask;
        return at;
    }

    void grow() {
        std::vector<Slot> old(slots_.size() * 2);
        old.swap(slots_);
        for (const auto& slot : old) {
            if (slot.used) slots_[find(slot.entry.key)] = slot;
        }
    }

    std::vector<Slot> slots_;
    std::size_t size_ = 0;
};

Assertion record(std::string_view process, std::string_view type, std::string_view name,
                 double start, double end) {
    return {std::string(process), std::string(type), std::string(name),
            Instant::sinceUnixEpoch(start), Instant::sinceUnixEpoch(end)};
}

/// Records every open hold as an assertion that ends when it was last seen, oldest first, and
/// empties the map. Equal starts fall back to the id, then the PID, so that the order never
/// depends on the map's.
void closeOpenHolds(OpenHolds& holds, std::vector<Assertion>& assertions) {
    if (holds.size() == 0) return;
    auto order = holds.entries();
    std::sort(order.begin(), order.end(), [](const auto* a, const auto* b) {
        return std::tie(a->hold.start, a->key.id, a->key.pid) <
               std::tie(b->hold.start, b->key.id, b->key.pid);
    });
    for (const auto* entry : order) {
        const auto& hold = entry->hold;
        assertions.push_back(record(hold.process, hold.type, hold.name, hold.start, hold.lastSeen));
    }
    holds.clear();
}

void applyAssertion(std::string_view message, const PowerLog::ParsedAssertion& parsed, double time,
                    Decoder& decode, OpenHolds& holds, std::vector<Assertion>& assertions) {
    decode.message(message);
    const HoldKey key{parsed.pid, decode(parsed.id.in(message))};
    const auto process = decode(parsed.process.in(message));
    const auto type = decode(parsed.type.in(message));
    const auto name = decode(parsed.name.in(message));
    const double start = time - parsed.held;
    if (parsed.action == Action::summary) {
        holds.assign(key, OpenHold{process, type, name, start, time});
        return;
    }
    // A closing message is recorded with its own held time, whether or not a hold was open.
    holds.erase(key);
    assertions.push_back(record(process, type, name, start, time));
}

class StretchBuilder {
public:
    StretchBuilder(Instant readAt, std::size_t events)
        : readAt_(readAt), readAtSeconds_(readAt.secondsSinceUnixEpoch()) {
        // Every stretch is opened by an event.
        stretches_.reserve(events);
        PageAdvice::preferHugePages(stretches_.data(), stretches_.capacity() * sizeof(Stretch));
    }

    void add(Event& event) {
        const double t = event.time;
        switch (event.kind) {
            case EventKind::start:
                // A restart ends the open stretch at the last line written before it.
                if (open_) close(std::min(t, std::max(open_->start, event.lastLine)));
                open_ = Open{PowerState::awake, t, std::nullopt};
                break;
            case EventKind::sleepAborted:
                if (open_) close(t);
                open_.reset();
                break;
            case EventKind::state:
                if (open_) close(t);
                open_ = Open{event.state, t, std::move(event.reason)};
                break;
        }
    }

    std::vector<Stretch> finish() {
        if (open_) close(readAtSeconds_);
        return std::move(stretches_);
    }

private:
    struct Open {
        PowerState state;
        double start;
        std::optional<std::string> reason;
    };

    /// Appends the open stretch up to `end` when that leaves it longer than zero.
    void close(double end) {
        if (end <= open_->start) return;
        const Instant endInstant = end == readAtSeconds_ ? readAt_ : Instant::sinceUnixEpoch(end);
        stretches_.push_back({open_->state, Instant::sinceUnixEpoch(open_->start), endInstant,
                              std::move(open_->reason)});
    }

    Instant readAt_;
    double readAtSeconds_;
    std::optional<Open> open_;
    std::vector<Stretch> stretches_;
};

}  // namespace

std::optional<int> PowerLog::parseDigits(std::string_view bytes, std::size_t offset,
                                         std::size_t count) {
    if (offset > bytes.size() || bytes.size() - offset < count) return std::nullopt;
    const int value = readDigits(bytes, offset, count);
    if (value < 0) return std::nullopt;
    return value;
}

std::int64_t PowerLog::daysFromCivil(std::int64_t year, int month, int day) {
    if (month <= 2) year -= 1;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t shiftedMonth = month > 2 ? month - 3 : month + 9;
    const std::int64_t dayOfYear = (153 * shiftedMonth + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

std::optional<double> PowerLog::parseTimestamp(std::string_view stamp) {
    if (stamp.size() < timestampLength) return std::nullopt;
    const auto midnight = stampMidnight(stamp);
    const int clock = stampClock(stamp);
    if (!midnight || clock < 0) return std::nullopt;
    return static_cast<double>(*midnight + clock);
}

std::optional<double> PowerLog::parseDuration(std::string_view heldTime) {
    // Exactly "MM:SS" follows the hours, so the first colon is the one six bytes from the end (a
    // colon among the hours fails their digit test below).
    const std::size_t n = heldTime.size();
    if (n < 7 || heldTime[n - 6] != ':' || heldTime[n - 3] != ':') return std::nullopt;
    const int minutes = readDigits(heldTime, n - 5, 2);
    const int seconds = readDigits(heldTime, n - 2, 2);
    if (minutes < 0 || seconds < 0 || minutes >= 60 || seconds >= 60) return std::nullopt;
    const auto hours = heldTime.substr(0, n - 6);
    const std::int64_t restSeconds = minutes * 60 + seconds;

    // Fifteen digits of hours, in seconds, stay far below 2^63; only longer ones need checking.
    std::int64_t value = 0;
    if (hours.size() <= 15) {
        for (char digit : hours) {
            if (!isDigit(digit)) return std::nullopt;
            value = value * 10 + (digit - '0');
        }
        return static_cast<double>(value * 3600 + restSeconds);
    }
    constexpr auto maximum = std::numeric_limits<std::int64_t>::max();
    for (char digit : hours) {
        if (!isDigit(digit)) return std::nullopt;
        if (value > (maximum - (digit - '0')) / 10) return std::nullopt;
        value = value * 10 + (digit - '0');
    }
    // The total in seconds must fit as well as the hours do.
    if (value > (maximum - restSeconds) / 3600) return std::nullopt;
    return static_cast<double>(value * 3600 + restSeconds);
}

std::optional<PowerLog::ParsedAssertion> PowerLog::parseAssertion(std::string_view message) {
    const std::size_t n = message.size();
    if (n < 5 || !startsWith(message, "PID ")) return std::nullopt;

    // "PID 123(": one to nine digits, then the parenthesis and at least one byte more.
    std::size_t position = 4;
    std::int64_t pid = 0;
    while (position < n && position < 4 + 10 && isDigit(message[position])) {
        pid = pid * 10 + (message[position] - '0');
        ++position;
    }
    const std::size_t digits = position - 4;
    if (digits < 1 || digits > 9 || position + 1 >= n || message[position] != '(') {
        return std::nullopt;
    }
    const std::size_t processStart = position + 1;

    // The process runs to the first ") " that an action word and a space follow; it may itself
    // hold parentheses and spaces.
    std::optional<Action> action;
    std::size_t processEnd = 0;
    std::size_t typeStart = 0;
    for (std::size_t at = processStart; !action; ++at) {
        at = message.find(") ", at);
        if (at == std::string_view::npos) return std::nullopt;
        if (const auto word = actionWordAt(message.substr(at + 2))) {
            action = word->first;
            processEnd = at;
            typeStart = at + 2 + word->second + 1;
        }
    }
    if (*action == Action::created || *action == Action::turnedOn) return std::nullopt;

    std::size_t typeEnd;
    if (startsWith(message.substr(typeStart), kernelAssertion)) {
        typeEnd = typeStart + kernelAssertion.size();
    } else {
        typeEnd = message.find(' ', typeStart);
        if (typeEnd == std::string_view::npos) return std::nullopt;
    }
    if (typeEnd == typeStart || typeEnd + 4 > n) return std::nullopt;

    // Only the last " id:" counts.
    constexpr std::string_view idMarker = " id:";
    const auto idMarkerStart = lastIdMarker(message);
    if (idMarkerStart == std::string_view::npos || idMarkerStart <= typeEnd) return std::nullopt;
    const std::size_t idStart = idMarkerStart + idMarker.size();
    const std::size_t idEnd = std::min(message.find(' ', idStart), n);
    if (idEnd == idStart) return std::nullopt;

    // The held time is the run of digits and colons that ends where the spaces before " id:"
    // begin, with a space in front of it.
    std::size_t heldEnd = idMarkerStart;
    while (heldEnd > typeEnd && message[heldEnd - 1] == ' ') --heldEnd;
    std::size_t heldStart = heldEnd;
    while (heldStart > typeEnd &&
           (isDigit(message[heldStart - 1]) || message[heldStart - 1] == ':')) {
        --heldStart;
    }
    if (heldStart <= typeEnd || message[heldStart - 1] != ' ') return std::nullopt;
    const auto held = parseDuration(message.substr(heldStart, heldEnd - heldStart));
    if (!held) return std::nullopt;

    // The name is optional, and quoted when given.
    std::size_t nameStart = typeEnd;
    std::size_t nameEnd = heldStart;
    while (nameStart < nameEnd && message[nameStart] == ' ') ++nameStart;
    while (nameEnd > nameStart && message[nameEnd - 1] == ' ') --nameEnd;
    if (nameStart < nameEnd) {
        if (nameEnd - nameStart < 2 || message[nameStart] != '"' || message[nameEnd - 1] != '"') {
            return std::nullopt;
        }
        ++nameStart;
        --nameEnd;
    }

    return ParsedAssertion{*action,
                           pid,
                           *held,
                           {processStart, processEnd},
                           {typeStart, typeEnd},
                           {nameStart, nameEnd},
                           {idStart, idEnd}};
}

PowerLog PowerLog::parse(std::string_view text, Instant readAt) {
    const double readAtSeconds = readAt.secondsSinceUnixEpoch();
    StampReader readStamp;
    Decoder decode;
    OpenHolds holds;
    double lastLine = -std::numeric_limits<double>::infinity();
    // Room for more records than a log of this size holds (a few hundred bytes of lines come with
    // each), so that the lists are not moved as they grow; pages never written cost nothing.
    std::vector<Event> events;
    events.reserve(text.size() / 256);
    PageAdvice::preferHugePages(events.data(), events.capacity() * sizeof(Event));
    std::vector<Assertion> assertions;
    assertions.reserve(text.size() / 256);
    PageAdvice::preferHugePages(assertions.data(), assertions.capacity() * sizeof(Assertion));

    const char* const bytes = text.data();
    std::size_t lineStart = 0;
    while (lineStart < text.size()) {
        const void* feed = std::memchr(bytes + lineStart, '\n', text.size() - lineStart);
        const std::size_t lineEnd =
            feed ? static_cast<std::size_t>(static_cast<const char*>(feed) - bytes) : text.size();
        const std::string_view line(bytes + lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;

        if (line.size() < domainStart + 1 || line[timestampLength] != ' ') continue;
        const auto time = readStamp(line);
        if (!time) continue;
        const std::size_t tabAt = findTab(line, domainStart);
        if (tabAt == std::string_view::npos || *time > readAtSeconds) continue;

        std::string_view domain = line.substr(domainStart, tabAt - domainStart);
        domain.remove_suffix(trailingSpaces(domain));
        std::string_view message = line.substr(tabAt + 1);
        while (!message.empty() && (message.back() == ' ' || message.back() == '\r')) {
            message.remove_suffix(1);
        }

        // The domain names are ASCII, so comparing the raw bytes matches comparing decoded text.
        if (domain == "Sleep") {
            if (startsWith(message, "Entering Sleep state")) {
                events.push_back(
                    {EventKind::state, PowerState::asleep, *time, sleepReason(message), lastLine});
            } else if (startsWith(message, "Entering DarkWake state")) {
                events.push_back({EventKind::state, PowerState::darkWake, *time,
                                  sleepReason(message), lastLine});
            }
        } else if (domain == "DarkWake") {
            events.push_back(
                {EventKind::state, PowerState::darkWake, *time, wakeReason(message), lastLine});
        } else if (domain == "Wake") {
            events.push_back(
                {EventKind::state, PowerState::awake, *time, wakeReason(message), lastLine});
        } else if (domain == "Start") {
            closeOpenHolds(holds, assertions);
            events.push_back({EventKind::start, PowerState::awake, *time, std::nullopt, lastLine});
        } else if (domain == "SleepAborted") {
            events.push_back(
                {EventKind::sleepAborted, PowerState::awake, *time, std::nullopt, lastLine});
        } else if (domain == "Assertions") {
            if (const auto parsed = parseAssertion(message)) {
                applyAssertion(message, *parsed, *time, decode, holds, assertions);
            }
        }
        lastLine = std::max(lastLine, *time);
    }

    // Events at equal times keep their text order. A log is nearly always in time order already.
    const auto earlier = [](const Event& a, const Event& b) { return a.time < b.time; };
    if (!std::is_sorted(events.begin(), events.end(), earlier)) {
        std::stable_sort(events.begin(), events.end(), earlier);
    }
    StretchBuilder builder(readAt, events.size());
    for (auto& event : events) builder.add(event);
    PowerLog log{builder.finish(), std::move(assertions)};
    closeOpenHolds(holds, log.assertions);
    return log;
}

}  // namespace DormiscopeCore
