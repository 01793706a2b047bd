/*
 * Implements the open-hold table and the two steps that turn holds into assertions. applyAssertion
 * decodes a message's pieces, then either opens or replaces a hold on a Summary, or erases the
 * hold and records an assertion at once. closeOpenHolds records whatever is still open, in a fixed
 * order, and empties the table. Each slot keeps its key's hash, so find compares hashes before
 * texts and grow never hashes a key again. erase shifts later entries back instead of leaving
 * markers, so probe runs never have holes.
 */
#include "DormiscopeCore/log/OpenHolds.h"

#include <algorithm>
#include <tuple>

namespace DormiscopeCore::parser {

namespace {

Assertion record(StringTable& strings, std::string_view process, std::string_view type,
                 std::string_view name, double start, double end) {
    const auto& texts = strings(process, type, name);
    return {texts.process, texts.type, texts.name, Instant::sinceUnixEpoch(start),
            Instant::sinceUnixEpoch(end)};
}

}  // namespace

void OpenHolds::assign(const HoldKey& key, const OpenHold& hold) {
    const std::uint64_t hash = hashOf(key);
    std::size_t at = find(key, hash);
    if (!slots_[at].used) {
        // Keeps the table at most half full: with 64 slots and 32 keys, a 33rd gives 66 > 64 and
        // doubles the table first, after which the slot must be found again.
        if ((size_ + 1) * 2 > slots_.size()) {
            grow();
            at = find(key, hash);
        }
        ++size_;
    }
    slots_[at] = {true, hash, {key, hold}};
}

void OpenHolds::erase(const HoldKey& key) {
    std::size_t at = find(key, hashOf(key));
    if (!slots_[at].used) return;
    --size_;
    // Move back each later entry of the run that the gap would hide from its own slot.
    const std::size_t mask = slots_.size() - 1;
    // Stops at the first free slot, which ends the probe run.
    for (std::size_t next = (at + 1) & mask; slots_[next].used; next = (next + 1) & mask) {
        const std::size_t home = slots_[next].hash & mask;
        // An entry may stay only if its home lies cyclically in (at, next]; for example, with at 5
        // and next 7, an entry homed at 6 stays and one homed at 4 moves to 5.
        const bool stays = at <= next ? (at < home && home <= next) : (at < home || home <= next);
        if (stays) continue;
        slots_[at] = slots_[next];
        at = next;
    }
    // The slot last moved from becomes the one free slot.
    slots_[at].used = false;
}

std::vector<const OpenHolds::Entry*> OpenHolds::entries() const {
    std::vector<const Entry*> entries;
    entries.reserve(size_);
    for (const auto& slot : slots_) {
        if (slot.used) entries.push_back(&slot.entry);
    }
    return entries;
}

void OpenHolds::clear() {
    slots_.assign(minimumSlots, Slot{});
    size_ = 0;
}

std::uint64_t OpenHolds::hashOf(const HoldKey& key) {
    const std::uint64_t hash = parser::hashOf(key.id) ^ static_cast<std::uint64_t>(key.pid);
    // Folds high bits down, since the mask keeps only the low ones.
    return hash ^ (hash >> 29);
}

std::size_t OpenHolds::find(const HoldKey& key, std::uint64_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = hash & mask;
    while (slots_[at].used) {
        const auto& known = slots_[at];
        if (known.hash == hash && known.entry.key.pid == key.pid &&
            sameText(known.entry.key.id, key.id)) {
            break;
        }
        at = (at + 1) & mask;
    }
    return at;
}

void OpenHolds::grow() {
    // Doubling keeps the size a power of two, so the mask stays valid; keys are distinct, so
    // reinsertion needs no comparison.
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const auto& slot : old) {
        if (!slot.used) continue;
        std::size_t at = slot.hash & mask;
        while (slots_[at].used) at = (at + 1) & mask;
        slots_[at] = slot;
    }
}

void closeOpenHolds(OpenHolds& holds, StringTable& strings, std::vector<Assertion>& assertions) {
    if (holds.size() == 0) return;
    auto order = holds.entries();
    std::sort(order.begin(), order.end(), [](const auto* a, const auto* b) {
        return std::tie(a->hold.start, a->key.id, a->key.pid) <
               std::tie(b->hold.start, b->key.id, b->key.pid);
    });
    for (const auto* entry : order) {
        const auto& hold = entry->hold;
        assertions.push_back(
            record(strings, hold.process, hold.type, hold.name, hold.start, hold.lastSeen));
    }
    holds.clear();
}

void applyAssertion(std::string_view message, const PowerLog::ParsedAssertion& parsed, double time,
                    Decoder& decode, OpenHolds& holds, StringTable& strings,
                    std::vector<Assertion>& assertions) {
    decode.message(message);
    const HoldKey key{parsed.pid, decode(parsed.id.in(message))};
    const auto process = decode(parsed.process.in(message));
    const auto type = decode(parsed.type.in(message));
    const auto name = decode(parsed.name.in(message));
    // A line at 1000 s holding "0:10:00" gives a start of 400 s.
    const double start = time - parsed.held;
    if (parsed.action == PowerLog::AssertionAction::summary) {
        // lastSeen is this Summary's time, so a hold never closed ends at its latest Summary.
        holds.assign(key, OpenHold{process, type, name, start, time});
        return;
    }
    // A closing message is recorded with its own held time, whether or not a hold was open.
    holds.erase(key);
    assertions.push_back(record(strings, process, type, name, start, time));
}

}  // namespace DormiscopeCore::parser
