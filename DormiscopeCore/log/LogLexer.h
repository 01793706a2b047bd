#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The parts of `PowerLog::parse`, for its own use. Times are seconds since 1970.
namespace DormiscopeCore::parser {

inline bool isDigit(char byte) {
    return byte >= '0' && byte <= '9';
}

inline bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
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
