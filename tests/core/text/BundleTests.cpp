/*
 * Tests how the core finds its resource bundle and reads translations from it.
 * MainBundle::forExecutable derives a bundle folder and a resources folder from an executable's
 * path. Bundle::find takes the first candidate that holds a folder named Bundle::folderName, and
 * findOrStop ends the process when no candidate does. localizedValue looks up a key in a JSON
 * table for a locale, falling back through parent locales, and each Bundle reads a table once and
 * keeps it for later lookups.
 */
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "DormiscopeCore/system/Executable.h"
#include "DormiscopeCore/text/Bundle.h"
#include "DormiscopeCore/text/MainBundle.h"
#include "TemporaryFolder.h"

using namespace DormiscopeCore;
namespace fs = std::filesystem;

namespace {

// The fixture bundle's path; DORMISCOPE_FIXTURES_DIR is a macro defined outside this file.
const fs::path translations = fs::path(DORMISCOPE_FIXTURES_DIR) / "Translations.bundle";

using MainBundleTest = TemporaryFolder;
using BundleFind = TemporaryFolder;
using BundleTables = TemporaryFolder;

}  // namespace

TEST_F(MainBundleTest, ForExecutable) {
    folder("A.app/Contents/Resources");
    folder("Outer.app/Contents/Resources");
    struct Case {
        fs::path executable;
        fs::path bundle;
        std::optional<fs::path> resources;
    };
    const auto r = root_;
    // An executable anywhere under Name.app/Contents belongs to Name.app. Its resources are
    // Contents/Resources when that folder exists, and absent otherwise, as for B.app. Any other
    // path, including one without Contents or a folder named only .app, makes the executable's
    // folder both bundle and resources. With nested bundles the innermost .app wins.
    const Case cases[] = {
        {r / "A.app/Contents/MacOS/A", r / "A.app", r / "A.app/Contents/Resources"},
        {r / "A.app/Contents/Helpers/tool", r / "A.app", r / "A.app/Contents/Resources"},
        {r / "A.app/Contents/Helpers/deeper/tool", r / "A.app", r / "A.app/Contents/Resources"},
        {r / "B.app/Contents/MacOS/B", r / "B.app", std::nullopt},
        {r / "plain/tool", r / "plain", r / "plain"},
        {r / "A.app/MacOS/A", r / "A.app/MacOS", r / "A.app/MacOS"},
        {r / "Contents/MacOS/x", r / "Contents/MacOS", r / "Contents/MacOS"},
        {r / ".app/Contents/MacOS/x", r / ".app/Contents/MacOS", r / ".app/Contents/MacOS"},
        {r / "Outer.app/Contents/Helpers/Inner.app/Contents/MacOS/inner",
         r / "Outer.app/Contents/Helpers/Inner.app", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto bundle = MainBundle::forExecutable(c.executable);
        EXPECT_EQ(bundle.bundleURL, c.bundle) << c.executable;
        EXPECT_EQ(bundle.resourceURL, c.resources) << c.executable;
    }
}

// The test program lies outside any .app, so its folder is both bundle and resources.
TEST(MainBundle, RunningProgramIsItsOwnBundle) {
    const auto executable = currentExecutablePath();
    EXPECT_TRUE(executable.is_absolute());
    EXPECT_EQ(executable.filename(), "BundleTests");
    EXPECT_EQ(MainBundle::main(), (MainBundle{executable.parent_path(), executable.parent_path()}));
}

TEST(PlatformExecutable, ImageContainingAnAddress) {
    // The core and this test are linked into the program; the C library is a shared library.
    EXPECT_EQ(imagePathContaining(reinterpret_cast<const void*>(&Bundle::module)),
              currentExecutablePath());
    // A symbol from the shared C library resolves to that library's file, not to the program.
    const auto library = imagePathContaining(dlsym(RTLD_DEFAULT, "gnu_get_libc_version"));
    EXPECT_TRUE(library.is_absolute()) << library;
    EXPECT_TRUE(library.filename().string().starts_with("libc.so")) << library;
}

TEST_F(BundleFind, FirstCandidateHoldingTheBundleWins) {
    const auto resources = folder("resources");
    const auto own = folder("own");
    const auto empty = folder("empty");
    folder(resources / Bundle::folderName);
    folder(own / Bundle::folderName);
    // A file of that name is no bundle.
    file(empty / Bundle::folderName, "");
    struct Case {
        const char* what;
        std::vector<std::optional<fs::path>> candidates;
        std::optional<fs::path> found;
    };
    // find goes through the candidates in order. It skips absent ones, missing folders, and a
    // candidate whose entry of that name is a file.
    const Case cases[] = {
        {"resources before own", {resources, std::nullopt, own}, resources},
        {"own before resources", {own, resources}, own},
        {"absent first", {std::nullopt, own}, own},
        {"first without the bundle", {empty, own}, own},
        {"missing folder", {root_ / "missing", own}, own},
        {"none holds it", {std::nullopt, empty, root_ / "missing"}, std::nullopt},
        {"no candidates", {}, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto bundle = Bundle::find(c.candidates);
        ASSERT_EQ(bundle.has_value(), c.found.has_value()) << c.what;
        if (c.found) {
            // The bundle's url is the winning candidate joined with Bundle::folderName.
            EXPECT_EQ(bundle->url(), *c.found / Bundle::folderName) << c.what;
        }
    }
}

TEST_F(BundleFind, EmptyCandidateIsNotTheWorkingDirectory) {
    folder(Bundle::folderName);
    const auto previous = fs::current_path();
    fs::current_path(root_);
    // The bundle folder exists in the working directory, yet an empty candidate finds nothing, so
    // it is not read as the current folder.
    const bool found = Bundle::find({fs::path()}).has_value();
    // The working directory is shared by the whole process, so it is restored before the check can
    // report.
    fs::current_path(previous);
    EXPECT_FALSE(found);
}

TEST_F(BundleFind, StopsTheProcessWhenNoCandidateHoldsTheBundle) {
    const std::vector<std::optional<fs::path>> candidates{std::nullopt, folder("empty")};
    // A failure status, not an abort: a broken installation leaves no core dump behind.
    EXPECT_EXIT(Bundle::findOrStop(candidates), ::testing::ExitedWithCode(1),
                "^DormiscopeCore/resource_bundle_accessor\\.cpp:[0-9]+: Fatal error: unable to "
                "find bundle named DormiscopeCore_DormiscopeCore\n$");
}

TEST(BundleModule, LiesBesideTheTestProgram) {
    // module finds the bundle beside the running program and hands back the same object on each
    // call.
    const auto& module = Bundle::module();
    EXPECT_EQ(module.url(), currentExecutablePath().parent_path() / Bundle::folderName);
    EXPECT_EQ(&module, &Bundle::module());
}

TEST(BundleLookup, FallsBackThroughParentLanguages) {
    const Bundle bundle(translations);
    struct Case {
        const char* key;
        const char* locale;
        std::optional<std::string> value;
    };
    // A locale falls back to its parents, most specific table first, and ignores keywords such as
    // collation. Only parents are tried, so en_US, fr_FR, zh_Hans_CN and the empty locale find
    // nothing here. Keys match case-sensitively.
    const Case cases[] = {
        {"Hello", "de", "Hallo"},           {"Hello", "de_DE", "Hallo"},
        {"Street", "de_CH", "Strasse"},  // the most specific table wins
        {"Hello", "de_CH", "Hallo"},     // not in de_CH: from de
        {"Street", "de_AT", "Straße"},      {"Hello", "de_DE@collation=phonebook", "Hallo"},
        {"Hello", "zh_Hant_TW", "哈囉"},    {"Hello", "zh_Hans_CN", std::nullopt},
        {"Hello", "en_US", std::nullopt},   {"Hello", "fr_FR", std::nullopt},
        {"Hello", "", std::nullopt},        {"hello", "de_DE", std::nullopt},
        {"Goodbye", "de_DE", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bundle.localizedValue(c.key, "Localizable", icu::Locale(c.locale)), c.value)
            << c.key << " in " << c.locale;
    }
    // Each table name is its own file, here Other instead of Localizable.
    EXPECT_EQ(bundle.localizedValue("Hello", "Other", icu::Locale("de_CH")), "Guten Tag");
    EXPECT_EQ(bundle.localizedValue("Hello", "Missing", icu::Locale("de_CH")), std::nullopt);
    // A bundle folder that does not exist yields no value rather than an error.
    EXPECT_EQ(
        Bundle(translations / "missing").localizedValue("Hello", "Localizable", icu::Locale("de")),
        std::nullopt);
}

TEST_F(BundleTables, AnythingButAFlatObjectOfStringsIsEmpty) {
    // A table must be a flat JSON object whose values are all strings in valid UTF-8. Otherwise
    // the whole table is taken as empty, even where Hello maps to Hallo.
    const std::string cases[] = {
        "",
        "not JSON",
        R"({"Hello": "Hallo")",
        R"(["Hello", "Hallo"])",
        R"("Hallo")",
        R"({"Hello": "Hallo", "Count": 1})",
        R"({"Hello": "Hallo", "Nested": {"a": "b"}})",
        R"({"Hello": null})",
        "{\"Hello\": \"Hal\xFFlo\"}",
    };
    for (const auto& text : cases) {
        // Each case gets a fresh folder and a fresh Bundle, so no table read for an earlier case
        // is reused.
        const auto url = folder("case");
        file("case/de.lproj/Localizable.json", text);
        EXPECT_EQ(Bundle(url).localizedValue("Hello", "Localizable", icu::Locale("de")),
                  std::nullopt)
            << text;
        fs::remove_all(url);
    }
    // A folder where the table should be is no table either.
    const auto url = folder("folder");
    folder("folder/de.lproj/Localizable.json");
    EXPECT_EQ(Bundle(url).localizedValue("Hello", "Localizable", icu::Locale("de")), std::nullopt);
}

TEST_F(BundleTables, EachTableIsReadOnce) {
    const auto url = folder("bundle");
    file("bundle/de.lproj/Localizable.json", R"({"Hello": "Hallo"})");
    const Bundle bundle(url);
    EXPECT_EQ(bundle.localizedValue("Hello", "Localizable", icu::Locale("de")), "Hallo");
    file("bundle/de.lproj/Localizable.json", R"({"Hello": "Servus"})");
    // The file now says Servus, but this Bundle has already read the de table and de_AT falls back
    // to it, so Hallo stays.
    EXPECT_EQ(bundle.localizedValue("Hello", "Localizable", icu::Locale("de_AT")), "Hallo");
    EXPECT_EQ(Bundle(url).localizedValue("Hello", "Localizable", icu::Locale("de")), "Servus");
}

TEST(BundleLookup, ConcurrentFirstLookups) {
    const Bundle bundle(translations);
    const char* const locales[] = {"de_CH", "zh_Hant_TW", "fr", "de_DE"};
    const std::vector<std::optional<std::string>> expected{"Hallo", "哈囉", std::nullopt, "Hallo"};
    // Eight threads share one Bundle whose tables are still unread, and each thread writes only
    // its own result vector.
    std::vector<std::vector<std::optional<std::string>>> results(8);
    std::vector<std::thread> threads;
    for (auto& result : results) {
        threads.emplace_back([&bundle, &locales, &result] {
            for (const char* locale : locales) {
                result.push_back(
                    bundle.localizedValue("Hello", "Localizable", icu::Locale(locale)));
            }
        });
    }
    for (auto& thread : threads) thread.join();
    for (const auto& result : results) EXPECT_EQ(result, expected);
}
