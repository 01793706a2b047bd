#pragma once

#include <optional>
#include <string>

#include <unicode/locid.h>

namespace DormiscopeCore {

/// The locale the texts are written in: `current` with only its language replaced by that of
/// `appLanguage` (a language identifier such as "de" or "pt-BR"), or by English when that is
/// absent or names no language. Script, region and settings such as the calendar, numbering and
/// hour cycle stay as `current` has them.
icu::Locale dormiscopeDisplayLocale(const icu::Locale& current,
                                    const std::optional<std::string>& appLanguage);

}  // namespace DormiscopeCore
