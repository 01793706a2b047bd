#include "DormiscopeCore/log/OpenHolds.h"

#include <algorithm>
#include <tuple>

namespace DormiscopeCore::parser {

namespace {

Assertion record(StringTable& strings, std::string_view process, std::string_view type,
                 std::string_view name, double start, double end) {
    return {strings(process), strings(type), strings(name), Instant::sinceUnixEpoch(start),
            Instant::sinceUnixEpoch(end)};
}

}  // namespace

void OpenHolds::assign(const HoldKey& key, const OpenHold& hold) {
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

void OpenHolds::erase(const HoldKey& key) {
    std::size_t at = find(key);
    if (!slots_[at].used) return;
    --size_;
    // Move back each later entry of the run that the gap would hide from its own slot.
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t next = (at + 1) & mask; slots_[next].used; next = (next + 1) & mask) {
        const std::size_t home = slotOf(slots_[next].entry.key);
        const bool stays = at <= next ? (at < home && home <= next) : (at < home || home <= next);
        if (stays) continue;
        slots_[at] = slots_[next];
        at = next;
    }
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

std::size_t OpenHolds::slotOf(const HoldKey& key) const {
    const std::uint64_t hash = hashOf(key.id) ^ static_cast<std::uint64_t>(key.pid);
    return (hash ^ (hash >> 29)) & (slots_.size() - 1);
}

std::size_t OpenHolds::find(const HoldKey& key) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = slotOf(key);
    while (slots_[at].used && !(slots_[at].entry.key == key)) at = (at + 1) & mask;
    return at;
}

void OpenHolds::grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    for (const auto& slot : old) {
        if (slot.used) slots_[find(slot.entry.key)] = slot;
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
    const double start = time - parsed.held;
    if (parsed.action == PowerLog::AssertionAction::summary) {
        holds.assign(key, OpenHold{process, type, name, start, time});
        return;
    }
    // A closing message is recorded with its own held time, whether or not a hold was open.
    holds.erase(key);
    assertions.push_back(record(strings, process, type, name, start, time));
}

}  // namespace DormiscopeCore::parser
