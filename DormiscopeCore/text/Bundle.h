#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <unicode/locid.h>

namespace DormiscopeCore {

/// A folder of resources: the core's own tables of translations, or one made for a test.
///
/// Each language has its own folder, `<language>.lproj`, named by the locale's base name in
/// ICU's form ("de", "de_CH", "zh_Hant"). In it, `<table>.json` is a flat JSON object from the
/// English text to its translation. English needs no table: a key is its own English text.
class Bundle {
public:
    /// The name of the core's resource bundle; its folder adds ".bundle".
    static constexpr std::string_view name = "DormiscopeCore_DormiscopeCore";
    static constexpr std::string_view folderName = "DormiscopeCore_DormiscopeCore.bundle";
    /// The table that strings come from unless they name another.
    static constexpr std::string_view defaultTable = "Localizable";

    /// A bundle reading the folder `url`; a missing folder has no translations.
    explicit Bundle(std::filesystem::path url);

    const std::filesystem::path& url() const { return url_; }

    /// The translation of `key` in `table` for `locale`. The languages tried are the locale's
    /// base name without keywords, then its parents by truncation ("de_CH", then "de"), never the
    /// root; the first table holding the key gives the value. A table file that is missing,
    /// unreadable or not a flat object of strings counts as empty.
    ///
    /// Each table is read once, on first use, and kept for the bundle's life. Safe to call from
    /// several threads at once; never throws for a bad file.
    std::optional<std::string> localizedValue(std::string_view key, const std::string& table,
                                              const icu::Locale& locale) const;

    /// The bundle folder in the first of `candidates` that holds one: for each present, non-empty
    /// candidate in order, the folder "DormiscopeCore_DormiscopeCore.bundle" inside it, when that
    /// is a directory. Later candidates are not looked at.
    static std::optional<Bundle> find(
        const std::vector<std::optional<std::filesystem::path>>& candidates);
    /// Like `find`, but when no candidate holds the bundle the process stops at once: a line on
    /// standard error names the missing bundle, and the process exits with status 1 without
    /// running exit handlers or static destructors (and without a core dump).
    static Bundle findOrStop(const std::vector<std::optional<std::filesystem::path>>& candidates);

    /// The core's resource bundle, found on first use and kept for the life of the process.
    /// Looks, in order, in the main bundle's resource folder, in the resource folder of the bundle
    /// whose binary holds the core, and in the main bundle's own folder; stops the process as
    /// `findOrStop` does when none holds it.
    static const Bundle& module();

private:
    using Table = std::map<std::string, std::string, std::less<>>;

    /// The tables read so far, by table name, then by language.
    struct Cache {
        std::mutex mutex;
        std::map<std::string, std::map<std::string, Table, std::less<>>, std::less<>> tables;
    };

    /// The flat object of strings in the file at `path`, or an empty table for anything else.
    static Table readTable(const std::filesystem::path& path);
    /// The table `table` for `language`, read on first use.
    const Table& tableFor(const std::string& table, std::string_view language) const;

    std::filesystem::path url_;
    // Behind a pointer so that a bundle can move; tables are never dropped, so references to
    // them stay valid after the lock is released.
    std::unique_ptr<Cache> cache_;
};

}  // namespace DormiscopeCore
