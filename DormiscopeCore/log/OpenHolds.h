#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "DormiscopeCore/log/PowerLog.h"
#include "DormiscopeCore/log/StringTable.h"
#include "DormiscopeCore/log/Utf8.h"

// The parts of `PowerLog::parse`, for its own use. Times are seconds since 1970.
namespace DormiscopeCore::parser {

// The open holds keep views of the log's text, which stays valid for the whole parse, and look up
// shared strings only for the assertions they become.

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
    void assign(const HoldKey& key, const OpenHold& hold);
    void erase(const HoldKey& key);
    /// Every open hold, in no particular order.
    std::vector<const Entry*> entries() const;
    /// Empties the table, and shrinks it back so that emptying it again stays cheap.
    void clear();

private:
    static constexpr std::size_t minimumSlots = 64;

    struct Slot {
        bool used = false;
        /// The hash of the key, kept so that moving entries never hashes their keys again.
        std::uint64_t hash = 0;
        Entry entry;
    };

    static std::uint64_t hashOf(const HoldKey& key);
    /// The slot that holds `key`, or the free slot where it belongs.
    std::size_t find(const HoldKey& key, std::uint64_t hash) const;
    void grow();

    std::vector<Slot> slots_;
    std::size_t size_ = 0;
};

/// The text of the pieces of a message as views that last for the whole parse: the pieces
/// themselves when the message is well-formed UTF-8, as nearly every one is, else their repaired
/// copies, kept here. Pieces end at ASCII delimiters, which never lie within a multi-byte
/// sequence, so a piece of a well-formed message is itself well-formed.
class Decoder {
public:
    /// Starts on a new message.
    // Checked on its own while the line is in the cache: a pass over the whole text costs as much.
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

/// Applies the parsed "Assertions" message `message` of a line at `time`: a Summary opens or
/// replaces the hold under its PID and id; any other action closes that hold and records an
/// assertion from its own held time, whether or not a hold was open.
void applyAssertion(std::string_view message, const PowerLog::ParsedAssertion& parsed, double time,
                    Decoder& decode, OpenHolds& holds, StringTable& strings,
                    std::vector<Assertion>& assertions);

/// Records every open hold as an assertion that ends when it was last seen, oldest first, and
/// empties the map. Equal starts fall back to the id, then the PID, so that the order never
/// depends on the map's.
void closeOpenHolds(OpenHolds& holds, StringTable& strings, std::vector<Assertion>& assertions);

}  // namespace DormiscopeCore::parser
