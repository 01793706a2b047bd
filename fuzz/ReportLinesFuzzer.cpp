// Decodes arbitrary bytes as the helper's envelope and, when it holds a report, builds the menu's
// texts and the dashboard's for every day, as the application does after a read, with the report's
// holders also holding the Mac awake right now. Decoding may refuse the bytes; the texts of what
// it accepts must be built in moments (the run's time limit on one input catches a builder that
// steps through more calendar days than a window has) and show no text that could disguise
// itself.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "DormiscopeCore/lines/DashboardLines.h"
#include "DormiscopeCore/lines/MenuLines.h"
#include "DormiscopeCore/report/HelperProtocol.h"
#include "ShownText.h"

using namespace DormiscopeCore;

namespace {

using ::requireShowable;

void requireShowable(const StyledText& text) {
    for (const auto& run : text.runs()) requireShowable(run.text);
}

void requireShowable(const CopyItem& item) {
    requireShowable(item.label);
    requireShowable(item.text);
}

/// The strip covers its window from 0 to 1 without gaps, its night bands lie inside it, and its
/// clock labels are `count` showable texts.
void requireStrip(const DayStrip& strip, const std::vector<DayStrip::Tick>& ticks,
                  std::size_t count) {
    double end = 0;
    for (const auto& segment : strip.segments) {
        require(segment.span.from == end && segment.span.to > segment.span.from);
        end = segment.span.to;
    }
    require(end == 1);
    // A window of a day meets two nights at the most: from one night's end to the next one's
    // start is 15 hours, and a night lasts nine.
    require(strip.night.size() <= 2);
    for (const auto& band : strip.night) {
        require(0 <= band.from && band.from < band.to && band.to <= 1);
    }
    require(ticks.size() == count);
    for (const auto& tick : ticks) requireShowable(tick.label);
}

void requireMenu(const MenuLines& menu) {
    requireShowable(menu.icon);
    requireShowable(menu.rightNow);
    if (menu.warning) {
        requireShowable(menu.warning->title);
        requireShowable(menu.warning->menuBody);
        requireShowable(menu.warning->dashboardBody);
        requireShowable(menu.warning->linkTitle);
    }
    requireShowable(menu.status);
    if (!menu.day) return;
    requireStrip(menu.day->strip, menu.day->ticks, 5);
    requireShowable(menu.day->totals.asleep);
    requireShowable(menu.day->totals.darkWake);
    requireShowable(menu.day->totals.awake);
    requireShowable(menu.day->totals.notInLog.value_or(""));
    requireShowable(menu.day->sentence);
}

void requireDashboard(const DashboardLines& dashboard) {
    requireShowable(dashboard.pickerLabel);
    requireShowable(dashboard.status);
    requireShowable(dashboard.rightNow);
    for (const auto& check : dashboard.checks) {
        requireShowable(check.title);
        requireShowable(check.detail);
        if (check.link) requireShowable(check.link->title);
    }
    if (!dashboard.day) return;
    const auto& day = *dashboard.day;
    requireShowable(day.title);
    for (const auto& part : day.breakdown) {
        requireShowable(part.figure.value_or(""));
        requireShowable(part.label);
    }
    requireStrip(day.strip, day.ticks, 7);
    requireShowable(day.legend);
    for (const auto& row : day.table.rows) {
        requireShowable(row.name);
        requireShowable(row.sources);
        requireShowable(row.fullSources);
        requireShowable(row.time);
        for (const auto& item : row.copySources) requireShowable(item);
        if (row.copyName) requireShowable(*row.copyName);
        requireShowable(row.copyRow.label);
        // Five cells: no name may add one, or a line.
        requireShowable(row.copyRow.text, '\t');
        std::size_t tabs = 0;
        for (const char c : row.copyRow.text) tabs += c == '\t';
        require(tabs == 4);
    }
    requireShowable(day.table.emptyText.value_or(""));
    requireShowable(day.table.footnote);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto calendar = Calendar::gregorian("Europe/Berlin");
    static const icu::Locale english("en_US");
    LogReport report;
    try {
        auto envelope = LogReport::Envelope::decode(
            std::string_view(reinterpret_cast<const char*>(data), size));
        if (!envelope.report) return 0;
        report = std::move(*envelope.report);
    } catch (const LogReport::DecodingError&) {
        return 0;
    }

    LiveStatus live;
    live.holders.emplace();
    live.displayHold = true;
    live.sleepIsNever = true;
    live.powerNap = true;
    if (!report.days.empty()) {
        for (const auto& holder : report.days.front().holders) {
            live.holders->push_back({holder.name, holder.assertionCount, holder.sources});
        }
    }
    const Instant now = report.readAt + 300;
    const auto state = ReportState::loaded(std::move(report));
    requireMenu(MenuLines(live, state, now, calendar, english));
    const auto days = static_cast<std::int64_t>(state.shown()->days.size());
    for (std::int64_t index = 0; index <= days; ++index) {
        requireDashboard(DashboardLines(live, state, index, now, calendar, english));
    }
    return 0;
}
