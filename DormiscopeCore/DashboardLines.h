#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <unicode/locid.h>

#include "DormiscopeCore/CopyItem.h"
#include "DormiscopeCore/Coverage.h"
#include "DormiscopeCore/DayStrip.h"
#include "DormiscopeCore/NightSummary.h"

namespace DormiscopeCore {

/// The text model of the dashboard window.
struct DashboardLines {
    /// A button that opens a settings pane.
    struct Link {
        std::string title;
        std::string url;

        /// "Open Energy Settings…", opening `energySettingsURL()`.
        static Link energySettings(const icu::Locale& locale);

        friend bool operator==(const Link&, const Link&) = default;
    };

    /// One row of the holder table.
    struct Row {
        /// The holder's display name.
        std::string name;
        /// The sources in short form (see `shortSources`).
        std::string sources;
        /// All the sources as they are, joined with ", ".
        std::string fullSources;
        /// The holder's share of the window's dark wake, in whole percent.
        std::int64_t percent = 0;
        /// The holder's dark-wake minutes as a duration text.
        std::string time;
        /// How many assertions were counted for the holder.
        std::int64_t holds = 0;
        /// Set on the first three rows of the table.
        bool emphasized = false;
        /// The holder's intervals as spans of the window.
        std::vector<DayStrip::Span> lane;
        std::vector<CopyItem> copySources;
        /// Absent when a source already equals the name.
        std::optional<CopyItem> copyName;
        /// The whole row as one tab-separated line.
        CopyItem copyRow;

        friend bool operator==(const Row&, const Row&) = default;
    };

    /// The holder table of one window.
    struct Table {
        /// Largest holder first; holders of less than a minute (rounded) get no row.
        std::vector<Row> rows;
        /// Shown instead of the rows; present exactly when there are none.
        std::optional<std::string> emptyText;
        /// The overlap note, when shares add up to more than 100%, then the fixed footnote.
        std::string footnote;

        friend bool operator==(const Table&, const Table&) = default;
    };

    /// The sources for a narrow column: "com.apple.<word>…" shortened to <word>, each result
    /// listed once, in byte order, joined with ", ".
    static std::string shortSources(const std::vector<std::string>& sources);

    /// The row of `holder` shown at position `index` (0 first) of the table of `strip`'s window.
    static Row row(std::size_t index, const Holder& holder, const DayStrip& strip,
                   const icu::Locale& locale);

    /// The holder table of `day`, whose strip is `strip` and whose coverage is `coverage`.
    static Table table(const NightSummary& day, const DayStrip& strip, const Coverage& coverage,
                       const icu::Locale& locale);
};

}  // namespace DormiscopeCore
