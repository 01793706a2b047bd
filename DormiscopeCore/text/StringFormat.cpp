/*
 * Fills and compares printf-style formats through one scanner. `scan` walks the format from each
 * "%", turning "%%" into a literal sign and asking `readPlaceholder` to match an optional "n$"
 * position and one of the known conversions; anything else stays as text. `fill` appends the
 * literal pieces and the chosen arguments to a string or a styled text, and `signature` collects
 * the (argument, kind) pairs that `samePlaceholders` compares. Only placeholders without a
 * position advance the running argument counter, so "%2$@ %@" takes arguments 1 and then 0.
 */
#include "DormiscopeCore/text/StringFormat.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <optional>
#include <type_traits>
#include <utility>

namespace DormiscopeCore {

namespace {

enum class Kind { number, text };

struct Placeholder {
    /// Counted from zero.
    std::size_t argument;
    Kind kind;
    bool padded;
};

struct Conversion {
    std::string_view text;
    Kind kind;
    bool padded;
};

constexpr std::array<Conversion, 3> conversions{{
    {"lld", Kind::number, false},
    {"02lld", Kind::number, true},
    {"@", Kind::text, false},
}};

// Far beyond any argument list, and small enough that reading another digit cannot overflow.
constexpr std::size_t largestPosition = 1'000'000;

bool isDigit(char byte) {
    return byte >= '0' && byte <= '9';
}

/// Reads the placeholder that `rest` (the text after a "%") starts with, advancing
/// `nextArgument` for one that takes the next argument. Gives the placeholder and its length
/// after the "%", or nothing when `rest` starts with none.
std::optional<std::pair<Placeholder, std::size_t>> readPlaceholder(std::string_view rest,
                                                                   std::size_t& nextArgument) {
    std::size_t digits = 0;
    std::size_t position = 0;
    while (digits < rest.size() && isDigit(rest[digits])) {
        // Clamping keeps the next multiplication by ten from overflowing; a clamped position just
        // names a missing argument.
        position =
            std::min(position * 10 + static_cast<std::size_t>(rest[digits] - '0'), largestPosition);
        ++digits;
    }
    // Digits become a position only when a "$" follows; otherwise, as in "%02lld", they are left
    // for the conversion to match from the start.
    const bool positional = digits > 0 && digits < rest.size() && rest[digits] == '$';
    // Positions count from one, so "%0$@" is no placeholder and its sign stays in the text.
    if (positional && position == 0) return std::nullopt;
    const std::size_t start = positional ? digits + 1 : 0;
    for (const auto& conversion : conversions) {
        if (rest.substr(start, conversion.text.size()) != conversion.text) continue;
        const std::size_t argument = positional ? position - 1 : nextArgument++;
        return std::pair{Placeholder{argument, conversion.kind, conversion.padded},
                         start + conversion.text.size()};
    }
    return std::nullopt;
}

/// Goes through `format` in order, calling `literal` with each piece of its own text and
/// `placeholder` with each placeholder.
template <typename OnLiteral, typename OnPlaceholder>
void scan(std::string_view format, OnLiteral&& literal, OnPlaceholder&& placeholder) {
    std::size_t nextArgument = 0;
    std::size_t pending = 0;  // start of the literal text not yet passed on
    for (auto sign = format.find('%'); sign != std::string_view::npos;
         sign = format.find('%', sign)) {
        const auto rest = format.substr(sign + 1);
        // The literal piece ends just after the first sign, so "%%" writes one "%" and scanning
        // resumes past both.
        if (rest.starts_with('%')) {
            literal(format.substr(pending, sign + 1 - pending));
            pending = sign += 2;
        } else if (const auto found = readPlaceholder(rest, nextArgument)) {
            literal(format.substr(pending, sign - pending));
            placeholder(found->first);
            pending = sign += 1 + found->second;
        } else {
            ++sign;  // the sign stays in the pending literal text
        }
    }
    literal(format.substr(pending));
}

bool hasPlaceholders(std::string_view format) {
    if (format.find('%') == std::string_view::npos) return false;
    bool found = false;
    scan(
        format, [](std::string_view) {}, [&](const Placeholder&) { found = true; });
    return found;
}

/// Which argument each placeholder takes as what, sorted, each pair once.
std::vector<std::pair<std::size_t, Kind>> signature(std::string_view format) {
    std::vector<std::pair<std::size_t, Kind>> uses;
    scan(
        format, [](std::string_view) {},
        [&](const Placeholder& placeholder) {
            uses.emplace_back(placeholder.argument, placeholder.kind);
        });
    std::sort(uses.begin(), uses.end());
    // Sorting and then dropping repeats makes the result ignore order and reuse: "%1$@ %1$@" and
    // "%@" both give one pair (0, text).
    uses.erase(std::unique(uses.begin(), uses.end()), uses.end());
    return uses;
}

std::string decimal(std::int64_t value, bool padded) {
    // Twenty-four bytes hold the twenty characters of the most negative 64-bit value, so to_chars
    // always fits.
    std::array<char, 24> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    std::string text(digits.data(), end);
    // Only one-character results are padded: 5 gives "05", while -5 stays "-5".
    if (padded && text.size() < 2) text.insert(0, 1, '0');
    return text;
}

template <typename Output, typename Append>
Output fill(std::string_view format, const std::vector<FormatArgument>& arguments,
            Append&& append) {
    Output output;
    scan(
        format, [&](std::string_view text) { append(output, text); },
        [&](const Placeholder& placeholder) {
            // An argument beyond the list inserts nothing rather than failing.
            if (placeholder.argument >= arguments.size()) return;
            std::visit(
                [&](const auto& value) {
                    using Value = std::decay_t<decltype(value)>;
                    // Only a whole number is converted, with the placeholder's padding; a text is
                    // appended as it is whatever kind the placeholder names.
                    if constexpr (std::is_same_v<Value, std::int64_t>) {
                        append(output, decimal(value, placeholder.padded));
                    } else {
                        append(output, value);
                    }
                },
                arguments[placeholder.argument]);
        });
    return output;
}

}  // namespace

std::string formatted(std::string_view format, const std::vector<FormatArgument>& arguments) {
    // Without any real placeholder the format comes back untouched, so here "%%" is not reduced to
    // one sign.
    if (!hasPlaceholders(format)) return std::string(format);
    return fill<std::string>(format, arguments, [](std::string& output, const auto& piece) {
        if constexpr (std::is_same_v<std::decay_t<decltype(piece)>, StyledText>) {
            output += piece.plainText();
        } else {
            output += piece;
        }
    });
}

StyledText formattedStyled(std::string_view format, const std::vector<FormatArgument>& arguments) {
    if (!hasPlaceholders(format)) return StyledText::plain(std::string(format));
    return fill<StyledText>(format, arguments, [](StyledText& output, const auto& piece) {
        if constexpr (std::is_same_v<std::decay_t<decltype(piece)>, StyledText>) {
            output.append(piece);
        } else {
            // The format's own text, decimals and plain string arguments carry no emphasis.
            output.append(piece, false);
        }
    });
}

// Two formats match when their sorted pairs do: "%2$lld %1$@" and "%@ %lld" both give (0, text)
// and (1, number).
bool samePlaceholders(std::string_view format, std::string_view other) {
    return signature(format) == signature(other);
}

}  // namespace DormiscopeCore
