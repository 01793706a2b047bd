/*
 * Tests the JSON envelope that carries either a built report or an error string. Encoding must
 * round-trip every double exactly and throw on numbers that are not finite. Decoding tolerates
 * reordered minutes pairs, nulls for absent values and unknown keys. It throws DecodingError on
 * missing or mistyped fields, on nesting past 64 levels and on values no built report holds: more
 * than seven days, windows that do not tile back from readAt, instants outside the time-stamp
 * parser's range, and minutes or shares out of range by more than a millisecond's rounding. Most
 * cases start from one sample report and change a single field through edited.
 */
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "DormiscopeCore/log/PowerLog.h"
#include "DormiscopeCore/report/HelperProtocol.h"

using namespace DormiscopeCore;
using Json = nlohmann::json;

namespace {

/// A report that uses every field, with numbers that do not print short.
LogReport sampleReport() {
    // The tenth of a second here, and 12.345678901234567, 0.1 + 0.2 and 1e-9 below, need a
    // double's full precision to round-trip.
    const auto start = Instant::sinceReferenceDate(736000000.1);
    // Fields in order: name, processes, sources, minutes, share, assertionCount, then intervals as
    // start and duration pairs.
    Holder holder{"Spotlight indexing",
                  {"mds", "mds_stores"},
                  {"mds", "mds_stores"},
                  12.345678901234567,
                  0.1 + 0.2,
                  3,
                  {{start + 60, 120.5}, {start + 600, 1e-9}}};
    NightSummary summary;
    // Together with unknownMinutes these add up to 1440: 300 + 12.25 + 412.5 + 715.25.
    summary.minutes = {
        {PowerState::awake, 300}, {PowerState::darkWake, 12.25}, {PowerState::asleep, 412.5}};
    summary.unknownMinutes = 715.25;
    summary.darkWakeMinutes = 12.25;
    summary.holders = {holder, holder};
    // The second holder's name needs escaping in JSON: high bytes, a quote and a newline.
    summary.holders[1].name = "caf\xC3\xA9 \"quoted\"\n";
    summary.window = {start, 86400};
    // The reasons cover a value, an empty string and an absent one, which the written form keeps
    // apart.
    summary.stretches = {{PowerState::asleep, start, start + 1.5, "Idle Sleep"},
                         {PowerState::darkWake, start + 1.5, start + 7, ""},
                         {PowerState::awake, start + 7, start + 86400, std::nullopt}};
    // The day before, which ends where the first begins.
    NightSummary before;
    // A summary left at its defaults apart from the window, which ends where the first day's
    // starts.
    before.window = {start - 86400, 86400};
    // Read at the end of the newest window, which is where the decoder requires the days to end.
    return {start + 86400, {summary, before}};
}

// Compares every field of every day, holders and stretches included, with exact equality.
void expectSameReport(const LogReport& a, const LogReport& b) {
    EXPECT_EQ(a.readAt, b.readAt);
    ASSERT_EQ(a.days.size(), b.days.size());
    for (std::size_t i = 0; i < a.days.size(); ++i) {
        EXPECT_EQ(a.days[i].minutes, b.days[i].minutes);
        EXPECT_EQ(a.days[i].unknownMinutes, b.days[i].unknownMinutes);
        EXPECT_EQ(a.days[i].darkWakeMinutes, b.days[i].darkWakeMinutes);
        EXPECT_EQ(a.days[i].holders, b.days[i].holders);
        EXPECT_EQ(a.days[i].window, b.days[i].window);
        EXPECT_EQ(a.days[i].stretches, b.days[i].stretches);
    }
}

/// The sample report's JSON with one change made to it.
std::string edited(const std::function<void(Json&)>& edit) {
    // Edits work on a parsed value, so keys can be set or erased before the value is dumped back
    // to text.
    Json json = Json::parse(LogReport::Envelope{sampleReport(), std::nullopt}.encode());
    edit(json);
    return json.dump();
}

}  // namespace

TEST(ReportJson, RoundTripsEveryValueExactly) {
    const auto report = sampleReport();
    const auto json = LogReport::Envelope{report, std::nullopt}.encode();
    // The encoding is a single line that ends at its closing brace.
    EXPECT_EQ(json.back(), '}');
    EXPECT_EQ(json.find('\n'), std::string::npos);
    const auto decoded = LogReport::Envelope::decode(json);
    EXPECT_FALSE(decoded.error);
    ASSERT_TRUE(decoded.report);
    expectSameReport(*decoded.report, report);

    // An envelope holding only an error decodes back to that error, with no report.
    const auto error = LogReport::Envelope::decode(
        LogReport::Envelope{std::nullopt, "CommandFailed(status: 1)"}.encode());
    EXPECT_FALSE(error.report);
    EXPECT_EQ(error.error, "CommandFailed(status: 1)");
}

TEST(ReportJson, WrittenForm) {
    const auto json = Json::parse(LogReport::Envelope{sampleReport(), std::nullopt}.encode());
    EXPECT_FALSE(json.contains("error"));
    const auto& day = json["report"]["days"][0];
    // A window is written as start and duration in seconds, the start counted from the reference
    // instant.
    EXPECT_EQ(day["window"], (Json{{"start", 736000000.1}, {"duration", 86400.0}}));
    // The minutes map is written as a flat array of alternating state names and values, so three
    // states give six elements.
    EXPECT_EQ(day["minutes"].size(), 6u);
    EXPECT_TRUE(day["holders"][0]["assertionCount"].is_number_integer());
    EXPECT_EQ(day["stretches"][0]["state"], "asleep");
    EXPECT_EQ(day["stretches"][1]["reason"], "");
    // An empty reason is written as a string; an absent one is left out.
    EXPECT_FALSE(day["stretches"][2].contains("reason"));
    // Instants count from 2001-01-01 00:00:00 UTC.
    const auto epoch = LogReport::Envelope::decode(edited([](Json& j) {
        j["report"]["readAt"] = 0;
        j["report"]["days"] = Json::array();
    }));
    // readAt 0 decodes to the reference instant, 978307200 seconds after the Unix epoch.
    EXPECT_EQ(epoch.report->readAt.secondsSinceUnixEpoch(), 978307200);
}

TEST(ReportJson, ReadsWhatOtherWritersMayWrite) {
    // Pairs of the minutes table in any order, the later of a repeated state winning; null for
    // absent; unknown keys; whole numbers written as reals.
    const auto decoded = LogReport::Envelope::decode(edited([](Json& j) {
        auto& day = j["report"]["days"][0];
        // darkWake appears twice, and the later 12.25 replaces the earlier 1.
        day["minutes"] =
            Json::array({"darkWake", 1, "asleep", 412.5, "awake", 300, "darkWake", 12.25});
        day["stretches"][0]["reason"] = nullptr;
        day["holders"][0]["assertionCount"] = 3.0;
        day["extra"] = Json::array({1, 2});
        j["error"] = nullptr;
    }));
    ASSERT_TRUE(decoded.report);
    EXPECT_FALSE(decoded.error);
    const auto& day = decoded.report->days[0];
    EXPECT_EQ(day.minutes, (std::map<PowerState, double>{{PowerState::awake, 300},
                                                         {PowerState::darkWake, 12.25},
                                                         {PowerState::asleep, 412.5}}));
    EXPECT_EQ(day.stretches[0].reason, std::nullopt);
    EXPECT_EQ(day.holders[0].assertionCount, 3);

    // An empty object carries neither a report nor an error and decodes without throwing.
    const auto empty = LogReport::Envelope::decode("{}");
    EXPECT_FALSE(empty.report);
    EXPECT_FALSE(empty.error);
}

TEST(ReportJson, RejectsMalformedDocuments) {
    struct Case {
        const char* title;
        std::string json;
    };
    // Builds edits that drop one key from the first day or from its first holder; the loops below
    // apply them to every required key.
    const auto erase = [](const char* key) {
        return [key](Json& j) { j["report"]["days"][0].erase(key); };
    };
    const auto eraseHolderKey = [](const char* key) {
        return [key](Json& j) { j["report"]["days"][0]["holders"][0].erase(key); };
    };
    // 1e19 exceeds the largest signed 64-bit integer, and 1e999 overflows a double when read.
    std::vector<Case> cases = {
        {"empty output", ""},
        {"truncated", LogReport::Envelope{sampleReport(), std::nullopt}.encode().substr(0, 200)},
        {"not an object", "[]"},
        {"error of another type", R"({"error": 5})"},
        {"report without readAt", edited([](Json& j) { j["report"].erase("readAt"); })},
        {"days not an array", edited([](Json& j) { j["report"]["days"] = Json::object(); })},
        {"fractional count",
         edited([](Json& j) { j["report"]["days"][0]["holders"][0]["assertionCount"] = 3.5; })},
        {"count beyond 64 bits",
         edited([](Json& j) { j["report"]["days"][0]["holders"][0]["assertionCount"] = 1e19; })},
        {"count as text",
         edited([](Json& j) { j["report"]["days"][0]["holders"][0]["assertionCount"] = "3"; })},
        {"odd minutes table",
         edited([](Json& j) { j["report"]["days"][0]["minutes"] = Json::array({"awake"}); })},
        {"unknown state", edited([](Json& j) {
             j["report"]["days"][0]["minutes"] = Json::array({"Awake", 1});
         })},
        {"minutes value as text", edited([](Json& j) {
             j["report"]["days"][0]["minutes"] = Json::array({"awake", "1"});
         })},
        {"state of a stretch",
         edited([](Json& j) { j["report"]["days"][0]["stretches"][0]["state"] = "dark wake"; })},
        {"negative duration",
         edited([](Json& j) { j["report"]["days"][0]["window"]["duration"] = -1; })},
        {"interval without start",
         edited([](Json& j) { j["report"]["days"][0]["window"].erase("start"); })},
        {"boolean for a number",
         edited([](Json& j) { j["report"]["days"][0]["unknownMinutes"] = true; })},
        {"name as null",
         edited([](Json& j) { j["report"]["days"][0]["holders"][0]["name"] = nullptr; })},
        {"number too large for a double", R"({"report": {"readAt": 1e999, "days": []}})"},
    };
    for (const char* key :
         {"minutes", "unknownMinutes", "darkWakeMinutes", "holders", "window", "stretches"}) {
        cases.push_back({key, edited(erase(key))});
    }
    for (const char* key :
         {"name", "processes", "sources", "minutes", "share", "assertionCount", "intervals"}) {
        cases.push_back({key, edited(eraseHolderKey(key))});
    }
    for (const auto& c : cases) {
        // The start of the document is printed so that failures can be told apart.
        EXPECT_THROW(LogReport::Envelope::decode(c.json), LogReport::DecodingError)
            << c.title << ": " << c.json.substr(0, 80);
    }
}

TEST(ReportJson, RefusesNestingDeeperThanAReportNeeds) {
    // A report nests eight levels deep (the envelope, the report, its days, a day, its holders, a
    // holder, its intervals, an interval); a key the reader does not know may take a document to
    // 64 levels, no further.
    const std::string report = LogReport::Envelope{sampleReport(), std::nullopt}.encode();
    // The sample envelope with an unknown key of `value` before its report.
    const auto withExtra = [&](const std::string& value) {
        // Dropping the envelope's opening brace lets the extra key go first, leaving the rest
        // valid, so only depth decides the outcome.
        return "{\"extra\":" + value + "," + report.substr(1);
    };
    const auto arrays = [](std::size_t levels) {
        return std::string(levels, '[') + std::string(levels, ']');
    };
    struct Case {
        const char* title;
        std::string json;
        bool accepted;
    };
    // The envelope adds a level: 63 nested arrays make 64 and pass, 64 make 65 and fail, and 32
    // arrays, one object and 31 arrays fail the same way. Brackets inside a string do not count,
    // even after an escaped quote that keeps the string open. After an escaped backslash the
    // string closes at the next quote, leaving 70 real arrays inside one more array.
    const Case cases[] = {
        {"64 levels", withExtra(arrays(63)), true},
        {"65 levels", withExtra(arrays(64)), false},
        {"objects and arrays, 65 levels",
         withExtra(std::string(32, '[') + R"({"a":)" + arrays(31) + "}" + std::string(32, ']')),
         false},
        {"a hundred thousand levels", withExtra(arrays(100000)), false},
        {"10 MB of openings", std::string(10'000'000, '['), false},
        {"brackets in a string", withExtra('"' + std::string(1000, '[') + '"'), true},
        {"brackets after an escaped quote", withExtra(R"("\")" + std::string(1000, '{') + '"'),
         true},
        {"brackets after an escaped backslash", withExtra(R"(["\\",)" + arrays(70) + "]"), false},
    };
    for (const auto& c : cases) {
        if (c.accepted) {
            EXPECT_NO_THROW(LogReport::Envelope::decode(c.json)) << c.title;
        } else {
            EXPECT_THROW(LogReport::Envelope::decode(c.json), LogReport::DecodingError) << c.title;
        }
    }
}

TEST(ReportJson, NumbersThatAreNotFiniteCannotBeWritten) {
    // NaN or infinity, in a holder's share or in readAt, makes encoding throw, since JSON numbers
    // cannot hold them.
    for (double bad : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        auto report = sampleReport();
        report.days[0].holders[1].share = bad;
        EXPECT_THROW((LogReport::Envelope{report, std::nullopt}.encode()),
                     LogReport::EncodingError);
        report = sampleReport();
        // Negating gives negative infinity, and NaN stays NaN.
        report.readAt = Instant::sinceReferenceDate(-bad);
        EXPECT_THROW((LogReport::Envelope{report, std::nullopt}.encode()),
                     LogReport::EncodingError);
    }
}

TEST(ReportJson, RefusesWhatNoBuiltReportHolds) {
    // The first and last instants a log's time stamp can name; the sample's first window.
    const auto stamp = [](const char* text) {
        return Instant::sinceUnixEpoch(*PowerLog::parseTimestamp(text)).secondsSinceReferenceDate();
    };
    // The earliest and latest instants the time-stamp parser accepts, in seconds since the
    // reference instant; every instant in a report must lie between them.
    const double earliest = stamp("0000-01-01 00:00:00 +1400");
    const double latest = stamp("9999-12-31 23:59:59 -1400");
    const double start = 736000000.1;
    const double end = start + 86400;

    using Edit = std::function<void(Json&)>;
    const auto day = [](Json& j) -> Json& { return j["report"]["days"][0]; };
    // The first day, then `count` - 1 days before it, each without stretches and holders.
    const auto days = [&](std::size_t count) -> Edit {
        return [=](Json& j) {
            const Json first = day(j);
            j["report"]["days"] = Json::array({first});
            for (std::size_t i = 1; i < count; ++i) {
                Json earlier = first;
                earlier["window"]["start"] = start - static_cast<double>(i) * 86400;
                earlier["stretches"] = Json::array();
                earlier["holders"] = Json::array();
                j["report"]["days"].push_back(earlier);
            }
        };
    };
    const auto olderDay = [](Json& j) -> Json& { return j["report"]["days"][1]; };
    const auto set = [&](const char* key, double value) -> Edit {
        return [=](Json& j) { day(j)[key] = value; };
    };
    // A report read at `at`, without days, whose windows would have to end there.
    const auto readAt = [&](double at) -> Edit {
        return [=](Json& j) {
            j["report"]["readAt"] = at;
            j["report"]["days"] = Json::array();
        };
    };
    // The first window lasting `duration` to the read, as the only day.
    const auto windowLasting = [&](double duration) -> Edit {
        return [=](Json& j) {
            j["report"]["days"].erase(1);
            day(j)["window"] = {{"start", end - duration}, {"duration", duration}};
        };
    };
    // A report of one minute's window from `at`, read at its end, without stretches and holders.
    const auto windowAt = [&](double at) -> Edit {
        return [=](Json& j) {
            j["report"]["readAt"] = at + 60;
            j["report"]["days"].erase(1);
            day(j)["window"] = {{"start", at}, {"duration", 60}};
            day(j)["minutes"] = Json::array();
            day(j)["unknownMinutes"] = 1;
            day(j)["darkWakeMinutes"] = 0;
            day(j)["stretches"] = Json::array();
            day(j)["holders"] = Json::array();
        };
    };
    const auto stretch = [&](std::size_t i, double from, double to) -> Edit {
        return [=](Json& j) {
            day(j)["stretches"][i]["start"] = from;
            day(j)["stretches"][i]["end"] = to;
        };
    };
    const auto holder = [&](const char* key, Json value) -> Edit {
        return [=](Json& j) { day(j)["holders"][0][key] = value; };
    };
    const auto interval = [&](double from, double duration) {
        return holder("intervals", Json::array({{{"start", from}, {"duration", duration}}}));
    };
    const auto readLater = [&](double seconds) -> Edit {
        return [=](Json& j) { j["report"]["readAt"] = end + seconds; };
    };
    // The older day moved by `seconds`: it then ends that far from where the newer one begins.
    const auto olderMoved = [&](double seconds) -> Edit {
        return [=](Json& j) { olderDay(j)["window"]["start"] = start - 86400 + seconds; };
    };
    // Sets the awake minutes, with dark wake at 12.25 and asleep at 0.
    const auto awake = [&](double minutes) -> Edit {
        return [=](Json& j) {
            day(j)["minutes"] = Json::array({"awake", minutes, "darkWake", 12.25, "asleep", 0});
        };
    };

    struct Case {
        const char* title;
        Edit edit;
        bool accepted;
    };
    // The tolerance is a millisecond: bounds may be off by 0.0009 seconds but not 0.0011. In
    // minutes that is 1/60000, about 0.0000167, so a total of 1440.00001 passes and 1440.00002
    // fails. A share may exceed 1 by 1e-9 but not by 1e-5.
    const Case cases[] = {
        {"seven days", days(7), true},
        {"eight days", days(8), false},
        {"the newest day ending a rounding before the read", readLater(0.0009), true},
        {"the newest day ending before the read", readLater(0.0011), false},
        {"the newest day ending after the read", readLater(-1), false},
        {"an older day ending a rounding apart from the newer", olderMoved(-0.0009), true},
        {"a gap between the days", olderMoved(-1), false},
        {"days that overlap", olderMoved(1), false},
        {"the oldest day first",
         [&](Json& j) {
             // After the swap the older day comes first and, read at start, ends at the read, so
             // only the order is wrong.
             std::swap(day(j), olderDay(j));
             j["report"]["readAt"] = start;
         },
         false},
        {"a window a little under a day and a millisecond", windowLasting(86400.0009), true},
        {"a window a little over it", windowLasting(86400.0011), false},
        {"a window of 10^10 seconds", windowLasting(1e10), false},
        {"read at the first instant", readAt(earliest), true},
        {"read a second before it", readAt(earliest - 1), false},
        {"read at the last instant", readAt(latest), true},
        {"read a second after it", readAt(latest + 1), false},
        {"a window from the first instant", windowAt(earliest), true},
        {"a window from a second before it", windowAt(earliest - 1), false},
        {"a window to the last instant", windowAt(latest - 60), true},
        {"a window from a second after it", windowAt(latest + 1), false},
        {"a window from 10^15 seconds", windowAt(1e15), false},
        {"a stretch from the first instant", stretch(0, earliest, start + 1.5), true},
        {"a stretch from a second before it", stretch(0, earliest - 1, start + 1.5), false},
        {"a stretch to the last instant", stretch(2, start + 7, latest), true},
        {"a stretch to a second after it", stretch(2, start + 7, latest + 1), false},
        {"a stretch of no length", stretch(1, start + 2, start + 2), false},
        {"a stretch that ends before it starts", stretch(1, start + 7, start + 2), false},
        {"a stretch that ends just inside its window", stretch(0, start - 60, start + 0.5), true},
        {"a stretch that ends where its window starts", stretch(0, start - 60, start), false},
        {"a stretch that starts just inside its window", stretch(2, end - 0.5, end + 60), true},
        {"a stretch that starts where its window ends", stretch(2, end, end + 60), false},
        {"no minutes awake", awake(0), true},
        {"negative minutes awake", awake(-1e-9), false},
        {"a day and a millisecond awake", awake(1440.00001), true},
        {"more minutes awake than that", awake(1440.00002), false},
        {"negative minutes not in the log", set("unknownMinutes", -1e-9), false},
        {"a day not in the log", set("unknownMinutes", 1440), true},
        {"more minutes not in the log", set("unknownMinutes", 1440.00002), false},
        {"negative minutes of dark wake", set("darkWakeMinutes", -1e-9), false},
        {"a day of dark wake", set("darkWakeMinutes", 1440), true},
        {"more minutes of dark wake", set("darkWakeMinutes", 1440.00002), false},
        {"a holder of no minutes", holder("minutes", 0), true},
        {"a holder of negative minutes", holder("minutes", -1e-9), false},
        {"a holder of a day", holder("minutes", 1440), true},
        {"a holder of more minutes", holder("minutes", 1440.00002), false},
        {"a holder of no share", holder("share", 0), true},
        {"a holder of a negative share", holder("share", -1e-9), false},
        {"a holder of all the dark wake", holder("share", 1), true},
        {"a holder of a rounding more", holder("share", 1 + 1e-9), true},
        {"a holder of more than all the dark wake", holder("share", 1.00001), false},
        {"a holder of seven and a half times it", holder("share", 7.5), false},
        {"a holder without assertions", holder("assertionCount", 0), true},
        {"a holder of a negative count", holder("assertionCount", -1), false},
        {"an interval from just before the window", interval(start - 0.0009, 60), true},
        {"an interval from before that", interval(start - 0.0011, 60), false},
        {"an interval to just after the window", interval(end - 59.9991, 60), true},
        {"an interval to after that", interval(end - 59.9989, 60), false},
    };
    // Stretches must have positive length, lie within the parser's range and overlap their window
    // by more than touching; a holder's interval may stick out of the window by at most a
    // millisecond on either side.
    for (const auto& c : cases) {
        const auto json = edited(c.edit);
        if (c.accepted) {
            EXPECT_NO_THROW(LogReport::Envelope::decode(json)) << c.title;
        } else {
            EXPECT_THROW(LogReport::Envelope::decode(json), LogReport::DecodingError) << c.title;
        }
    }
}

TEST(ReportJson, ReadsBackEveryReportItBuilds) {
    // A log that runs from the first instant its time stamps can name to the last, read then.
    const std::string log =
        "0000-01-01 00:00:00 +1400 Wake                \tWake from Normal Sleep [CDNVA] : due to "
        "UserActivity Assertion Using AC\n"
        "9999-12-31 23:00:00 -1400 Sleep               \tEntering Sleep state due to 'Idle "
        "Sleep' Using AC\n";
    const auto readAt =
        Instant::sinceUnixEpoch(*PowerLog::parseTimestamp("9999-12-31 23:59:59 -1400"));
    const auto report = LogReport::build(log, readAt);
    // A log this long gives seven windows, and the oldest is covered by the long stretch between
    // the two lines.
    ASSERT_EQ(report.days.size(), 7u);
    ASSERT_FALSE(report.days[6].stretches.empty());
    const auto decoded =
        LogReport::Envelope::decode(LogReport::Envelope{report, std::nullopt}.encode());
    ASSERT_TRUE(decoded.report);
    // The values build produces at these extremes must pass the decoder's range checks and come
    // back unchanged.
    expectSameReport(*decoded.report, report);
}
