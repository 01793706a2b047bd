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

/// One shared string for each distinct text, so that the records of a parse hold each of the few
/// texts they repeat (process names, assertion types and names) once: open addressing with linear
/// probing in a table of a power-of-two size.
class StringTable {
public:
    StringTable() : slots_(minimumSlots) {}

    /// The shared string of `text`, made the first time the text is asked for.
    const SharedString& operator()(std::string_view text);

private:
    static constexpr std::size_t minimumSlots = 256;

    /// A slot whose text is empty is free: the empty text is never stored.
    struct Slot {
        std::uint64_t hash = 0;
        SharedString text;
    };

    std::size_t find(std::uint64_t hash, std::string_view text) const;
    void grow();

    std::vector<Slot> slots_;
    std::size_t size_ = 0;
};

}  // namespace DormiscopeCore::parser
