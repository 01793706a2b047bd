/*
 * Stores each distinct text, and each distinct trio of assertion texts, once in open-addressed
 * hash tables and returns references to the stored copies. A record's three fields go through the
 * text table too, so equal fields in different records share one allocation.
 */
#include "DormiscopeCore/log/StringTable.h"

#include <bit>
#include <cstring>
#include <utility>

namespace DormiscopeCore::parser {

namespace {

constinit const SharedString emptyString;

}  // namespace

template <typename Value>
template <typename Matches, typename Make>
const Value& StringTable::Slots<Value>::find(std::uint64_t hash, const Matches& matches,
                                             const Make& make) {
    std::size_t mask = slots_.size() - 1;
    // The slot count stays a power of two, so masking the hash picks a slot and wraps the probe at
    // the end.
    std::size_t at = hash & mask;
    for (; slots_[at].used; at = (at + 1) & mask) {
        if (slots_[at].hash == hash && matches(slots_[at].value)) return slots_[at].value;
    }
    // The table doubles before an insert would fill it past half: at 256 slots it holds 128
    // entries, and the 129th doubles it to 512. Growing moves every value, so references returned
    // earlier no longer point at it.
    if ((size_ + 1) * 2 > slots_.size()) {
        std::vector<Slot> old(slots_.size() * 2);
        old.swap(slots_);
        mask = slots_.size() - 1;
        for (auto& slot : old) {
            if (!slot.used) continue;
            std::size_t free = slot.hash & mask;
            while (slots_[free].used) free = (free + 1) & mask;
            slots_[free] = std::move(slot);
        }
        // The free slot found before growing belongs to the old table, so it is searched for
        // again.
        for (at = hash & mask; slots_[at].used;) at = (at + 1) & mask;
    }
    slots_[at] = {true, hash, make()};
    ++size_;
    return slots_[at].value;
}

const SharedString& StringTable::operator()(std::string_view text) {
    // All empty texts map to one static empty string and never take a slot.
    if (text.empty()) return emptyString;
    return texts_.find(
        hashOf(text), [&](const SharedString& known) { return sameText(known, text); },
        [&] { return SharedString(text); });
}

const RecordTexts& StringTable::operator()(std::string_view process, std::string_view type,
                                           std::string_view name) {
    // Rotated, so that the same texts in other fields give another hash.
    const std::uint64_t hash =
        hashOf(process) ^ std::rotl(hashOf(type), 21) ^ std::rotl(hashOf(name), 42);
    return records_.find(
        hash,
        [&](const RecordTexts& known) {
            return sameText(known.process, process) && sameText(known.type, type) &&
                   sameText(known.name, name);
        },
        [&] {
            return RecordTexts{(*this)(process), (*this)(type), (*this)(name)};
        });
}

}  // namespace DormiscopeCore::parser
