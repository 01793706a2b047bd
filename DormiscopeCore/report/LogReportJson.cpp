// The JSON form of the report, as the helper prints it and the application reads it.
//
// Structures are objects keyed by their field names; instants are seconds since 2001-01-01
// 00:00:00 UTC; date intervals are {"start", "duration"}; a summary's minutes table is a flat
// array of alternating state names and numbers. The reader is strict about what it needs and
// ignores keys it does not know.

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "DormiscopeCore/report/LogReport.h"

namespace DormiscopeCore {

namespace {

using Json = nlohmann::json;

// Writing

Json number(double value) {
    // nlohmann would write NaN or infinity as null, which the reader treats as missing; throwing
    // here lets the helper report an error instead of printing a document that cannot be read
    // back.
    if (!std::isfinite(value)) {
        throw LogReport::EncodingError("Unable to encode the number " + std::to_string(value) +
                                       " in JSON: it is not finite.");
    }
    return value;
}

// An instant is written as a plain number of seconds, so a non-finite instant is refused like any
// other number.
Json toJson(Instant instant) {
    return number(instant.secondsSinceReferenceDate());
}

Json toJson(const DateInterval& interval) {
    // Written as start plus duration; `readInterval` refuses a negative duration on the way back.
    return {{"start", toJson(interval.start)}, {"duration", number(interval.duration)}};
}

// This overload lets `arrayOf` write string vectors such as processes and sources.
Json toJson(const std::string& text) {
    return text;
}
// Declared ahead of `arrayOf`: its unqualified `toJson` call sees only overloads declared above
// it, because argument-dependent lookup does not search this unnamed namespace.
Json toJson(const Stretch& stretch);
Json toJson(const Holder& holder);
Json toJson(const NightSummary& summary);

template <typename T>
Json arrayOf(const std::vector<T>& values) {
    // Starting from an explicit empty array makes an empty vector write [] rather than null, which
    // the reader would reject as missing.
    Json array = Json::array();
    for (const auto& value : values) array.push_back(toJson(value));
    return array;
}

Json toJson(const Stretch& stretch) {
    // The state is written by its raw name, which `readState` maps back through `powerState`.
    Json object{{"state", rawValue(stretch.state)},
                {"start", toJson(stretch.start)},
                {"end", toJson(stretch.end)}};
    // The reason key appears only when the stretch has one; the reader treats an absent key and a
    // null one alike.
    if (stretch.reason) object["reason"] = *stretch.reason;
    return object;
}

Json toJson(const Holder& holder) {
    // The doubles pass through `number()`, which refuses non-finite values; `assertionCount` is an
    // integer and is written as it is.
    return {{"name", holder.name},
            {"processes", arrayOf(holder.processes)},
            {"sources", arrayOf(holder.sources)},
            {"minutes", number(holder.minutes)},
            {"share", number(holder.share)},
            {"assertionCount", holder.assertionCount},
            {"intervals", arrayOf(holder.intervals)}};
}

Json toJson(const NightSummary& summary) {
    // The state map becomes a flat array in the map's order: 30 awake minutes and 600 asleep
    // minutes write the awake state's raw name, 30, the asleep state's raw name, 600.
    Json minutes = Json::array();
    for (const auto& [state, value] : summary.minutes) {
        minutes.push_back(rawValue(state));
        minutes.push_back(number(value));
    }
    return {{"minutes", std::move(minutes)},
            {"unknownMinutes", number(summary.unknownMinutes)},
            {"darkWakeMinutes", number(summary.darkWakeMinutes)},
            {"holders", arrayOf(summary.holders)},
            {"window", toJson(summary.window)},
            {"stretches", arrayOf(summary.stretches)}};
}

Json toJson(const LogReport& report) {
    return {{"readAt", toJson(report.readAt)}, {"days", arrayOf(report.days)}};
}

// Reading. `path` names the value in error messages, as in "days[0].holders[2].minutes".

[[noreturn]] void invalid(const std::string& path, const std::string& problem) {
    // Every reading failure becomes a DecodingError naming the JSON path, and an empty path is
    // reported as the top level.
    throw LogReport::DecodingError("Invalid envelope at " + (path.empty() ? "top level" : path) +
                                   ": " + problem);
}

std::string at(const std::string& path, const char* key) {
    // Example: `at("days[0]", "window")` gives "days[0].window", and an empty path gives just the
    // key.
    return path.empty() ? key : path + "." + key;
}

/// The value of `key`, or null when it is missing or null.
const Json* optionalMember(const Json& object, const char* key) {
    // Null counts as missing, so null never satisfies a required key, and an optional key that is
    // null reads as absent.
    const auto found = object.find(key);
    return found == object.end() || found->is_null() ? nullptr : &*found;
}

const Json& member(const Json& object, const char* key, const std::string& path) {
    const Json* value = optionalMember(object, key);
    if (!value) invalid(at(path, key), "missing");
    return *value;
}

const Json& object(const Json& value, const std::string& path) {
    // Only checks the type; callers ignore the returned reference.
    if (!value.is_object()) invalid(path, "not an object");
    return value;
}

double readNumber(const Json& value, const std::string& path) {
    // Integer and floating JSON numbers are both accepted; `get<double>` converts integers,
    // rounding very large ones to the nearest double.
    if (!value.is_number()) invalid(path, "not a number");
    return value.get<double>();
}

std::string readString(const Json& value, const std::string& path) {
    if (!value.is_string()) invalid(path, "not a string");
    return value.get<std::string>();
}

std::int64_t readInteger(const Json& value, const std::string& path) {
    // nlohmann tags parsed non-negative integers as unsigned, so most counts take the next branch
    // and only negative ones are read here.
    if (value.is_number_integer() && !value.is_number_unsigned()) return value.get<std::int64_t>();
    if (value.is_number_unsigned()) {
        const auto unsignedValue = value.get<std::uint64_t>();
        // An unsigned value above INT64_MAX, such as 2^63, cannot be represented and is refused.
        if (unsignedValue > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            invalid(path, "out of range");
        }
        return static_cast<std::int64_t>(unsignedValue);
    }
    // Floating values are accepted when whole, so 3.0 gives 3 while 3.5 is refused; `readNumber`
    // also rejects anything that is not a number.
    const double real = readNumber(value, path);
    // 2^63 itself does not fit; every double below it that is whole does.
    if (std::trunc(real) != real || real < -9223372036854775808.0 ||
        real >= 9223372036854775808.0) {
        invalid(path, "not a whole number");
    }
    return static_cast<std::int64_t>(real);
}

PowerState readState(const Json& value, const std::string& path) {
    // Only names that `powerState` recognises pass; an unknown name fails with its path rather
    // than falling back to a default.
    const auto state = powerState(readString(value, path));
    if (!state) invalid(path, "not a power state");
    return *state;
}

Instant readInstant(const Json& value, const std::string& path) {
    // The inverse of `toJson(Instant)`: the number is taken as seconds since the reference date.
    return Instant::sinceReferenceDate(readNumber(value, path));
}

DateInterval readInterval(const Json& value, const std::string& path) {
    object(value, path);
    const auto start = readInstant(member(value, "start", path), at(path, "start"));
    const double duration = readNumber(member(value, "duration", path), at(path, "duration"));
    // Zero is allowed; only a negative duration is refused.
    if (duration < 0) invalid(at(path, "duration"), "negative");
    return {start, duration};
}

template <typename Read>
auto readArray(const Json& value, const std::string& path, Read read) {
    if (!value.is_array()) invalid(path, "not an array");
    std::vector<decltype(read(value, path))> items;
    items.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        items.push_back(read(value[i], path + "[" + std::to_string(i) + "]"));
    }
    return items;
}

Stretch readStretch(const Json& value, const std::string& path) {
    object(value, path);
    Stretch stretch;
    // Fields are read in order, so the first missing or mistyped one ends decoding and names its
    // own path.
    stretch.state = readState(member(value, "state", path), at(path, "state"));
    stretch.start = readInstant(member(value, "start", path), at(path, "start"));
    stretch.end = readInstant(member(value, "end", path), at(path, "end"));
    // An optional reason that is present must still be a string.
    if (const Json* reason = optionalMember(value, "reason")) {
        stretch.reason = readString(*reason, at(path, "reason"));
    }
    return stretch;
}

Holder readHolder(const Json& value, const std::string& path) {
    object(value, path);
    Holder holder;
    holder.name = readString(member(value, "name", path), at(path, "name"));
    holder.processes =
        readArray(member(value, "processes", path), at(path, "processes"), readString);
    holder.sources = readArray(member(value, "sources", path), at(path, "sources"), readString);
    holder.minutes = readNumber(member(value, "minutes", path), at(path, "minutes"));
    holder.share = readNumber(member(value, "share", path), at(path, "share"));
    // Decoded through `readInteger`, so a count written as 4.0 is accepted while 4.5 is refused.
    holder.assertionCount =
        readInteger(member(value, "assertionCount", path), at(path, "assertionCount"));
    holder.intervals =
        readArray(member(value, "intervals", path), at(path, "intervals"), readInterval);
    return holder;
}

std::map<PowerState, double> readMinutes(const Json& value, const std::string& path) {
    if (!value.is_array()) invalid(path, "not an array");
    // Values come in state-and-number pairs, so an odd length would leave a state without its
    // number.
    if (value.size() % 2 != 0) invalid(path, "odd number of elements");
    std::map<PowerState, double> minutes;
    // The index steps by two, and the even-length check above guarantees that `i + 1` exists.
    for (std::size_t i = 0; i < value.size(); i += 2) {
        const auto state = readState(value[i], path + "[" + std::to_string(i) + "]");
        // A state given twice takes its later value.
        minutes[state] = readNumber(value[i + 1], path + "[" + std::to_string(i + 1) + "]");
    }
    return minutes;
}

NightSummary readSummary(const Json& value, const std::string& path) {
    object(value, path);
    NightSummary summary;
    summary.minutes = readMinutes(member(value, "minutes", path), at(path, "minutes"));
    summary.unknownMinutes =
        readNumber(member(value, "unknownMinutes", path), at(path, "unknownMinutes"));
    summary.darkWakeMinutes =
        readNumber(member(value, "darkWakeMinutes", path), at(path, "darkWakeMinutes"));
    summary.holders = readArray(member(value, "holders", path), at(path, "holders"), readHolder);
    summary.window = readInterval(member(value, "window", path), at(path, "window"));
    summary.stretches =
        readArray(member(value, "stretches", path), at(path, "stretches"), readStretch);
    return summary;
}

LogReport readReport(const Json& value, const std::string& path) {
    object(value, path);
    LogReport report;
    report.readAt = readInstant(member(value, "readAt", path), at(path, "readAt"));
    // Days keep the order in which they were written, newest first as the report built them.
    report.days = readArray(member(value, "days", path), at(path, "days"), readSummary);
    return report;
}

}  // namespace

std::string LogReport::Envelope::encode() const {
    Json envelope = Json::object();
    // `toJson` can throw EncodingError here, before anything is dumped, so no partial document is
    // ever returned.
    if (report) envelope["report"] = toJson(*report);
    if (error) envelope["error"] = *error;
    // Texts that are not UTF-8 get replacement characters rather than failing the document.
    return envelope.dump(-1, ' ', false, Json::error_handler_t::replace);
}

LogReport::Envelope LogReport::Envelope::decode(std::string_view json) {
    // With exceptions off, bad input yields a discarded value, which becomes a DecodingError
    // instead of nlohmann's parse exception.
    const Json document = Json::parse(json, nullptr, false);
    if (document.is_discarded()) throw DecodingError("The helper's output is not valid JSON.");
    // The top level must be an object; its empty path is reported as "top level".
    object(document, "");
    Envelope envelope;
    // Both keys are optional: an envelope with neither decodes as empty, and the caller decides
    // what that means.
    if (const Json* report = optionalMember(document, "report")) {
        envelope.report = readReport(*report, "report");
    }
    if (const Json* error = optionalMember(document, "error")) {
        // A present error must be a string, or decoding fails at "error".
        envelope.error = readString(*error, "error");
    }
    return envelope;
}

}  // namespace DormiscopeCore
