#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace DormiscopeCore {

/// Decodes bytes as UTF-8, replacing every ill-formed sequence by U+FFFD: one replacement for
/// each maximal subpart of an ill-formed sequence, as the Unicode Standard recommends. Valid
/// input comes back unchanged.
std::string repairUtf8(std::string_view bytes);

/// The same repair as `repairUtf8`, made where the text lies: one pass over the text finds how
/// long the repaired text is, so that its room is made once, and the repair then moves each run
/// of well-formed bytes once.
class Utf8Repair {
public:
    /// Plans the repair of `bytes`. The plan keeps no view of them, and takes room for one entry
    /// per 64 KiB of text at the most, however many sequences are ill-formed.
    explicit Utf8Repair(std::string_view bytes);

    /// Whether a sequence is ill-formed, so that the repair changes the text.
    bool needed() const { return !blocks_.empty(); }
    /// The size of the repaired text. Never smaller than that of the bytes: no maximal subpart is
    /// longer than the three bytes of U+FFFD.
    std::size_t repairedSize() const { return size_ + growth_; }
    /// Repairs the text where it lies: `text` begins with the bytes the plan was made from, and is
    /// `repairedSize()` long.
    void apply(std::span<char> text) const;

private:
    /// A stretch of the bytes from the start of one ill-formed sequence to the end of another (or
    /// the same), no longer than 64 KiB and some bytes, with how much its repair lengthens it.
    struct Block {
        std::size_t begin;
        std::size_t end;
        std::size_t growth;
    };

    std::size_t size_;
    std::size_t growth_ = 0;
    std::vector<Block> blocks_;
};

/// Whether the bytes are well-formed UTF-8, so that repairing them would change nothing.
bool isWellFormedUtf8(std::string_view bytes);

/// String order by Unicode scalar value in which canonically equivalent strings are equal: the
/// NFC forms compared code point by code point. For ASCII it is plain byte order.
bool canonicallyLess(std::string_view a, std::string_view b);

}  // namespace DormiscopeCore
