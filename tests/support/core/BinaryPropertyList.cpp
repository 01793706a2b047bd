/*
 * Writes a binary property list by hand: each call encodes one object on its own and numbers it by
 * its place in objects_, and containers hold those numbers as four-byte references. bytes then
 * lays the objects out after the header, followed by the offset table and the trailer that points
 * at it.
 */
#include "BinaryPropertyList.h"

namespace {

// Writes the low `width` bytes of value, most significant first: 0x0102 at width 4 gives 00 00 01
// 02.
void appendBigEndian(std::string& bytes, std::uint64_t value, int width) {
    for (int shift = (width - 1) * 8; shift >= 0; shift -= 8) {
        bytes += static_cast<char>((value >> shift) & 0xFF);
    }
}

// References take four bytes, the offsets in the table eight.
constexpr int referenceSize = 4;
constexpr int offsetSize = 8;

/// The marker of an object of `kind` with `count` parts: in its low four bits, or in an integer
/// of four bytes after it.
std::string marker(unsigned kind, std::uint64_t count) {
    std::string bytes;
    // Counts below 15 fit beside the kind, because 0xF there says the count follows; a string of
    // 20 characters gets 0xF, the byte 0x12, then 00 00 00 14.
    if (count < 15) {
        bytes += static_cast<char>(kind << 4 | count);
    } else {
        bytes += static_cast<char>(kind << 4 | 0xF);
        bytes += static_cast<char>(0x12);
        appendBigEndian(bytes, count, 4);
    }
    return bytes;
}

}  // namespace

BinaryPropertyList::Object BinaryPropertyList::add(std::string encoded) {
    objects_.push_back(std::move(encoded));
    return objects_.size() - 1;
}

BinaryPropertyList::Object BinaryPropertyList::ascii(const std::string& text) {
    return add(marker(0x5, text.size()) + text);
}

BinaryPropertyList::Object BinaryPropertyList::integer(std::uint8_t value) {
    return add(std::string{'\x10', static_cast<char>(value)});
}

BinaryPropertyList::Object BinaryPropertyList::array(const std::vector<Object>& items) {
    auto encoded = marker(0xA, items.size());
    for (const auto item : items) appendBigEndian(encoded, item, referenceSize);
    return add(std::move(encoded));
}

BinaryPropertyList::Object BinaryPropertyList::dictionary(
    const std::vector<std::pair<Object, Object>>& entries) {
    // Every key's reference comes first, then every value's in the same order.
    auto encoded = marker(0xD, entries.size());
    for (const auto& entry : entries) appendBigEndian(encoded, entry.first, referenceSize);
    for (const auto& entry : entries) appendBigEndian(encoded, entry.second, referenceSize);
    return add(std::move(encoded));
}

std::string BinaryPropertyList::bytes(Object top) const {
    std::string file = "bplist00";
    std::vector<std::uint64_t> offsets;
    for (const auto& object : objects_) {
        // Offsets count from the start of the file, header included, so the first object lies at
        // 8.
        offsets.push_back(file.size());
        file += object;
    }
    const std::uint64_t table = file.size();
    for (const auto offset : offsets) appendBigEndian(file, offset, offsetSize);
    // The trailer: six unused bytes, the two sizes, then the object count, top object and table
    // offset in eight bytes each.
    file += std::string(6, '\0');
    file += static_cast<char>(offsetSize);
    file += static_cast<char>(referenceSize);
    appendBigEndian(file, objects_.size(), 8);
    appendBigEndian(file, top, 8);
    appendBigEndian(file, table, 8);
    return file;
}
