#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

/// A binary property list written object by object, for files that no writer makes: objects named
/// many times or inside themselves, containers nested far down. References are object numbers in
/// the order the objects were added, and may name objects added later.
class BinaryPropertyList {
public:
    using Object = std::uint64_t;

    Object ascii(const std::string& text);
    Object integer(std::uint8_t value);
    Object array(const std::vector<Object>& items);
    Object dictionary(const std::vector<std::pair<Object, Object>>& entries);

    /// The whole file, with `top` as its top-level object.
    std::string bytes(Object top) const;

private:
    Object add(std::string encoded);

    std::vector<std::string> objects_;
};
