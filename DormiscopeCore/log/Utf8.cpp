#include "DormiscopeCore/log/Utf8.h"

#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

namespace DormiscopeCore {

namespace {

constexpr std::string_view replacementCharacter = "\xEF\xBF\xBD";

struct LeadByte {
    int length;         // bytes in the whole sequence, 0 when the byte cannot lead one
    unsigned char low;  // allowed range of the second byte
    unsigned char high;
};

// The well-formed byte sequences of UTF-8: the lead byte fixes the length and the range of the
// second byte, which excludes overlong forms, surrogates and code points above U+10FFFF.
constexpr LeadByte leadByte(unsigned char byte) {
    if (byte >= 0xC2 && byte <= 0xDF) return {2, 0x80, 0xBF};
    if (byte == 0xE0) return {3, 0xA0, 0xBF};
    if (byte == 0xED) return {3, 0x80, 0x9F};
    if (byte >= 0xE1 && byte <= 0xEF) return {3, 0x80, 0xBF};
    if (byte == 0xF0) return {4, 0x90, 0xBF};
    if (byte >= 0xF1 && byte <= 0xF3) return {4, 0x80, 0xBF};
    if (byte == 0xF4) return {4, 0x80, 0x8F};
    return {0, 0, 0};
}

/// The length of the well-formed sequence at `position`, or minus the length of the maximal
/// subpart to replace when it is ill-formed.
std::ptrdiff_t sequenceAt(std::string_view bytes, std::size_t position) {
    const auto lead = leadByte(static_cast<unsigned char>(bytes[position]));
    if (lead.length == 0) return -1;
    std::size_t next = position + 1;
    if (next == bytes.size()) return -1;
    auto byte = static_cast<unsigned char>(bytes[next]);
    if (byte < lead.low || byte > lead.high) return -1;
    for (++next; next < position + lead.length; ++next) {
        if (next == bytes.size()) return -static_cast<std::ptrdiff_t>(next - position);
        byte = static_cast<unsigned char>(bytes[next]);
        if (byte < 0x80 || byte > 0xBF) return -static_cast<std::ptrdiff_t>(next - position);
    }
    return lead.length;
}

/// The length of the leading run of ASCII bytes, checked 64 (where the processor has 16-byte
/// vectors), 32 and then eight at a time.
std::size_t asciiPrefix(std::string_view bytes, std::size_t from) {
    constexpr std::uint64_t highBits = 0x8080808080808080ULL;
    std::size_t position = from;
#if defined(__SSE2__)
    while (position + 64 <= bytes.size()) {
        const auto* at = reinterpret_cast<const __m128i*>(bytes.data() + position);
        const __m128i any =
            _mm_or_si128(_mm_or_si128(_mm_loadu_si128(at), _mm_loadu_si128(at + 1)),
                         _mm_or_si128(_mm_loadu_si128(at + 2), _mm_loadu_si128(at + 3)));
        if (_mm_movemask_epi8(any) != 0) break;
        position += 64;
    }
#endif
    while (position + 32 <= bytes.size()) {
        std::uint64_t words[4];
        std::memcpy(words, bytes.data() + position, 32);
        if ((words[0] | words[1] | words[2] | words[3]) & highBits) break;
        position += 32;
    }
    while (position + 8 <= bytes.size()) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + position, 8);
        if (word & highBits) break;
        position += 8;
    }
    while (position < bytes.size() && static_cast<unsigned char>(bytes[position]) < 0x80) {
        ++position;
    }
    return position - from;
}

/// The offset of the first byte of an ill-formed sequence, or the size when there is none.
std::size_t firstIllFormed(std::string_view bytes) {
    std::size_t position = 0;
    while (true) {
        position += asciiPrefix(bytes, position);
        if (position == bytes.size()) return position;
        const auto length = sequenceAt(bytes, position);
        if (length < 0) return position;
        position += static_cast<std::size_t>(length);
    }
}

/// Writes the repair of `bytes` to `out`, which has room for it.
void repairInto(std::string_view bytes, char* out) {
    std::size_t position = 0;
    while (position < bytes.size()) {
        const std::size_t ascii = asciiPrefix(bytes, position);
        std::memcpy(out, bytes.data() + position, ascii);
        out += ascii;
        position += ascii;
        if (position == bytes.size()) break;
        const auto length = sequenceAt(bytes, position);
        if (length > 0) {
            std::memcpy(out, bytes.data() + position, static_cast<std::size_t>(length));
            out += length;
            position += static_cast<std::size_t>(length);
        } else {
            std::memcpy(out, replacementCharacter.data(), replacementCharacter.size());
            out += replacementCharacter.size();
            position += static_cast<std::size_t>(-length);
        }
    }
}

}  // namespace

bool isWellFormedUtf8(std::string_view bytes) {
    return firstIllFormed(bytes) == bytes.size();
}

bool canonicallyLess(std::string_view a, std::string_view b) {
    const auto isAscii = [](std::string_view text) { return asciiPrefix(text, 0) == text.size(); };
    if (isAscii(a) && isAscii(b)) return a < b;
    UErrorCode status = U_ZERO_ERROR;
    const auto* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) return a < b;
    const auto normalized = [&](std::string_view text) {
        UErrorCode error = U_ZERO_ERROR;
        auto form = nfc->normalize(
            icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), text.size())), error);
        return U_SUCCESS(error)
                   ? form
                   : icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), text.size()));
    };
    return normalized(a).compareCodePointOrder(normalized(b)) < 0;
}

std::string repairUtf8(std::string_view bytes) {
    const Utf8Repair repair(bytes);
    std::string text(bytes);
    if (repair.needed()) {
        text.resize(repair.repairedSize());
        repair.apply(text);
    }
    return text;
}

Utf8Repair::Utf8Repair(std::string_view bytes) : size_(bytes.size()) {
    // Blocks begin at least this far apart, which bounds their number; as each is copied once more
    // than the rest of the text, it is small enough to stay in the cache.
    constexpr std::size_t blockLength = 64 << 10;
    std::size_t position = firstIllFormed(bytes);
    while (position < bytes.size()) {
        const auto length = sequenceAt(bytes, position);
        if (length > 0) {
            position += static_cast<std::size_t>(length);
        } else {
            const auto subpart = static_cast<std::size_t>(-length);
            const std::size_t growth = replacementCharacter.size() - subpart;
            if (blocks_.empty() || position - blocks_.back().begin >= blockLength) {
                blocks_.push_back({position, position, 0});
            }
            position += subpart;
            blocks_.back().end = position;
            blocks_.back().growth += growth;
            growth_ += growth;
        }
        position += asciiPrefix(bytes, position);
    }
}

void Utf8Repair::apply(std::span<char> text) const {
    // From the back, each run moves by the growth of the blocks before it, which never reaches
    // a byte still to be moved. A block's own bytes are overwritten as it is repaired, so it is
    // read from a copy.
    std::string block;
    std::size_t shift = growth_;
    std::size_t end = size_;
    for (auto at = blocks_.rbegin(); at != blocks_.rend(); ++at) {
        if (shift > 0) {
            std::memmove(text.data() + at->end + shift, text.data() + at->end, end - at->end);
        }
        shift -= at->growth;
        block.assign(text.data() + at->begin, at->end - at->begin);
        repairInto(block, text.data() + at->begin + shift);
        end = at->begin;
    }
}

}  // namespace DormiscopeCore
