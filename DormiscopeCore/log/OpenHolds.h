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

/// The text of the pieces of the messages of a log as views that last for the whole parse: the
/// pieces themselves when the message is well-formed UTF-8, as nearly every one is, else their
/// repaired copies, kept here. Pieces end at ASCII delimiters, which never lie within a multi-byte
/// sequence, so a piece of a well-formed message is itself well-formed.
class Decoder {
public:
    /// Decodes the messages of `text`.
    explicit Decoder(std::string_view text) : text_(text), illFormed_(firstIllFormedUtf8(text)) {}

    /// Starts on a new message: a view of the text at or after the messages before it.
    void message(std::string_view message) {
        // A message lies between ASCII bytes, so it is well-formed on its own exactly when no
        // ill-formed sequence of the whole text begins within it. The text is looked through once,
        // from one ill-formed byte to the next as the messages pass them. Starting again one byte
        // after an ill-formed sequence begins may find the rest of that sequence, never a byte of
        // a well-formed one.
        const auto begin = static_cast<std::size_t>(message.data() - text_.data());
        while (illFormed_ < begin) {
            illFormed_ += 1 + firstIllFormedUtf8(text_.substr(illFormed_ + 1));
        }
        wellFormed_ = illFormed_ >= begin + message.size();
    }

    std::string_view operator()(std::string_view piece) {
        if (wellFormed_) return piece;
        return repaired_.emplace_back(repairUtf8(piece));
    }

private:
    std::string_view text_;
    /// Where the first ill-formed sequence at or after the last message begins, or the text's size.
    std::size_t illFormed_;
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
