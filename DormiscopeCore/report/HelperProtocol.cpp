#include "DormiscopeCore/report/HelperProtocol.h"

#include <cmath>
#include <concepts>
#include <csignal>
#include <exception>
#include <limits>
#include <map>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "DormiscopeCore/log/PowerLog.h"
#include "DormiscopeCore/report/PowerLogReader.h"
#include "DormiscopeCore/system/ChildProcess.h"
#include "DormiscopeCore/text/MainBundle.h"

namespace DormiscopeCore {

namespace {

// The JSON form of the report, as the helper prints it and the application reads it.
//
// Structures are objects keyed by their field names; instants are seconds since 2001-01-01
// 00:00:00 UTC; date intervals are {"start", "duration"}; a summary's minutes table is a flat
// array of alternating state names and numbers. The reader is strict about what it needs and
// ignores keys it does not know.

using Json = nlohmann::json;

/// `T` is `Type`, or `Type` read-only.
template <typename T, typename Type>
concept Is = std::same_as<std::remove_const_t<T>, Type>;

// Each structure names its keys once, in `fields`: the writer and the reader both walk that list.
// `field(key, member)` is called for every member in order; an optional member is left out when
// absent and may be missing or null when read.

template <Is<Stretch> T, typename Field>
void fields(T& stretch, Field&& field) {
    field("state", stretch.state);
    field("start", stretch.start);
    field("end", stretch.end);
    field("reason", stretch.reason);
}

template <Is<Holder> T, typename Field>
void fields(T& holder, Field&& field) {
    field("name", holder.name);
    field("processes", holder.processes);
    field("sources", holder.sources);
    field("minutes", holder.minutes);
    field("share", holder.share);
    field("assertionCount", holder.assertionCount);
    field("intervals", holder.intervals);
}

template <Is<NightSummary> T, typename Field>
void fields(T& summary, Field&& field) {
    field("minutes", summary.minutes);
    field("unknownMinutes", summary.unknownMinutes);
    field("darkWakeMinutes", summary.darkWakeMinutes);
    field("holders", summary.holders);
    field("window", summary.window);
    field("stretches", summary.stretches);
}

template <Is<LogReport> T, typename Field>
void fields(T& report, Field&& field) {
    field("readAt", report.readAt);
    field("days", report.days);
}

template <Is<DateInterval> T, typename Field>
void fields(T& interval, Field&& field) {
    field("start", interval.start);
    field("duration", interval.duration);
}

template <Is<LogReport::Envelope> T, typename Field>
void fields(T& envelope, Field&& field) {
    field("report", envelope.report);
    field("error", envelope.error);
    field("reason", envelope.reason);
}

template <typename T>
concept Structure = requires(const T& value) {
    fields(value, [](const char*, const auto&) {});
};

template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};

// Writing

Json toJson(double value) {
    if (!std::isfinite(value)) {
        throw LogReport::EncodingError("Unable to encode the number " + std::to_string(value) +
                                       " in JSON: it is not finite.");
    }
    return value;
}

Json toJson(std::int64_t value) {
    return value;
}

Json toJson(const std::string& text) {
    return text;
}

Json toJson(const SharedString& text) {
    return text.view();
}

Json toJson(Instant instant) {
    return toJson(instant.secondsSinceReferenceDate());
}

Json toJson(PowerState state) {
    return rawValue(state);
}

/// A summary's minutes: alternating state names and numbers.
Json toJson(const std::map<PowerState, double>& minutes) {
    Json array = Json::array();
    for (const auto& [state, value] : minutes) {
        array.push_back(toJson(state));
        array.push_back(toJson(value));
    }
    return array;
}

template <Structure T>
Json toJson(const T& value);

template <typename T>
Json toJson(const std::vector<T>& values) {
    Json array = Json::array();
    for (const auto& value : values) array.push_back(toJson(value));
    return array;
}

template <Structure T>
Json toJson(const T& value) {
    Json object = Json::object();
    fields(value, [&]<typename Member>(const char* key, const Member& member) {
        if constexpr (IsOptional<Member>::value) {
            if (member) object[key] = toJson(*member);
        } else {
            object[key] = toJson(member);
        }
    });
    return object;
}

// Reading. `path` names the value in error messages, as in "days[0].holders[2].minutes".

[[noreturn]] void invalid(const std::string& path, const std::string& problem) {
    throw LogReport::DecodingError("Invalid envelope at " + (path.empty() ? "top level" : path) +
                                   ": " + problem);
}

std::string at(const std::string& path, const char* key) {
    return path.empty() ? key : path + "." + key;
}

std::string at(const std::string& path, std::size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

/// The value of `key`, or null when it is missing or null.
const Json* optionalMember(const Json& object, const char* key) {
    const auto found = object.find(key);
    return found == object.end() || found->is_null() ? nullptr : &*found;
}

void requireObject(const Json& value, const std::string& path) {
    if (!value.is_object()) invalid(path, "not an object");
}

void fromJson(const Json& value, const std::string& path, double& number) {
    if (!value.is_number()) invalid(path, "not a number");
    number = value.get<double>();
}

void fromJson(const Json& value, const std::string& path, std::string& text) {
    if (!value.is_string()) invalid(path, "not a string");
    text = value.get<std::string>();
}

void fromJson(const Json& value, const std::string& path, SharedString& text) {
    std::string plain;
    fromJson(value, path, plain);
    text = SharedString(plain);
}

void fromJson(const Json& value, const std::string& path, std::int64_t& integer) {
    if (value.is_number_integer() && !value.is_number_unsigned()) {
        integer = value.get<std::int64_t>();
        return;
    }
    if (value.is_number_unsigned()) {
        const auto unsignedValue = value.get<std::uint64_t>();
        if (unsignedValue > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            invalid(path, "out of range");
        }
        integer = static_cast<std::int64_t>(unsignedValue);
        return;
    }
    double real = 0;
    fromJson(value, path, real);
    // 2^63 itself does not fit; every double below it that is whole does.
    if (std::trunc(real) != real || real < -9223372036854775808.0 ||
        real >= 9223372036854775808.0) {
        invalid(path, "not a whole number");
    }
    integer = static_cast<std::int64_t>(real);
}

void fromJson(const Json& value, const std::string& path, PowerState& state) {
    std::string name;
    fromJson(value, path, name);
    const auto known = powerState(name);
    if (!known) invalid(path, "not a power state");
    state = *known;
}

void fromJson(const Json& value, const std::string& path, Instant& instant) {
    double seconds = 0;
    fromJson(value, path, seconds);
    instant = Instant::sinceReferenceDate(seconds);
}

void fromJson(const Json& value, const std::string& path, std::map<PowerState, double>& minutes) {
    if (!value.is_array()) invalid(path, "not an array");
    if (value.size() % 2 != 0) invalid(path, "odd number of elements");
    minutes.clear();
    for (std::size_t i = 0; i < value.size(); i += 2) {
        PowerState state{};
        fromJson(value[i], at(path, i), state);
        // A state given twice takes its later value.
        fromJson(value[i + 1], at(path, i + 1), minutes[state]);
    }
}

template <Structure T>
void fromJson(const Json& value, const std::string& path, T& structure);

template <typename T>
void fromJson(const Json& value, const std::string& path, std::vector<T>& items) {
    if (!value.is_array()) invalid(path, "not an array");
    items.clear();
    items.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i)
        fromJson(value[i], at(path, i), items.emplace_back());
}

// What a report can hold. A built report's windows last one day each, its stretches overlap
// their windows and its holders' intervals lie inside them, and every instant falls within the
// years the log's time stamps can name; a decoded report is held to the same, so that no text
// built from it has to step through more than a few calendar days.

/// Seconds by which a window may exceed a day, or an interval its window, or a window's end miss
/// the read or the newer window's start: a window's start and end are each rounded when they are
/// computed.
constexpr double roundingSlack = 0.001;

/// The fraction by which a holder's share may exceed all of the dark wake: the holder's minutes
/// and the dark-wake minutes are sums of the same seconds, in another order and cut differently,
/// which round apart by far less.
constexpr double shareSlack = 1e-6;

/// The first and last instants a log's time stamp can name: 0000-01-01 00:00:00 +1400 and
/// 9999-12-31 23:59:59 -1400.
Instant earliestInstant() {
    return Instant::sinceUnixEpoch(static_cast<double>(PowerLog::daysFromCivil(0, 1, 1) * 86400) -
                                   14 * 3600);
}
Instant latestInstant() {
    return Instant::sinceUnixEpoch(
        static_cast<double>(PowerLog::daysFromCivil(10000, 1, 1) * 86400) + 14 * 3600 - 1);
}

void checkInstant(Instant instant, const std::string& path) {
    if (instant < earliestInstant() || instant > latestInstant()) {
        invalid(path, "outside the years 0000 to 9999");
    }
}

/// Minutes of a window, which no part of it can exceed.
void checkMinutes(double minutes, const DateInterval& window, const std::string& path) {
    if (!(minutes >= 0)) invalid(path, "negative");
    if (minutes > (window.duration + roundingSlack) / 60) invalid(path, "longer than its window");
}

void check(const DateInterval& interval, const std::string& path) {
    if (interval.duration < 0) invalid(at(path, "duration"), "negative");
}

void check(const Holder& holder, const std::string& path) {
    // A share is of the window's dark-wake minutes, which hold the holder's.
    if (!(holder.share >= 0)) invalid(at(path, "share"), "negative");
    if (holder.share > 1 + shareSlack) invalid(at(path, "share"), "more than all of the dark wake");
    if (holder.assertionCount < 0) invalid(at(path, "assertionCount"), "negative");
}

void check(const NightSummary& summary, const std::string& path) {
    const auto& window = summary.window;
    checkInstant(window.start, at(at(path, "window"), "start"));
    if (window.duration > 86400 + roundingSlack) {
        invalid(at(at(path, "window"), "duration"), "longer than a day");
    }
    for (const auto& [state, minutes] : summary.minutes) {
        checkMinutes(minutes, window, at(path, "minutes") + "." + std::string(rawValue(state)));
    }
    checkMinutes(summary.unknownMinutes, window, at(path, "unknownMinutes"));
    checkMinutes(summary.darkWakeMinutes, window, at(path, "darkWakeMinutes"));
    for (std::size_t i = 0; i < summary.stretches.size(); ++i) {
        const auto& stretch = summary.stretches[i];
        const auto where = at(at(path, "stretches"), i);
        checkInstant(stretch.start, at(where, "start"));
        checkInstant(stretch.end, at(where, "end"));
        if (!(stretch.start < stretch.end)) invalid(where, "does not end after it starts");
        if (!(stretch.start < window.end() && stretch.end > window.start)) {
            invalid(where, "outside its window");
        }
    }
    for (std::size_t i = 0; i < summary.holders.size(); ++i) {
        const auto& holder = summary.holders[i];
        const auto where = at(at(path, "holders"), i);
        checkMinutes(holder.minutes, window, at(where, "minutes"));
        for (std::size_t j = 0; j < holder.intervals.size(); ++j) {
            const auto& interval = holder.intervals[j];
            if (interval.start - window.start < -roundingSlack ||
                interval.end() - window.end() > roundingSlack) {
                invalid(at(at(where, "intervals"), j), "outside its window");
            }
        }
    }
}

void check(const LogReport& report, const std::string& path) {
    checkInstant(report.readAt, at(path, "readAt"));
    if (report.days.size() > static_cast<std::size_t>(LogReport::dayCount)) {
        invalid(at(path, "days"), "more than " + std::to_string(LogReport::dayCount) + " days");
    }
    // Newest first and touching: the texts name each day by its place, the first as the last 24
    // hours. Windows never last less than nothing, so touching ones come in order.
    for (std::size_t i = 0; i < report.days.size(); ++i) {
        const bool newest = i == 0;
        const Instant end = newest ? report.readAt : report.days[i - 1].window.start;
        if (std::abs(report.days[i].window.end() - end) > roundingSlack) {
            invalid(
                at(at(at(path, "days"), i), "window"),
                newest ? "does not end at the read" : "does not end where the newer day begins");
        }
    }
}

/// Structures without limits of their own.
template <typename T>
void check(const T&, const std::string&) {}

template <Structure T>
void fromJson(const Json& value, const std::string& path, T& structure) {
    requireObject(value, path);
    fields(structure, [&]<typename Member>(const char* key, Member& member) {
        const Json* found = optionalMember(value, key);
        if constexpr (IsOptional<Member>::value) {
            if (found) fromJson(*found, at(path, key), member.emplace());
        } else {
            if (!found) invalid(at(path, key), "missing");
            fromJson(*found, at(path, key), member);
        }
    });
    check(structure, path);
}

/// Levels of arrays and objects a document may nest: a report takes eight (the envelope, the
/// report, its days, a day, its holders, a holder, its intervals, an interval), and a key the
/// reader does not know may take it deeper, within reason.
constexpr int maximumDepth = 64;

/// Whether the arrays and objects of `json` nest deeper than `limit`, told from its brackets
/// outside strings, without building anything. Exact for a well-formed document; for any other
/// the parser fails anyway.
bool nestsDeeperThan(std::string_view json, int limit) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (inString) {
            if (c == '\\') {
                ++i;  // The escaped character cannot end the string.
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

std::string describe(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "unknown error";
    }
}

/// The power-log command's own words on why it failed, when that is the failure and it gave some.
std::optional<std::string> reason(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const PowerLogReader::CommandFailed& failed) {
        if (!failed.reason.empty()) return failed.reason;
    } catch (...) {
    }
    return std::nullopt;
}

}  // namespace

std::string LogReport::Envelope::encode() const {
    // Texts that are not UTF-8 get replacement characters rather than failing the document.
    return toJson(*this).dump(-1, ' ', false, Json::error_handler_t::replace);
}

LogReport::Envelope LogReport::Envelope::decode(std::string_view json) {
    // Checked before parsing: a deep document costs far more to build than its bytes.
    if (nestsDeeperThan(json, maximumDepth)) {
        throw DecodingError("The helper's output nests deeper than " +
                            std::to_string(maximumDepth) + " levels.");
    }
    const Json document = Json::parse(json, nullptr, false);
    if (document.is_discarded()) throw DecodingError("The helper's output is not valid JSON.");
    Envelope envelope;
    fromJson(document, "", envelope);
    return envelope;
}

LogReport::HelperFailed::HelperFailed(std::int32_t status, std::string message)
    : HelperFailed(status, std::move(message), {}) {}

LogReport::HelperFailed::HelperFailed(std::int32_t status, std::string message, std::string reason)
    : std::runtime_error("HelperFailed(status: " + std::to_string(status) + ", message: \"" +
                         message + "\")"),
      status(status),
      message(std::move(message)),
      reason(std::move(reason)) {}

const ChildLimits LogReport::helperLimits{
    .time = 2 * *PowerLogReader::commandLimits.time,
    .outputBytes = std::size_t{256} << 20,
    .grace = PowerLogReader::commandLimits.grace + std::chrono::seconds(3),
    .parentDeathSignal = SIGTERM,
};

LogReport::HelperOutput LogReport::helperOutput(const std::function<LogReport()>& read) {
    std::exception_ptr failure;
    try {
        return {0, Envelope{read(), std::nullopt}.encode()};
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        return {1, Envelope{std::nullopt, describe(failure), reason(failure)}.encode()};
    } catch (...) {
        return {1, {}};
    }
}

LogReport LogReport::readInHelper() {
    return runHelper(MainBundle::main().bundleURL / "Contents/Helpers/dormiscope-read", {});
}

LogReport LogReport::runHelper(const std::filesystem::path& executable,
                               const std::vector<std::string>& arguments,
                               const ChildLimits& limits) {
    const auto child = runChild(executable, arguments, limits);
    Envelope envelope;
    try {
        envelope = Envelope::decode(child.output);
    } catch (const DecodingError&) {
        // A helper that failed may have printed nothing or half a document: its status is what
        // tells.
        if (child.status != 0) throw HelperFailed(child.status, {});
        throw;
    }
    if (envelope.report && child.status == 0) return std::move(*envelope.report);
    throw HelperFailed(child.status, envelope.error.value_or(""), envelope.reason.value_or(""));
}

}  // namespace DormiscopeCore
