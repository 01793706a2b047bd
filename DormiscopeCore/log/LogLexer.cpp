#include "DormiscopeCore/log/LogLexer.h"

#include <bit>
#include <cstring>

#include "DormiscopeCore/log/PowerLog.h"

namespace DormiscopeCore {

namespace {

using parser::findByte;
using parser::readDigits;

constexpr std::size_t timestampLength = 25;
constexpr std::size_t domainStart = 26;

/// The number of spaces that end `text`. The domain column is padded with a dozen or so, so they
/// are counted eight at a time.
std::size_t trailingSpaces(std::string_view text) {
    static_assert(std::endian::native == std::endian::little, "the last byte is the highest");
    constexpr std::uint64_t eightSpaces = 0x2020202020202020ULL;
    std::size_t count = 0;
    while (text.size() - count >= 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + text.size() - count - 8, 8);
        // The highest bytes that are spaces are the last ones of the text.
        const std::uint64_t others = word ^ eightSpaces;
        if (others != 0) return count + static_cast<std::size_t>(std::countl_zero(others)) / 8;
        count += 8;
    }
    while (count < text.size() && text[text.size() - count - 1] == ' ') ++count;
    return count;
}

int daysInMonth(std::int64_t year, int month) {
    switch (month) {
        case 4:
        case 6:
        case 9:
        case 11:
            return 30;
        case 2:
            return (year % 400 == 0 || (year % 4 == 0 && year % 100 != 0)) ? 29 : 28;
        default:
            return 31;
    }
}

// A time stamp "2024-05-01 10:00:00 +0200" splits into its day, the date and zone at bytes 0 to
// 9 and 20 to 24, which the lines of a log share by the thousand, and its clock reading.

/// Seconds from 1970 to the stamp's date at 00:00:00 in its zone, or nothing when the date or the
/// zone is not a valid one. Looks at bytes 0 to 9 and 20 to 24 only.
std::optional<std::int64_t> stampMidnight(std::string_view stamp) {
    if (stamp[4] != '-' || stamp[7] != '-' || (stamp[20] != '+' && stamp[20] != '-')) {
        return std::nullopt;
    }
    const int year = readDigits(stamp, 0, 4);
    const int month = readDigits(stamp, 5, 2);
    const int day = readDigits(stamp, 8, 2);
    const int zoneHours = readDigits(stamp, 21, 2);
    const int zoneMinutes = readDigits(stamp, 23, 2);
    if (year < 0 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) ||
        zoneHours < 0 || zoneMinutes < 0 || zoneHours > 14 || zoneMinutes > 59 ||
        (zoneHours == 14 && zoneMinutes != 0)) {
        return std::nullopt;
    }
    std::int64_t offset = zoneHours * 3600 + zoneMinutes * 60;
    if (stamp[20] == '-') offset = -offset;
    return PowerLog::daysFromCivil(year, month, day) * 86400 - offset;
}

/// The seconds since midnight of the stamp's clock reading, or -1 when it is not a valid one.
/// Looks at bytes 10 to 19 only.
int stampClock(std::string_view stamp) {
    if (stamp[10] != ' ' || stamp[19] != ' ') return -1;
    // "hh:mm:ss" as one word, its first byte lowest: the colons at bytes 2 and 5, and a digit at
    // each other byte. A byte is a digit when its high half is 3 and stays 3 once 6 is added.
    static_assert(std::endian::native == std::endian::little, "the first byte is the lowest");
    std::uint64_t word;
    std::memcpy(&word, stamp.data() + 11, 8);
    constexpr std::uint64_t colonBytes = 0x0000FF0000FF0000ULL;
    constexpr std::uint64_t colons = 0x00003A00003A0000ULL;
    constexpr std::uint64_t highHalves = 0xF0F000F0F000F0F0ULL;
    constexpr std::uint64_t zeros = 0x3030003030003030ULL;
    constexpr std::uint64_t sixes = 0x0606000606000606ULL;
    if ((word & colonBytes) != colons) return -1;
    const std::uint64_t digits = word & ~colonBytes;
    if ((digits & highHalves) != zeros || ((digits + sixes) & highHalves) != zeros) return -1;
    const std::uint64_t values = digits - zeros;
    const auto digit = [&](int byte) { return static_cast<int>((values >> (8 * byte)) & 0xFF); };
    const int hour = digit(0) * 10 + digit(1);
    const int minute = digit(3) * 10 + digit(4);
    const int second = digit(6) * 10 + digit(7);
    if (hour > 23 || minute > 59 || second > 59) return -1;
    return hour * 3600 + minute * 60 + second;
}

}  // namespace

namespace parser {

std::optional<double> LogLexer::StampReader::operator()(std::string_view stamp) {
    const int clock = stampClock(stamp);
    if (clock < 0) return std::nullopt;
    if (!known_ || std::memcmp(stamp.data(), day_.data(), 10) != 0 ||
        std::memcmp(stamp.data() + 20, day_.data() + 10, 5) != 0) {
        std::memcpy(day_.data(), stamp.data(), 10);
        std::memcpy(day_.data() + 10, stamp.data() + 20, 5);
        midnight_ = stampMidnight(stamp);
        known_ = true;
    }
    if (!midnight_) return std::nullopt;
    return static_cast<double>(*midnight_ + clock);
}

// The patterns searched for below are ASCII, and an ASCII byte never belongs to a multi-byte
// sequence, so searching the raw bytes and decoding only the piece found gives the same text as
// decoding the whole message first.

std::optional<std::string_view> LogLine::sleepReason() const {
    constexpr std::string_view marker = "due to '";
    const auto at = message.find(marker);
    if (at == std::string_view::npos) return std::nullopt;
    const auto rest = message.substr(at + marker.size());
    const auto quote = rest.find('\'');
    if (rest.empty() || quote == std::string_view::npos) return std::nullopt;
    return rest.substr(0, quote);
}

std::optional<std::string_view> LogLine::wakeReason() const {
    constexpr std::string_view marker = "due to ";
    const auto at = message.find(marker);
    if (at == std::string_view::npos) return std::nullopt;
    auto rest = message.substr(at + marker.size());
    rest = rest.substr(0, rest.find(" Using "));
    if (rest.empty()) return std::nullopt;
    return rest;
}

std::optional<LogLine> LogLexer::next() {
    const char* const bytes = text_.data();
    while (lineStart_ < text_.size()) {
        const void* feed = std::memchr(bytes + lineStart_, '\n', text_.size() - lineStart_);
        const std::size_t lineEnd =
            feed ? static_cast<std::size_t>(static_cast<const char*>(feed) - bytes) : text_.size();
        const std::string_view line(bytes + lineStart_, lineEnd - lineStart_);
        lineStart_ = lineEnd + 1;

        if (line.size() < domainStart + 1 || line[timestampLength] != ' ') continue;
        const auto time = readStamp_(line);
        if (!time) continue;
        const std::size_t tabAt = findByte(line, domainStart, '\t');
        if (tabAt == std::string_view::npos || *time > readAt_) continue;

        std::string_view domain = line.substr(domainStart, tabAt - domainStart);
        domain.remove_suffix(trailingSpaces(domain));
        std::string_view message = line.substr(tabAt + 1);
        while (!message.empty() && (message.back() == ' ' || message.back() == '\r')) {
            message.remove_suffix(1);
        }
        return LogLine{*time, domain, message};
    }
    return std::nullopt;
}

}  // namespace parser

std::optional<int> PowerLog::parseDigits(std::string_view bytes, std::size_t offset,
                                         std::size_t count) {
    if (offset > bytes.size() || bytes.size() - offset < count) return std::nullopt;
    const int value = readDigits(bytes, offset, count);
    if (value < 0) return std::nullopt;
    return value;
}

std::int64_t PowerLog::daysFromCivil(std::int64_t year, int month, int day) {
    if (month <= 2) year -= 1;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t shiftedMonth = month > 2 ? month - 3 : month + 9;
    const std::int64_t dayOfYear = (153 * shiftedMonth + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

std::optional<double> PowerLog::parseTimestamp(std::string_view stamp) {
    if (stamp.size() < timestampLength) return std::nullopt;
    const auto midnight = stampMidnight(stamp);
    const int clock = stampClock(stamp);
    if (!midnight || clock < 0) return std::nullopt;
    return static_cast<double>(*midnight + clock);
}

}  // namespace DormiscopeCore
