#pragma once

#include <optional>
#include <string>
#include <vector>

#include <unicode/locid.h>

namespace DormiscopeCore {

/// One entry of a copy menu: the label the menu shows and the text that choosing it puts on the
/// pasteboard. Entries come ready-made in the caller's language.
struct CopyItem {
    struct RowItems;

    std::string label;
    std::string text;

    /// The entry labelled Copy "text" (translated into `locale`) that copies `text` unchanged.
    static CopyItem copying(std::string text, const icu::Locale& locale);

    /// The entries of a row that shows `name` (a display name) for the raw `sources`. The name
    /// gets no entry of its own when some source equals it exactly, letter case included.
    static RowItems rowItems(const std::string& name, const std::vector<std::string>& sources,
                             const icu::Locale& locale);

    friend bool operator==(const CopyItem&, const CopyItem&) = default;
};

/// The copy entries of one holder row.
struct CopyItem::RowItems {
    /// One entry per source, in the order given.
    std::vector<CopyItem> copySources;
    /// The entry that copies the name; absent when a source already copies the same text.
    std::optional<CopyItem> copyName;

    friend bool operator==(const RowItems&, const RowItems&) = default;
};

}  // namespace DormiscopeCore
