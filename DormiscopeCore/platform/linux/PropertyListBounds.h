#pragma once

#include <cstddef>
#include <string_view>

// libplist builds its nodes, compares and frees them going down one call per level, and a binary
// file may name one object many times, each a new copy. These checks run over the bytes first, in
// bounded time and without recursion, so that no file reaches libplist that is deeper or unfolds
// to more values than a caller allows.
namespace DormiscopeCore::platform {

/// How far a property list may nest and grow.
struct PropertyListBounds {
    /// Dictionaries and arrays inside each other, the top level counting as one.
    int depth;
    /// Values of every kind, counted as libplist builds them: an object of the binary encoding
    /// that is named twice counts twice, with everything inside it.
    std::size_t values;
};

/// Whether the XML property list `bytes` stays within `bounds.depth`. Its elements may nest two
/// deeper than its containers: the plist element around the top level and a value inside the
/// innermost container. False also for markup that a property list never holds (an internal
/// DTD subset, a tag or comment left open), so that this and libplist never read the same bytes
/// differently. XML has no shared objects: `bounds.values` is not looked at, its size bounds it.
bool xmlWithinBounds(std::string_view bytes, PropertyListBounds bounds);

/// Whether the binary property list `bytes` ("bplist00") stays within `bounds`. False also when
/// its trailer, offset table or containers point outside the file, or an object contains itself.
bool binaryWithinBounds(std::string_view bytes, PropertyListBounds bounds);

}  // namespace DormiscopeCore::platform
