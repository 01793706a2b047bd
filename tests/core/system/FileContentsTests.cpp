/*
 * Checks fileContents, which returns the bytes of a regular file, following symbolic links, and
 * nothing for a folder, a fifo, a dangling link or a missing path. It also refuses a file larger
 * than an optional byte limit.
 */
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "DormiscopeCore/system/FileContents.h"
#include "FifoDeadline.h"
#include "TemporaryFolder.h"

using namespace DormiscopeCore;
namespace fs = std::filesystem;

namespace {

using FileContents = TemporaryFolder;

}  // namespace

TEST_F(FileContents, ReadsRegularFilesOnly) {
    // The newline and the 0xff byte show that the bytes come back as they are.
    file("plain", "some\nbytes\xff and more");
    file("empty", "");
    folder("folder");
    fifo("fifo");
    fs::create_symlink("plain", root_ / "link to plain");
    fs::create_symlink("fifo", root_ / "link to fifo");
    fs::create_symlink("missing", root_ / "dangling link");
    struct Case {
        const char* name;
        std::optional<std::string> contents;
    };
    for (const auto& [name, contents] : {
             Case{"plain", "some\nbytes\xff and more"},
             Case{"empty", ""},
             Case{"link to plain", "some\nbytes\xff and more"},
             Case{"folder", std::nullopt},
             Case{"fifo", std::nullopt},
             Case{"link to fifo", std::nullopt},
             Case{"dangling link", std::nullopt},
             Case{"missing", std::nullopt},
         }) {
        std::optional<std::string> read;
        // Each read runs inside endsWithoutAWriter on the fifo, so a read that opened the fifo and
        // waited for a writer fails the check.
        EXPECT_TRUE(endsWithoutAWriter(root_ / "fifo", [&] { read = fileContents(root_ / name); }))
            << name << " waited for a writer";
        EXPECT_EQ(read, contents) << name;
    }
}

TEST_F(FileContents, FilesThatTellNoSizeAreReadToTheirEnd) {
    // The kernel gives a size of 0 for the process's name, whatever it holds.
    const auto name = fileContents("/proc/self/comm");
    ASSERT_TRUE(name.has_value());
    // The kernel cuts a process's name to 15 bytes, so the test program's name arrives shortened.
    EXPECT_EQ(*name, "FileContentsTes\n");
}

TEST_F(FileContents, FilesAboveTheLimitAreRefused) {
    const auto path = file("large", std::string(10000, 'x'));
    // A limit equal to the size is allowed, one byte less refuses the file, and a limit of 0
    // admits only an empty file.
    EXPECT_EQ(fileContents(path, 10000).value_or("").size(), 10000u);
    EXPECT_FALSE(fileContents(path, 9999).has_value());
    EXPECT_FALSE(fileContents(path, 0).has_value());
    EXPECT_EQ(fileContents(file("empty", ""), 0), "");
    // A file that tells a smaller size than it holds is refused all the same.
    EXPECT_FALSE(fileContents("/proc/self/comm", 4).has_value());
}
