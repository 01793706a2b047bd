#include "DormiscopeCore/log/StringTable.h"

#include <cstring>
#include <utility>

namespace DormiscopeCore::parser {

namespace {

constinit const SharedString emptyString;

/// Whether two texts are equal, compared eight bytes at a time in place: the texts are short,
/// and a library call costs more than comparing them.
bool equal(std::string_view a, std::string_view b) {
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

}  // namespace

const SharedString& StringTable::operator()(std::string_view text) {
    if (text.empty()) return emptyString;
    const std::uint64_t hash = hashOf(text);
    std::size_t at = find(hash, text);
    if (slots_[at].text.empty()) {
        if ((size_ + 1) * 2 > slots_.size()) {
            grow();
            at = find(hash, text);
        }
        slots_[at] = {hash, SharedString(text)};
        ++size_;
    }
    return slots_[at].text;
}

std::size_t StringTable::find(std::uint64_t hash, std::string_view text) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = hash & mask;
    while (!slots_[at].text.empty() && !(slots_[at].hash == hash && equal(slots_[at].text, text))) {
        at = (at + 1) & mask;
    }
    return at;
}

void StringTable::grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    for (auto& slot : old) {
        if (!slot.text.empty()) slots_[find(slot.hash, slot.text)] = std::move(slot);
    }
}

}  // namespace DormiscopeCore::parser
