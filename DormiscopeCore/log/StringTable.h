#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "DormiscopeCore/log/SharedString.h"

// The parts of `PowerLog::parse`, for its own use.
namespace DormiscopeCore::parser {

/// A hash of a short text, read eight bytes at a time.
inline std::uint64_t hashOf(std::string_view text) {
    constexpr std::uint64_t multiplier = 0x9E3779B97F4A7C15ULL;
    const auto load = [&](std::size_t at, std::size_t count) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + at, count);
        return word;
    };
    const std::size_t size = text.size();
    std::uint64_t hash = size * multiplier;
    const auto mix = [&](std::uint64_t word) { hash = (std::rotl(hash, 23) ^ word) * multiplier; };
    // The last piece overlaps the one before it rather than being read byte by byte.
    if (size >= 8) {
        for (std::size_t at = 0; at + 8 < size; at += 8) mix(load(at, 8));
        mix(load(size - 8, 8));
    } else if (size >= 4) {
        mix(load(0, 4) | load(size - 4, 4) << 32);
    } else if (size > 0) {
        mix(load(0, 1) | load(size / 2, 1) << 8 | load(size - 1, 1) << 16);
    }
    // The last piece moves the high bits most: fold them into the low ones, which pick the slot.
    hash ^= hash >> 32;
    hash *= multiplier;
    return hash ^ (hash >> 29);
}

/// Whether two texts are equal, compared eight bytes at a time in place: the texts are short,
/// and a library call costs more than comparing them.
inline bool sameText(std::string_view a, std::string_view b) {
    const std::size_t size = a.size();
    if (size != b.size()) return false;
    if (size < 8) return a == b;
    const auto word = [](std::string_view text, std::size_t at) {
        std::uint64_t value;
        std::memcpy(&value, text.data() + at, 8);
        return value;
    };
    for (std::size_t at = 0; at + 8 < size; at += 8) {
        if (word(a, at) != word(b, at)) return false;
    }
    return word(a, size - 8) == word(b, size - 8);
}

/// The texts an assertion record holds.
struct RecordTexts {
    SharedString process;
    SharedString type;
    SharedString name;
};

/// One shared string for each distinct text, so that the records of a parse hold each of the few
/// texts they repeat (process names, assertion types and names, reasons) once. What a look-up
/// returns stays valid until the next one.
class StringTable {
public:
    /// The shared string of `text`, made the first time the text is asked for.
    const SharedString& operator()(std::string_view text);
    /// The shared texts of an assertion record, made the first time the three come together: one
    /// look-up where three would do, as a log repeats whole records more than it varies them.
    const RecordTexts& operator()(std::string_view process, std::string_view type,
                                  std::string_view name);

private:
    /// Open addressing with linear probing in a table of a power-of-two size, at most half full.
    template <typename Value>
    class Slots {
    public:
        /// The value stored under `hash` for which `matches` holds, or else the one `make` gives,
        /// stored.
        template <typename Matches, typename Make>
        const Value& find(std::uint64_t hash, const Matches& matches, const Make& make);

    private:
        struct Slot {
            bool used = false;
            std::uint64_t hash = 0;
            Value value;
        };

        std::vector<Slot> slots_ = std::vector<Slot>(256);
        std::size_t size_ = 0;
    };

    Slots<SharedString> texts_;
    Slots<RecordTexts> records_;
};

}  // namespace DormiscopeCore::parser
