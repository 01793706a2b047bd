#include "DormiscopeCore/text/Bundle.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>
#include <unicode/uloc.h>

#include "DormiscopeCore/system/Executable.h"
#include "DormiscopeCore/system/FileContents.h"
#include "DormiscopeCore/text/MainBundle.h"

namespace DormiscopeCore {

namespace {

/// The folders that may hold the core's resource bundle, in the order they are tried.
std::vector<std::optional<std::filesystem::path>> moduleCandidates() {
    const auto main = MainBundle::main();
    // The core may live in a library of its own, inside another bundle than the program's.
    const auto image = imagePathContaining(reinterpret_cast<const void*>(&moduleCandidates));
    return {main.resourceURL, MainBundle::forExecutable(image).resourceURL, main.bundleURL};
}

}  // namespace

Bundle::Bundle(std::filesystem::path url)
    : url_(std::move(url)), cache_(std::make_unique<Cache>()) {}

std::optional<std::string> Bundle::localizedValue(std::string_view key, const std::string& table,
                                                  const icu::Locale& locale) const {
    char language[ULOC_FULLNAME_CAPACITY];
    std::string_view baseName = locale.getBaseName();
    if (baseName.size() >= sizeof language) return std::nullopt;
    baseName.copy(language, baseName.size());
    language[baseName.size()] = '\0';
    while (language[0] != '\0') {
        const auto& entries = tableFor(table, language);
        if (const auto found = entries.find(key); found != entries.end()) return found->second;
        char parent[ULOC_FULLNAME_CAPACITY];
        UErrorCode status = U_ZERO_ERROR;
        const auto length = uloc_getParent(language, parent, sizeof parent, &status);
        if (U_FAILURE(status) || length >= static_cast<int32_t>(sizeof parent)) break;
        std::memcpy(language, parent, static_cast<std::size_t>(length) + 1);
    }
    return std::nullopt;
}

Bundle::Table Bundle::readTable(const std::filesystem::path& path) {
    const auto text = fileContents(path);
    if (!text) return {};
    const auto json = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (!json.is_object()) return {};
    Table table;
    for (const auto& [key, value] : json.items()) {
        if (!value.is_string()) return {};
        table.emplace(key, value.get<std::string>());
    }
    return table;
}

const Bundle::Table& Bundle::tableFor(const std::string& table, std::string_view language) const {
    const std::lock_guard lock(cache_->mutex);
    auto& languages = cache_->tables[table];
    if (const auto found = languages.find(language); found != languages.end()) return found->second;
    const auto path = url_ / (std::string(language) + ".lproj") / (table + ".json");
    return languages.emplace(std::string(language), readTable(path)).first->second;
}

std::optional<Bundle> Bundle::find(
    const std::vector<std::optional<std::filesystem::path>>& candidates) {
    for (const auto& candidate : candidates) {
        // An empty folder name would mean the working directory, which is nobody's bundle.
        if (!candidate || candidate->empty()) continue;
        auto url = *candidate / folderName;
        std::error_code error;
        if (std::filesystem::is_directory(url, error)) return Bundle(std::move(url));
    }
    return std::nullopt;
}

Bundle Bundle::findOrStop(const std::vector<std::optional<std::filesystem::path>>& candidates) {
    if (auto bundle = find(candidates)) return std::move(*bundle);
    std::fprintf(stderr,
                 "DormiscopeCore/resource_bundle_accessor.cpp:%d: Fatal error: unable to find "
                 "bundle named %.*s\n",
                 __LINE__, static_cast<int>(name.size()), name.data());
    std::fflush(stderr);
    // A missing bundle is a broken installation, not a fault of the program: it ends with a
    // failure status and no core dump. At once, without exit handlers or static destructors,
    // which another thread may still rely on (a read, a bus connection); the helper has printed
    // nothing yet, and what it would print is dropped.
    std::_Exit(1);
}

const Bundle& Bundle::module() {
    // Never destroyed, so that it outlives every static object that may still use it.
    static const Bundle* const bundle = new Bundle(findOrStop(moduleCandidates()));
    return *bundle;
}

}  // namespace DormiscopeCore
