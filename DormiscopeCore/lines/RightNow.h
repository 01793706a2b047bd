#pragma once

#include <optional>
#include <string>
#include <vector>

#include <unicode/locid.h>

#include "DormiscopeCore/lines/CopyItem.h"
#include "DormiscopeCore/live/LiveStatus.h"

namespace DormiscopeCore {

/// What keeps the Mac awake at this moment, as the texts the menu and the dashboard show.
struct RightNow {
    enum class Style {
        /// At least one holder keeps the Mac awake.
        keptAwake,
        /// Nothing but, at most, the display being on keeps the Mac awake.
        calm,
        /// The live assertions could not be read.
        unknown
    };

    /// One live holder.
    struct Row {
        /// The holder's display name.
        std::string name;
        /// How many holds it has when more than one, otherwise its first source unless that is
        /// the holder's own identity; may be empty.
        std::string detail;
        std::vector<CopyItem> copySources;
        std::optional<CopyItem> copyName;

        Row(const LiveHolder& holder, const icu::Locale& locale);

        friend bool operator==(const Row&, const Row&) = default;
    };

    Style style = Style::unknown;
    std::string title;
    std::optional<std::string> subtitle;
    /// A short badge beside the title.
    std::optional<std::string> chip;
    /// One per live holder, in the live status's order (most holds first).
    std::vector<Row> rows;
    std::optional<std::string> footnote;

    /// Follows the live verdict; the sleep and Power Nap preferences play no part.
    RightNow(const LiveStatus& live, const icu::Locale& locale);

    friend bool operator==(const RightNow&, const RightNow&) = default;
};

/// The warning shown while the Mac is set never to sleep on its own.
struct NeverWarning {
    std::string title;
    /// The menu's text.
    std::string menuBody;
    /// The dashboard's text, which names the setting to turn off.
    std::string dashboardBody;
    /// The label of the link to the Energy settings.
    std::string linkTitle;

    /// The warning when `live` says sleep is set to Never; nothing when it says otherwise or
    /// cannot tell.
    static std::optional<NeverWarning> make(const LiveStatus& live, const icu::Locale& locale);

    /// The link the warning opens: always the Energy settings.
    const std::string& settingsURL() const;

    friend bool operator==(const NeverWarning&, const NeverWarning&) = default;
};

}  // namespace DormiscopeCore
