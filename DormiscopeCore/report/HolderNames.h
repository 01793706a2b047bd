#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <unicode/locid.h>
#include <unicode/regex.h>

#include "DormiscopeCore/text/LocalizedStringResource.h"

/// Plain names for the processes and assertion names that hold a Mac awake: the names the log
/// shows mean little to most people, so known ones are grouped under an identity ("Spotlight
/// indexing") that is shown translated.
namespace DormiscopeCore::HolderNames {

struct Entry {
    /// Searched for anywhere in a name; "^" and "$" stand for the name's start and end.
    std::shared_ptr<const icu::RegexPattern> pattern;
    /// The English name of the group, and the key of its translation.
    std::string identity;
    /// The identity from the core's default table, in the default locale of the moment the
    /// entries were made.
    LocalizedStringResource display;
};

/// The known groups, in the order they are tried. Made anew on each call around patterns compiled
/// once per process and shared by every table; the first call in a process finds the core's
/// resource bundle.
std::vector<Entry> entries();

/// The identity of the first entry of `table` whose pattern occurs in `name`, or `name` itself
/// when none does. An entry without a pattern, or whose search fails, matches nothing.
std::string identity(std::string_view name, const std::vector<Entry>& table);

/// The translation into `locale` of `identity` when it is exactly a known identity (the English
/// text when there is none for that language), otherwise `identity` itself, made safe to show as
/// every outside text is (`OutsideText::shown`). Cheap: compiles no pattern, and reads the bundle
/// only for a known identity.
std::string display(std::string_view identity, const icu::Locale& locale);

}  // namespace DormiscopeCore::HolderNames
