#include "DormiscopeCore/text/LocalizedStringResource.h"

#include <optional>
#include <utility>

#include "DormiscopeCore/text/Bundle.h"

namespace DormiscopeCore {

namespace {

/// The translation of `key` in `bundle` to use as its format, or the key itself.
std::string formatIn(const Bundle& bundle, std::string_view key, const std::string& table,
                     const icu::Locale& locale) {
    auto translation = bundle.localizedValue(key, table, locale);
    if (translation && samePlaceholders(*translation, key)) return std::move(*translation);
    return std::string(key);
}

std::string formatOf(const LocalizedStringResource& resource) {
    const auto& module = Bundle::module();
    if (resource.bundleURL == module.url()) {
        return formatIn(module, resource.key, resource.table, resource.locale);
    }
    return formatIn(Bundle(resource.bundleURL), resource.key, resource.table, resource.locale);
}

/// The format of `key` from the core's default table in `locale`: what a resource made from the
/// key resolves to once it is given the caller's locale.
std::string coreFormat(std::string_view key, const icu::Locale& locale) {
    static const std::string defaultTable(Bundle::defaultTable);
    return formatIn(Bundle::module(), key, defaultTable, locale);
}

}  // namespace

LocalizedStringResource::LocalizedStringResource(std::string key,
                                                 std::vector<FormatArgument> arguments)
    : key(std::move(key)),
      table(Bundle::defaultTable),
      bundleURL(Bundle::module().url()),
      locale(icu::Locale::getDefault()),
      arguments(std::move(arguments)) {}

std::string LocalizedStringResource::resolve() const {
    return formatted(formatOf(*this), arguments);
}

StyledText LocalizedStringResource::resolveStyled() const {
    return formattedStyled(formatOf(*this), arguments);
}

std::string localized(std::string_view key, const icu::Locale& locale,
                      std::vector<FormatArgument> arguments) {
    return formatted(coreFormat(key, locale), arguments);
}

StyledText localizedStyled(std::string_view key, const icu::Locale& locale,
                           std::vector<FormatArgument> arguments) {
    return formattedStyled(coreFormat(key, locale), arguments);
}

}  // namespace DormiscopeCore
