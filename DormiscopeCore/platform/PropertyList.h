#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "DormiscopeCore/log/Instant.h"

namespace DormiscopeCore {

/// One value of a property list, the format the system keeps its settings and answers in: a
/// dictionary with text keys, an array, text, a signed 64-bit integer, a real, a boolean, bytes or
/// a date. Dictionaries and arrays hold further values to any depth. Each kind converts to a value
/// implicitly, so that a dictionary can be written as a literal.
class PropertyList {
public:
    // Ordered by key, and searchable by any text without a copy.
    using Dictionary = std::map<std::string, PropertyList, std::less<>>;
    using Array = std::vector<PropertyList>;
    using Data = std::vector<std::uint8_t>;
    using Value =
        std::variant<Dictionary, Array, std::string, std::int64_t, double, bool, Data, Instant>;

    PropertyList(Dictionary dictionary) : value_(std::move(dictionary)) {}
    PropertyList(Array array) : value_(std::move(array)) {}
    PropertyList(std::string text) : value_(std::move(text)) {}
    PropertyList(const char* text) : value_(std::string(text)) {}
    PropertyList(std::int64_t integer) : value_(integer) {}
    // A plain integer literal would otherwise fit the integer, the real and the boolean alike.
    PropertyList(int integer) : value_(std::int64_t{integer}) {}
    PropertyList(double real) : value_(real) {}
    PropertyList(bool boolean) : value_(boolean) {}
    PropertyList(Data data) : value_(std::move(data)) {}
    PropertyList(Instant date) : value_(date) {}

    const Value& value() const { return value_; }

    /// The text when this value is text, otherwise null.
    const std::string* text() const { return std::get_if<std::string>(&value_); }
    /// The dictionary when this value is one, otherwise null.
    const Dictionary* dictionary() const { return std::get_if<Dictionary>(&value_); }
    /// The value as an integer when it is a number that is exactly one: an integer, or a real
    /// without a fractional part inside the range of a signed 64-bit integer. A boolean is not a
    /// number.
    std::optional<std::int64_t> exactInteger() const;

    friend bool operator==(const PropertyList&, const PropertyList&) = default;

private:
    Value value_;
};

/// A property-list dictionary: text keys, each with a value.
using PropertyDictionary = PropertyList::Dictionary;

/// The assertion dictionaries that each process holds, by the process's PID.
using AssertionsByProcess = std::map<std::int64_t, std::vector<PropertyDictionary>>;

}  // namespace DormiscopeCore
