#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <unicode/locid.h>

#include "DormiscopeCore/text/StringFormat.h"
#include "DormiscopeCore/text/StyledText.h"

namespace DormiscopeCore {

/// A text to show, named by its English format and resolved into a language on demand.
///
/// Resolving looks the key up in the table of the bundle at `bundleURL` for `locale` (see
/// `Bundle::localizedValue`); without a translation the key itself is the format. A translation
/// whose placeholders do not take the same arguments as the same kinds as the key's is ignored,
/// so a faulty translation can neither crash nor fill in the wrong values. The placeholders are
/// then filled from `arguments` (see `formatted`).
struct LocalizedStringResource {
    std::string key;
    std::string table;
    /// The folder of the bundle holding the translations. The core's own bundle keeps the tables
    /// it has read; any other folder is read afresh on each resolution.
    std::filesystem::path bundleURL;
    icu::Locale locale;
    std::vector<FormatArgument> arguments;

    /// A string from the default table of the core's bundle, in the current default locale.
    explicit LocalizedStringResource(std::string key, std::vector<FormatArgument> arguments = {});

    std::string resolve() const;
    StyledText resolveStyled() const;
};

/// `key` from the core's bundle resolved in `locale`, its placeholders filled from `arguments`.
std::string localized(std::string_view key, const icu::Locale& locale,
                      std::vector<FormatArgument> arguments = {});
/// As `localized`, keeping the emphasis of styled arguments.
StyledText localizedStyled(std::string_view key, const icu::Locale& locale,
                           std::vector<FormatArgument> arguments = {});

}  // namespace DormiscopeCore
