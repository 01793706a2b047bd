/*
 * Turns a translation key into text. A resource carries the key, table, bundle location, locale
 * and format arguments. resolve and resolveStyled look up the key's translation, fall back to the
 * key itself, and then fill in the arguments. localized and localizedStyled build a resource for
 * one locale and resolve it at once.
 */
#include "DormiscopeCore/LocalizedStringResource.h"

#include <optional>
#include <utility>

#include "DormiscopeCore/resource_bundle_accessor.h"

namespace DormiscopeCore {

namespace {

LocalizedStringResource resource(std::string_view key, const icu::Locale& locale,
                                 std::vector<FormatArgument> arguments) {
    LocalizedStringResource resource(std::string(key), std::move(arguments));
    resource.locale = locale;
    return resource;
}

/// The translation of the resource's key to use as its format, or the key itself.
std::string formatOf(const LocalizedStringResource& resource) {
    const auto& module = Bundle::module();
    // When the resource points at the module's own bundle, that bundle is reused. Any other
    // location opens a bundle just for this lookup.
    auto translation = resource.bundleURL == module.url()
                           ? module.localizedValue(resource.key, resource.table, resource.locale)
                           : Bundle(resource.bundleURL)
                                 .localizedValue(resource.key, resource.table, resource.locale);
    // A translation whose placeholders differ from the key's is dropped for the key, so the
    // arguments are never applied to a format that expects other ones.
    if (translation && samePlaceholders(*translation, resource.key)) return std::move(*translation);
    return resource.key;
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
    return resource(key, locale, std::move(arguments)).resolve();
}

StyledText localizedStyled(std::string_view key, const icu::Locale& locale,
                           std::vector<FormatArgument> arguments) {
    return resource(key, locale, std::move(arguments)).resolveStyled();
}

}  // namespace DormiscopeCore
