#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "DormiscopeCore/report/HelperProtocol.h"

using namespace DormiscopeCore;
using Json = nlohmann::json;

namespace {

/// A report that uses every field, with numbers that do not print short.
LogReport sampleReport() {
    const auto start = Instant::sinceReferenceDate(736000000.1);
    Holder holder{"Spotlight indexing",
                  {"mds", "mds_stores"},
                  {"mds", "mds_stores"},
                  12.345678901234567,
                  0.1 + 0.2,
                  3,
                  {{start + 60, 120.5}, {start + 600, 1e-9}}};
    NightSummary summary;
    summary.minutes = {
        {PowerState::awake, 300}, {PowerState::darkWake, 12.25}, {PowerState::asleep, 412.5}};
    summary.unknownMinutes = 715.25;
    summary.darkWakeMinutes = 12.25;
    summary.holders = {holder, holder};
    summary.holders[1].name = "caf\xC3\xA9 \"quoted\"\n";
    summary.window = {start, 86400};
    summary.stretches = {{PowerState::asleep, start, start + 1.5, "Idle Sleep"},
                         {PowerState::darkWake, start + 1.5, start + 7, ""},
                         {PowerState::awake, start + 7, start + 86400, std::nullopt}};
    return {start + 86400, {summary, NightSummary{}}};
}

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
    Json json = Json::parse(LogReport::Envelope{sampleReport(), std::nullopt}.encode());
    edit(json);
    return json.dump();
}

}  // namespace

TEST(ReportJson, RoundTripsEveryValueExactly) {
    const auto report = sampleReport();
    const auto json = LogReport::Envelope{report, std::nullopt}.encode();
    EXPECT_EQ(json.back(), '}');
    EXPECT_EQ(json.find('\n'), std::string::npos);
    const auto decoded = LogReport::Envelope::decode(json);
    EXPECT_FALSE(decoded.error);
    ASSERT_TRUE(decoded.report);
    expectSameReport(*decoded.report, report);

    const auto error = LogReport::Envelope::decode(
        LogReport::Envelope{std::nullopt, "CommandFailed(status: 1)"}.encode());
    EXPECT_FALSE(error.report);
    EXPECT_EQ(error.error, "CommandFailed(status: 1)");
}

TEST(ReportJson, WrittenForm) {
    const auto json = Json::parse(LogReport::Envelope{sampleReport(), std::nullopt}.encode());
    EXPECT_FALSE(json.contains("error"));
    const auto& day = json["report"]["days"][0];
    EXPECT_EQ(day["window"], (Json{{"start", 736000000.1}, {"duration", 86400.0}}));
    EXPECT_EQ(day["minutes"].size(), 6u);
    EXPECT_TRUE(day["holders"][0]["assertionCount"].is_number_integer());
    EXPECT_EQ(day["stretches"][0]["state"], "asleep");
    EXPECT_EQ(day["stretches"][1]["reason"], "");
    EXPECT_FALSE(day["stretches"][2].contains("reason"));
    // Instants count from 2001-01-01 00:00:00 UTC.
    const auto epoch =
        LogReport::Envelope::decode(edited([](Json& j) { j["report"]["readAt"] = 0; }));
    EXPECT_EQ(epoch.report->readAt.secondsSinceUnixEpoch(), 978307200);
}

TEST(ReportJson, ReadsWhatOtherWritersMayWrite) {
    // Pairs of the minutes table in any order, the later of a repeated state winning; null for
    // absent; unknown keys; whole numbers written as reals.
    const auto decoded = LogReport::Envelope::decode(edited([](Json& j) {
        auto& day = j["report"]["days"][0];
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

    const auto empty = LogReport::Envelope::decode("{}");
    EXPECT_FALSE(empty.report);
    EXPECT_FALSE(empty.error);
}

TEST(ReportJson, RejectsMalformedDocuments) {
    struct Case {
        const char* title;
        std::string json;
    };
    const auto erase = [](const char* key) {
        return [key](Json& j) { j["report"]["days"][0].erase(key); };
    };
    const auto eraseHolderKey = [](const char* key) {
        return [key](Json& j) { j["report"]["days"][0]["holders"][0].erase(key); };
    };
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
        EXPECT_THROW(LogReport::Envelope::decode(c.json), LogReport::DecodingError)
            << c.title << ": " << c.json.substr(0, 80);
    }
}

TEST(ReportJson, NumbersThatAreNotFiniteCannotBeWritten) {
    for (double bad : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        auto report = sampleReport();
        report.days[0].holders[1].share = bad;
        EXPECT_THROW((LogReport::Envelope{report, std::nullopt}.encode()),
                     LogReport::EncodingError);
        report = sampleReport();
        report.readAt = Instant::sinceReferenceDate(-bad);
        EXPECT_THROW((LogReport::Envelope{report, std::nullopt}.encode()),
                     LogReport::EncodingError);
    }
}
