#include "DormiscopeCore/platform/linux/PropertyListBounds.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace DormiscopeCore::platform {

namespace {

constexpr auto none = std::string_view::npos;

/// The position just after the first `end` at or after `from`, stepping over double-quoted texts
/// when `quoted`, as libplist does inside tags; `none` when there is none, or when `stopAt` comes
/// first outside quotes.
std::size_t after(std::string_view bytes, std::size_t from, std::string_view end, bool quoted,
                  char stopAt = '\0') {
    for (std::size_t at = from; at < bytes.size(); ++at) {
        if (bytes.substr(at).starts_with(end)) return at + end.size();
        if (stopAt != '\0' && bytes[at] == stopAt) return none;
        if (quoted && bytes[at] == '"') {
            at = bytes.find('"', at + 1);
            if (at == none) return none;
        }
    }
    return none;
}

/// An unsigned big-endian number of `width` bytes (1 to 8) at `at`.
std::uint64_t bigEndian(std::string_view bytes, std::size_t at, std::size_t width) {
    std::uint64_t value = 0;
    for (std::size_t index = 0; index < width; ++index) {
        value = value << 8 | static_cast<unsigned char>(bytes[at + index]);
    }
    return value;
}

/// The object references of one object of a binary property list.
struct References {
    bool container = false;
    /// Where the first reference is, and how many follow (a dictionary's keys, then its values).
    std::size_t at = 0;
    std::uint64_t count = 0;
};

/// The layout of a binary property list, from its trailer: the objects lie between the header
/// and the offset table, which gives each object's position.
class BinaryLayout {
public:
    /// Absent when the trailer does not describe a table and objects inside `bytes`.
    static std::optional<BinaryLayout> read(std::string_view bytes) {
        constexpr std::size_t header = 8;
        constexpr std::size_t trailer = 32;
        if (bytes.size() < header + trailer || !bytes.starts_with("bplist00")) return std::nullopt;
        BinaryLayout layout;
        layout.bytes_ = bytes;
        const std::size_t end = bytes.size() - trailer;
        layout.offsetSize_ = static_cast<unsigned char>(bytes[end + 6]);
        layout.referenceSize_ = static_cast<unsigned char>(bytes[end + 7]);
        layout.count_ = bigEndian(bytes, end + 8, 8);
        layout.top_ = bigEndian(bytes, end + 16, 8);
        const std::uint64_t table = bigEndian(bytes, end + 24, 8);
        const auto valid = [](std::size_t size) { return size >= 1 && size <= 8; };
        if (!valid(layout.offsetSize_) || !valid(layout.referenceSize_) || table < header ||
            table > end || layout.count_ == 0 ||
            layout.count_ > (end - table) / layout.offsetSize_ || layout.top_ >= layout.count_) {
            return std::nullopt;
        }
        layout.table_ = static_cast<std::size_t>(table);
        return layout;
    }

    std::uint64_t count() const { return count_; }
    std::uint64_t top() const { return top_; }

    /// The references of object `index`; absent when the object or its references lie outside
    /// the objects.
    std::optional<References> references(std::uint64_t index) const {
        const std::uint64_t offset = bigEndian(bytes_, table_ + index * offsetSize_, offsetSize_);
        if (offset < 8 || offset >= table_) return std::nullopt;
        auto at = static_cast<std::size_t>(offset);
        const auto marker = static_cast<unsigned char>(bytes_[at++]);
        const unsigned kind = marker >> 4;
        // Arrays, sets and dictionaries hold references; everything else holds none.
        if (kind != 0xA && kind != 0xC && kind != 0xD) return References{};
        std::uint64_t count = marker & 0xF;
        if (count == 0xF) {
            // A larger count follows as an integer object of 1, 2, 4 or 8 bytes.
            if (at >= table_) return std::nullopt;
            const auto sizeMarker = static_cast<unsigned char>(bytes_[at++]);
            const std::size_t width = std::size_t{1} << (sizeMarker & 0xF);
            if (sizeMarker >> 4 != 1 || width > 8 || width > table_ - at) return std::nullopt;
            count = bigEndian(bytes_, at, width);
            at += width;
        }
        const std::uint64_t perEntry = kind == 0xD ? 2 : 1;
        if (count > (table_ - at) / referenceSize_ / perEntry) return std::nullopt;
        return References{true, at, count * perEntry};
    }

    /// Reference `number` of `references`.
    std::uint64_t reference(const References& references, std::uint64_t number) const {
        return bigEndian(bytes_, references.at + number * referenceSize_, referenceSize_);
    }

private:
    std::string_view bytes_;
    std::size_t offsetSize_ = 0;
    std::size_t referenceSize_ = 0;
    std::uint64_t count_ = 0;
    std::uint64_t top_ = 0;
    std::size_t table_ = 0;
};

}  // namespace

bool xmlWithinBounds(std::string_view bytes, PropertyListBounds bounds) {
    const auto deepest = static_cast<std::size_t>(bounds.depth) + 2;
    std::size_t depth = 0;
    for (auto at = bytes.find('<'); at != none; at = bytes.find('<', at)) {
        const auto rest = bytes.substr(at);
        std::size_t next = none;
        if (rest.starts_with("<?")) {
            next = after(bytes, at + 2, "?>", true);
        } else if (rest.starts_with("<!--")) {
            next = after(bytes, at + 4, "-->", false);
        } else if (rest.starts_with("<![CDATA[")) {
            next = after(bytes, at + 9, "]]>", false);
        } else if (rest.starts_with("<!")) {
            // A document type declaration. An internal subset could declare what libplist reads
            // in its own way; a property list has none.
            next = after(bytes, at + 2, ">", true, '[');
        } else if (rest.starts_with("</")) {
            next = after(bytes, at + 2, ">", true, '<');
            if (depth == 0) return false;
            --depth;
        } else {
            next = after(bytes, at + 1, ">", true, '<');
            // An element written as <name/> holds nothing.
            if (next != none && bytes[next - 2] != '/' && ++depth > deepest) return false;
        }
        if (next == none) return false;
        at = next;
    }
    return true;
}

bool binaryWithinBounds(std::string_view bytes, PropertyListBounds bounds) {
    const auto layout = BinaryLayout::read(bytes);
    if (!layout) return false;
    // Each object is walked once, however often it is named: what it adds, wherever it stands,
    // is known from then on. A container's height counts itself and the containers inside it.
    constexpr int unseen = -1;
    constexpr int walking = -2;
    std::vector<int> heights(layout->count(), unseen);
    std::vector<std::size_t> sizes(layout->count(), 0);
    struct Container {
        std::uint64_t index;
        References references;
        std::uint64_t next = 0;
        int height = 1;
        std::size_t size = 1;
    };
    // The containers from the top level down to the one being walked; never deeper than the
    // bounds allow.
    std::vector<Container> path;
    // Adds a finished object to the container it stands in; false when that grows too large.
    const auto addToParent = [&](std::uint64_t index) {
        if (path.empty()) return sizes[index] <= bounds.values;
        auto& parent = path.back();
        parent.height = std::max(parent.height, heights[index] + 1);
        parent.size += sizes[index];
        return parent.size <= bounds.values;
    };
    // Walks into object `index`, or accounts for it at once when it holds nothing or was walked
    // before. False when it breaks the bounds or the file's layout.
    const auto reach = [&](std::uint64_t index) {
        if (index >= layout->count() || heights[index] == walking) return false;
        if (heights[index] == unseen) {
            const auto references = layout->references(index);
            if (!references) return false;
            if (references->container) {
                if (path.size() >= static_cast<std::size_t>(bounds.depth)) return false;
                heights[index] = walking;
                path.push_back({index, *references});
                return true;
            }
            heights[index] = 0;
            sizes[index] = 1;
        }
        if (path.size() + static_cast<std::size_t>(heights[index]) >
            static_cast<std::size_t>(bounds.depth)) {
            return false;
        }
        return addToParent(index);
    };
    if (!reach(layout->top())) return false;
    while (!path.empty()) {
        auto& container = path.back();
        if (container.next < container.references.count) {
            if (!reach(layout->reference(container.references, container.next++))) return false;
            continue;
        }
        const Container done = container;
        path.pop_back();
        heights[done.index] = done.height;
        sizes[done.index] = done.size;
        if (!addToParent(done.index)) return false;
    }
    return true;
}

}  // namespace DormiscopeCore::platform
