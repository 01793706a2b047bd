#include "DormiscopeCore/platform/linux/PowerPreferences.h"

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <plist/plist.h>
#include <string>

#include "DormiscopeCore/platform/SystemPower.h"
#include "DormiscopeCore/platform/linux/PropertyListBounds.h"
#include "DormiscopeCore/system/FileContents.h"

// The preferences file is a property list as on the Mac; libplist reads both of its encodings.
namespace DormiscopeCore::platform {

namespace {

struct NodeFree {
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};

// libplist hands out text and bytes that the caller frees with free().
struct MemoryFree {
    void operator()(void* memory) const { std::free(memory); }
};
template <typename T>
using Owned = std::unique_ptr<T, MemoryFree>;

std::string takeText(char* text) {
    const Owned<char> owned(text);
    return owned ? std::string(owned.get()) : std::string();
}

/// How deep containers may nest in a preferences file, and how many values it may hold. Real ones
/// nest two or three levels and hold a few hundred values at most; the limits keep libplist, the
/// conversion and the property list it makes (whose copies, comparisons and destruction all go
/// down one level per call) far from the end of the stack, and each read within milliseconds.
constexpr int maximumDepth = 64;
constexpr PropertyListBounds bounds{.depth = maximumDepth, .values = 100'000};

/// Thrown when containers nest deeper than `maximumDepth`: the file counts as unreadable.
struct TooDeep {};

std::optional<PropertyList> convert(plist_t node, int depth);

/// The text of the dictionary key `key`. libplist's key accessor stops the process on a key that
/// holds a NUL character, which a binary file can carry; written out alone in the binary encoding
/// and read back, the key becomes a string node, whose text can be read with its length.
std::optional<std::string> keyText(plist_t key) {
    char* rawBytes = nullptr;
    std::uint32_t length = 0;
    plist_to_bin(key, &rawBytes, &length);
    const Owned<char> bytes(rawBytes);
    if (!bytes) return std::nullopt;
    plist_t rawCopy = nullptr;
    plist_from_bin(bytes.get(), length, &rawCopy);
    const std::unique_ptr<void, NodeFree> copy(rawCopy);
    std::uint64_t textLength = 0;
    const char* text = copy ? plist_get_string_ptr(rawCopy, &textLength) : nullptr;
    if (!text) return std::nullopt;
    return std::string(text, textLength);
}

/// The dictionary `node`, which is `depth` containers deep (the top level is 1).
PropertyList::Dictionary convertDictionary(plist_t node, int depth) {
    if (depth > maximumDepth) throw TooDeep{};
    PropertyList::Dictionary dictionary;
    plist_dict_iter rawIterator = nullptr;
    plist_dict_new_iter(node, &rawIterator);
    const Owned<void> iterator(rawIterator);
    while (true) {
        plist_t item = nullptr;
        plist_dict_next_item(node, rawIterator, nullptr, &item);
        if (!item) break;
        auto text = keyText(plist_dict_item_get_key(item));
        if (!text) continue;
        if (auto value = convert(item, depth + 1))
            dictionary.insert_or_assign(std::move(*text), std::move(*value));
    }
    return dictionary;
}

// Every kind of node that a parsed file holds has a value; a node without one (libplist's
// "none") is left out of its container. `depth` counts the containers around `node`.
std::optional<PropertyList> convert(plist_t node, int depth) {
    switch (plist_get_node_type(node)) {
        case PLIST_DICT:
            return convertDictionary(node, depth);
        case PLIST_ARRAY: {
            if (depth > maximumDepth) throw TooDeep{};
            PropertyList::Array array;
            const auto size = plist_array_get_size(node);
            for (std::uint32_t index = 0; index < size; ++index) {
                if (auto item = convert(plist_array_get_item(node, index), depth + 1))
                    array.push_back(std::move(*item));
            }
            return array;
        }
        case PLIST_STRING: {
            // Read in place with its length: a string may hold NUL characters, and libplist's
            // copying accessor stops the process on those.
            std::uint64_t length = 0;
            const char* text = plist_get_string_ptr(node, &length);
            return text ? std::string(text, length) : std::string();
        }
        case PLIST_KEY: {
            char* text = nullptr;
            plist_get_key_val(node, &text);
            return takeText(text);
        }
        case PLIST_UINT: {
            // libplist keeps every integer as unsigned 64 bits; negative ones come back in two's
            // complement.
            std::uint64_t integer = 0;
            plist_get_uint_val(node, &integer);
            return static_cast<std::int64_t>(integer);
        }
        case PLIST_UID: {
            std::uint64_t uid = 0;
            plist_get_uid_val(node, &uid);
            return static_cast<std::int64_t>(uid);
        }
        case PLIST_REAL: {
            double real = 0;
            plist_get_real_val(node, &real);
            return real;
        }
        case PLIST_BOOLEAN: {
            std::uint8_t boolean = 0;
            plist_get_bool_val(node, &boolean);
            return boolean != 0;
        }
        case PLIST_DATA: {
            char* bytes = nullptr;
            std::uint64_t length = 0;
            plist_get_data_val(node, &bytes, &length);
            const Owned<char> owned(bytes);
            const auto* first = reinterpret_cast<const std::uint8_t*>(owned.get());
            return owned ? PropertyList::Data(first, first + length) : PropertyList::Data();
        }
        case PLIST_DATE: {
            std::int32_t seconds = 0;
            std::int32_t microseconds = 0;
            plist_get_date_val(node, &seconds, &microseconds);
            return Instant::sinceReferenceDate(seconds + microseconds / 1e6);
        }
        default:
            return std::nullopt;
    }
}

}  // namespace

std::optional<PropertyDictionary> parsePowerPreferences(std::string_view bytes) {
    if (bytes.size() > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    const auto length = static_cast<std::uint32_t>(bytes.size());
    // Each encoding is checked and parsed by itself, so that no other format that libplist may
    // learn to guess reaches it unchecked.
    plist_t rawRoot = nullptr;
    if (bytes.starts_with("bplist00")) {
        if (!binaryWithinBounds(bytes, bounds)) return std::nullopt;
        plist_from_bin(bytes.data(), length, &rawRoot);
    } else {
        if (!xmlWithinBounds(bytes, bounds)) return std::nullopt;
        plist_from_xml(bytes.data(), length, &rawRoot);
    }
    const std::unique_ptr<void, NodeFree> root(rawRoot);
    if (!root || plist_get_node_type(rawRoot) != PLIST_DICT) return std::nullopt;
    try {
        return convertDictionary(rawRoot, 1);
    } catch (const TooDeep&) {
        return std::nullopt;
    }
}

std::optional<PropertyDictionary> readPowerPreferences(const std::filesystem::path& path) {
    const auto bytes = fileContents(path, maximumPreferencesSize);
    if (!bytes) return std::nullopt;
    return parsePowerPreferences(*bytes);
}

}  // namespace DormiscopeCore::platform
