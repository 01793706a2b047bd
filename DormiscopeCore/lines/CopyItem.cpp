/*
 * Builds the copy-menu entries of a holder row through one translated label format, with the text
 * both as the format's argument and, unchanged, as what is copied.
 */
#include "DormiscopeCore/lines/CopyItem.h"

#include <algorithm>
#include <utility>

#include "DormiscopeCore/text/LocalizedStringResource.h"

namespace DormiscopeCore {

CopyItem CopyItem::copying(std::string text, const icu::Locale& locale) {
    auto label = localized("Copy \"%@\"", locale, {text});
    return {std::move(label), std::move(text)};
}

CopyItem::RowItems CopyItem::rowItems(const std::string& name,
                                      const std::vector<std::string>& sources,
                                      const icu::Locale& locale) {
    RowItems items;
    items.copySources.reserve(sources.size());
    for (const auto& source : sources) items.copySources.push_back(copying(source, locale));
    // The match is byte-exact: for the name "Backup" with the single source "backup", the name
    // still gets its own entry.
    if (std::find(sources.begin(), sources.end(), name) == sources.end()) {
        items.copyName = copying(name, locale);
    }
    return items;
}

}  // namespace DormiscopeCore
