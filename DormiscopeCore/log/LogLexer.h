#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

// The parts of `PowerLog::parse`, for its own use. Times are seconds since 1970.
namespace DormiscopeCore::parser {

inline bool isDigit(char byte) {
    return byte >= '0' && byte <= '9';
}

// Compared in place, so that a constant prefix is compared without a library call.
inline bool startsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::memcmp(text.data(), prefix.data(), prefix.size()) == 0;
}

/// The offset of the first `byte` in `text` at or after `from`, or npos. The pieces of a line are
/// a score of bytes long, so the byte is looked for eight bytes at a time in place, which is
/// cheaper than a library search over so short a stretch.
inline std::size_t findByte(std::string_view text, std::size_t from, char byte) {
    static_assert(std::endian::native == std::endian::little, "the first byte is the lowest");
    constexpr std::uint64_t ones = 0x0101010101010101ULL;
    constexpr std::uint64_t highBits = 0x8080808080808080ULL;
    const std::uint64_t pattern = ones * static_cast<unsigned char>(byte);
    std::size_t at = from;
    for (; at + 8 <= text.size(); at += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + at, 8);
        // A byte of `x` is zero where the word has the byte. The lowest flagged byte is always a
        // true one (bytes are loaded lowest first); flags above it may be carries.
        const std::uint64_t x = word ^ pattern;
        const std::uint64_t found = (x - ones) & ~x & highBits;
        if (found != 0) return at + static_cast<std::size_t>(std::countr_zero(found)) / 8;
    }
    for (; at < text.size(); ++at) {
        if (text[at] == byte) return at;
    }
    return std::string_view::npos;
}

/// The value of `count` ASCII digits at `offset`, or -1 when any of them is not a digit.
inline int readDigits(std::string_view bytes, std::size_t offset, std::size_t count) {
    int value = 0;
    for (std::size_t i = offset; i < offset + count; ++i) {
        if (!isDigit(bytes[i])) return -1;
        value = value * 10 + (bytes[i] - '0');
    }
    return value;
}

/// One line of the log in the expected shape. Its views point into the log's text.
struct LogLine {
    /// The line's time stamp in UTC.
    double time;
    /// The domain column without its trailing spaces.
    std::string_view domain;
    /// Everything after the TAB that ends the domain, without trailing spaces and carriage
    /// returns; may be empty.
    std::string_view message;

    /// The bytes of the sleep reason of a Sleep line, not yet decoded: those between "due to '"
    /// and the next apostrophe.
    std::optional<std::string_view> sleepReason() const;
    /// The bytes of the wake reason of a DarkWake or Wake line, not yet decoded: those after
    /// "due to ", cut before " Using ".
    std::optional<std::string_view> wakeReason() const;
};

/// The lines of a power log, in text order, that are at least 27 bytes long, begin with a valid
/// 25-byte time stamp and a space, have a TAB after the domain column and a time no later than
/// `readAt`. Lines of any other shape are skipped without a trace.
class LogLexer {
public:
    /// `text` must outlive the lexer and the lines it hands out.
    LogLexer(std::string_view text, double readAt) : text_(text), readAt_(readAt) {}

    /// The next line in the expected shape, or nothing at the end of the text.
    std::optional<LogLine> next();

private:
    /// Reads the time stamps of one log, working out each day only when it differs from the last
    /// line's.
    class StampReader {
    public:
        /// The same as `PowerLog::parseTimestamp` of a stamp of at least 25 bytes.
        // Inline, and defined beside `next` alone, so that reading each line's stamp stays
        // within its loop.
        inline std::optional<double> operator()(std::string_view stamp);

    private:
        bool known_ = false;
        /// Bytes 0 to 9 and 20 to 24 of the latest stamp, and what they give.
        std::array<char, 15> day_{};
        std::optional<std::int64_t> midnight_;
    };

    std::string_view text_;
    double readAt_;
    std::size_t lineStart_ = 0;
    StampReader readStamp_;
};

}  // namespace DormiscopeCore::parser
