/*
 * Makes the right-now block and the Never warning from a `LiveStatus`. The live holders decide the
 * style. If they could not be read, the style is unknown. If there are none, it is calm, with the
 * display hold changing the wording. If there are any, the style is kept awake, with one row per
 * holder. The warning shares its link with `SettingsLink`.
 */
#include "DormiscopeCore/lines/RightNow.h"

#include <utility>

#include "DormiscopeCore/lines/SettingsLink.h"
#include "DormiscopeCore/report/HolderNames.h"
#include "DormiscopeCore/text/LocalizedStringResource.h"
#include "DormiscopeCore/text/OutsideText.h"

namespace DormiscopeCore {

RightNow::Row::Row(const LiveHolder& holder, const icu::Locale& locale)
    : name(HolderNames::display(holder.name, locale)) {
    // The sources are the names of processes and activities: outside text, shown and copied as
    // it is shown.
    const auto sources = OutsideText::shown(holder.sources);
    auto items = CopyItem::rowItems(name, sources, locale);
    copySources = std::move(items.copySources);
    copyName = std::move(items.copyName);
    // A count wins over a source. Three holds read "3 holds". With one hold, the shown form of the
    // first source is used, but only when the raw source differs from the raw identity.
    if (holder.count >= 2) {
        detail = localized("%lld holds", locale, {holder.count});
    } else if (!holder.sources.empty() && holder.sources.front() != holder.name) {
        // A source that only repeats the identity would say nothing new; the comparison is with
        // the identity, not with its translation.
        detail = sources.front();
    }
}

RightNow::RightNow(const LiveStatus& live, const icu::Locale& locale) {
    // In the unknown style, no chip, row or footnote is set.
    if (!live.holders) {
        style = Style::unknown;
        title = localized("Status unknown", locale);
        subtitle = localized("Could not read live assertions.", locale);
    } else if (live.holders->empty()) {
        style = Style::calm;
        // When calm, the display hold changes only the wording. When kept awake, it adds the
        // footnote instead.
        if (live.displayHold) {
            title = localized("Free to sleep when the display is off", locale);
            subtitle =
                localized("Nothing besides the display being on is keeping the Mac awake.", locale);
        } else {
            title = localized("Free to sleep", locale);
            subtitle = localized("No app is keeping your Mac awake.", locale);
        }
    } else {
        style = Style::keptAwake;
        title = localized("Kept awake right now", locale);
        chip = localized("Not sleeping", locale);
        rows.reserve(live.holders->size());
        // Rows keep the live list's order, which `LiveStatus` sorts by hold count and then by
        // name.
        for (const auto& holder : *live.holders) rows.emplace_back(holder, locale);
        if (live.displayHold) footnote = localized("Also: the display is on.", locale);
    }
}

std::optional<NeverWarning> NeverWarning::make(const LiveStatus& live, const icu::Locale& locale) {
    // Comparing with true means an absent value (cannot tell) and false both give no warning.
    if (live.sleepIsNever != true) return std::nullopt;
    return NeverWarning{
        localized("Sleep is set to Never", locale),
        localized("Your Mac won't go to sleep on its own, even when idle.", locale),
        localized("Turn off \"Prevent your Mac from automatically sleeping when the display is "
                  "off\" (Battery \u203A Options on a laptop).",
                  locale),
        SettingsLink::energySettings(locale).title,
    };
}

const std::string& NeverWarning::settingsURL() const {
    // Returns the same process-wide string that `SettingsLink::energySettings` uses.
    return energySettingsURL();
}

}  // namespace DormiscopeCore
