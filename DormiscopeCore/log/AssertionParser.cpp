#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

#include "DormiscopeCore/log/LogLexer.h"
#include "DormiscopeCore/log/PowerLog.h"

// The parser of "Assertions" messages: `PowerLog::parseAssertion` and the held times in them.
namespace DormiscopeCore {

namespace {

using Action = PowerLog::AssertionAction;
using parser::findByte;
using parser::isDigit;
using parser::readDigits;
using parser::startsWith;

/// The action word that begins `rest` and a space follows, with its length, or nothing. No two
/// of the words can both match, so the order in which they are tried does not matter; they are
/// told apart by their first letter and then compared whole.
std::optional<std::pair<Action, std::size_t>> actionWordAt(std::string_view rest) {
    std::optional<std::pair<Action, std::size_t>> found;
    const auto match = [&](std::string_view word, Action action) {
        if (rest.size() > word.size() && startsWith(rest, word) && rest[word.size()] == ' ') {
            found = {action, word.size()};
        }
        return found.has_value();
    };
    switch (rest.empty() ? '\0' : rest[0]) {
        case 'C':
            match("Created", Action::created) || match("ClientDied", Action::clientDied) ||
                match("CapExpired", Action::capExpired);
            break;
        case 'R':
            match("Released", Action::released);
            break;
        case 'S':
            match("Summary", Action::summary);
            break;
        case 'T':
            match("TimedOut", Action::timedOut) || match("TurnedOn", Action::turnedOn) ||
                match("TurnedOff", Action::turnedOff);
            break;
        default:
            break;
    }
    return found;
}

constexpr std::string_view kernelAssertion = "Kernel Assertion";

/// Where the last " id:" of a message begins, or npos: the same as `rfind(" id:")`, found from
/// the colons backwards, of which a message has only a few.
std::size_t lastIdMarker(std::string_view message) {
    std::size_t end = message.size();
    while (const void* found = ::memrchr(message.data(), ':', end)) {
        const auto colon =
            static_cast<std::size_t>(static_cast<const char*>(found) - message.data());
        if (colon >= 3 && message[colon - 3] == ' ' && message[colon - 2] == 'i' &&
            message[colon - 1] == 'd') {
            return colon - 3;
        }
        end = colon;
    }
    return std::string_view::npos;
}

}  // namespace

std::optional<double> PowerLog::parseDuration(std::string_view heldTime) {
    // Exactly "MM:SS" follows the hours, so the first colon is the one six bytes from the end (a
    // colon among the hours fails their digit test below).
    const std::size_t n = heldTime.size();
    if (n < 7 || heldTime[n - 6] != ':' || heldTime[n - 3] != ':') return std::nullopt;
    const int minutes = readDigits(heldTime, n - 5, 2);
    const int seconds = readDigits(heldTime, n - 2, 2);
    if (minutes < 0 || seconds < 0 || minutes >= 60 || seconds >= 60) return std::nullopt;
    const auto hours = heldTime.substr(0, n - 6);
    const std::int64_t restSeconds = minutes * 60 + seconds;

    // Fifteen digits of hours, in seconds, stay far below 2^63; only longer ones need checking.
    std::int64_t value = 0;
    if (hours.size() <= 15) {
        for (char digit : hours) {
            if (!isDigit(digit)) return std::nullopt;
            value = value * 10 + (digit - '0');
        }
        return static_cast<double>(value * 3600 + restSeconds);
    }
    constexpr auto maximum = std::numeric_limits<std::int64_t>::max();
    for (char digit : hours) {
        if (!isDigit(digit)) return std::nullopt;
        if (value > (maximum - (digit - '0')) / 10) return std::nullopt;
        value = value * 10 + (digit - '0');
    }
    // The total in seconds must fit as well as the hours do.
    if (value > (maximum - restSeconds) / 3600) return std::nullopt;
    return static_cast<double>(value * 3600 + restSeconds);
}

std::optional<PowerLog::ParsedAssertion> PowerLog::parseAssertion(std::string_view message) {
    const std::size_t n = message.size();
    if (n < 5 || !startsWith(message, "PID ")) return std::nullopt;

    // "PID 123(": one to nine digits, then the parenthesis and at least one byte more.
    std::size_t position = 4;
    std::int64_t pid = 0;
    while (position < n && position < 4 + 10 && isDigit(message[position])) {
        pid = pid * 10 + (message[position] - '0');
        ++position;
    }
    const std::size_t digits = position - 4;
    if (digits < 1 || digits > 9 || position + 1 >= n || message[position] != '(') {
        return std::nullopt;
    }
    const std::size_t processStart = position + 1;

    // The process runs to the first ") " that an action word and a space follow; it may itself
    // hold parentheses and spaces.
    std::optional<Action> action;
    std::size_t processEnd = 0;
    std::size_t typeStart = 0;
    for (std::size_t at = processStart; !action; ++at) {
        at = findByte(message, at, ')');
        if (at == std::string_view::npos) return std::nullopt;
        if (at + 1 == n || message[at + 1] != ' ') continue;
        if (const auto word = actionWordAt(message.substr(at + 2))) {
            action = word->first;
            processEnd = at;
            typeStart = at + 2 + word->second + 1;
        }
    }
    if (*action == Action::created || *action == Action::turnedOn) return std::nullopt;

    std::size_t typeEnd;
    if (startsWith(message.substr(typeStart), kernelAssertion)) {
        typeEnd = typeStart + kernelAssertion.size();
    } else {
        typeEnd = findByte(message, typeStart, ' ');
        if (typeEnd == std::string_view::npos) return std::nullopt;
    }
    if (typeEnd == typeStart || typeEnd + 4 > n) return std::nullopt;

    // Only the last " id:" counts.
    constexpr std::string_view idMarker = " id:";
    const auto idMarkerStart = lastIdMarker(message);
    if (idMarkerStart == std::string_view::npos || idMarkerStart <= typeEnd) return std::nullopt;
    const std::size_t idStart = idMarkerStart + idMarker.size();
    const std::size_t idEnd = std::min(findByte(message, idStart, ' '), n);
    if (idEnd == idStart) return std::nullopt;

    // The held time is the run of digits and colons that ends where the spaces before " id:"
    // begin, with a space in front of it.
    std::size_t heldEnd = idMarkerStart;
    while (heldEnd > typeEnd && message[heldEnd - 1] == ' ') --heldEnd;
    std::size_t heldStart = heldEnd;
    while (heldStart > typeEnd &&
           (isDigit(message[heldStart - 1]) || message[heldStart - 1] == ':')) {
        --heldStart;
    }
    if (heldStart <= typeEnd || message[heldStart - 1] != ' ') return std::nullopt;
    const auto held = parseDuration(message.substr(heldStart, heldEnd - heldStart));
    if (!held) return std::nullopt;

    // The name is optional, and quoted when given.
    std::size_t nameStart = typeEnd;
    std::size_t nameEnd = heldStart;
    while (nameStart < nameEnd && message[nameStart] == ' ') ++nameStart;
    while (nameEnd > nameStart && message[nameEnd - 1] == ' ') --nameEnd;
    if (nameStart < nameEnd) {
        if (nameEnd - nameStart < 2 || message[nameStart] != '"' || message[nameEnd - 1] != '"') {
            return std::nullopt;
        }
        ++nameStart;
        --nameEnd;
    }

    return ParsedAssertion{*action,
                           pid,
                           *held,
                           {processStart, processEnd},
                           {typeStart, typeEnd},
                           {nameStart, nameEnd},
                           {idStart, idEnd}};
}

}  // namespace DormiscopeCore
