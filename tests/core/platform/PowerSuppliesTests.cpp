/*
 * Tests platform::providingPowerSourceType against fake supply folders built in a temporary
 * folder. Each case writes files named "supply/attribute" under its own numbered subfolder, then
 * checks which power type the function reports. A missing root and a plain file given as root both
 * give nullopt. Further tests give supplies as symlinks to device folders, and give attributes
 * that are a FIFO, a symlink to it or a folder, none of which may decide the answer or block the
 * read.
 */
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DormiscopeCore/platform/linux/PowerSupplies.h"
#include "FifoDeadline.h"
#include "TemporaryFolder.h"

using namespace DormiscopeCore;

namespace {

using PowerSupplies = TemporaryFolder;

}  // namespace

TEST_F(PowerSupplies, ProvidingSourceType) {
    // The files of each supply folder, as the kernel writes them.
    using Folder = std::map<std::string, std::string>;
    // The trailing line feeds match what the kernel writes; in these cases "1\n" reads as online
    // and "0\n" as offline.
    const Folder mainsOnline = {{"AC/type", "Mains\n"}, {"AC/online", "1\n"}};
    const Folder mainsOffline = {{"AC/type", "Mains\n"}, {"AC/online", "0\n"}};
    const Folder battery = {{"BAT0/type", "Battery\n"}, {"BAT0/present", "1\n"}};
    // Takes `folder` by value so each call returns a merged copy and leaves the shared folders
    // above unchanged.
    const auto with = [](Folder folder, const Folder& more) {
        folder.insert(more.begin(), more.end());
        return folder;
    };
    struct Case {
        const char* what;
        Folder files;
        std::optional<std::string> type;
    };
    // Read together, the rows show that mains online wins over any battery. A battery counts when
    // its presence file is missing or says 1. A USB supply online does not count as mains. With no
    // battery present the answer falls back to AC Power.
    const std::vector<Case> cases = {
        {"mains online", mainsOnline, "AC Power"},
        {"mains online beside a battery", with(mainsOnline, battery), "AC Power"},
        {"a battery only", battery, "Battery Power"},
        {"a battery and mains offline", with(mainsOffline, battery), "Battery Power"},
        {"a battery without a presence file", {{"BAT1/type", "Battery\n"}}, "Battery Power"},
        {"a battery that is not there",
         {{"BAT0/type", "Battery\n"}, {"BAT0/present", "0\n"}},
         "AC Power"},
        {"mains offline without a battery", mainsOffline, "AC Power"},
        {"a USB charger online beside a battery",
         with(battery, {{"usb/type", "USB\n"}, {"usb/online", "1\n"}}), "Battery Power"},
        {"a mains supply without its state", with({{"AC/type", "Mains\n"}}, battery),
         "Battery Power"},
        {"no supplies at all", {}, "AC Power"},
    };
    for (std::size_t index = 0; index < cases.size(); ++index) {
        // Each case gets its own subfolder named by its index, so the supplies of one case never
        // show up in another; case 3, for example, reads root_/3.
        const auto root = root_ / std::to_string(index);
        // Created first so that "no supplies at all", which writes no file, still has an existing
        // folder and gets AC Power rather than the nullopt of a missing one.
        std::filesystem::create_directories(root);
        for (const auto& [path, contents] : cases[index].files) {
            // The path given to file() is relative to root_, so the index is put in front of it
            // again here.
            file(std::filesystem::path(std::to_string(index)) / path, contents);
        }
        EXPECT_EQ(platform::providingPowerSourceType(root), cases[index].type) << cases[index].what;
    }
}

// A missing path and a path that is a regular file both give nullopt, unlike an existing but empty
// folder.
TEST_F(PowerSupplies, UnreadableFolderTellsNothing) {
    EXPECT_EQ(platform::providingPowerSourceType(root_ / "missing"), std::nullopt);
    EXPECT_EQ(platform::providingPowerSourceType(file("plain", "Mains\n")), std::nullopt);
}

// In sysfs each supply is a link to its device's folder, whose attributes are regular files.
TEST_F(PowerSupplies, SuppliesAreLinksToTheirDevices) {
    file("devices/AC/type", "Mains\n");
    file("devices/AC/online", "1\n");
    folder("power_supply");
    std::filesystem::create_directory_symlink("../devices/AC", root_ / "power_supply/AC");
    EXPECT_EQ(platform::providingPowerSourceType(root_ / "power_supply"), "AC Power");
}

// Every tick reads these files; one that is no regular file tells nothing, and a FIFO is not
// waited on.
TEST_F(PowerSupplies, FilesThatAreNoAttributesTellNothing) {
    file("BAT0/type", "Battery\n");
    const auto fifo = this->fifo("AC/type");
    file("USB/type", "Mains\n");
    // USB/online is a symlink to the FIFO and Other/type is a folder, so neither may count; only
    // BAT0 is left to decide the answer.
    std::filesystem::create_symlink("../AC/type", root_ / "USB/online");
    folder("Other/type");
    std::optional<std::string> type;
    // The whole read runs inside endsWithoutAWriter, which must return true: the call has to end
    // while nothing ever writes to the FIFO.
    EXPECT_TRUE(
        endsWithoutAWriter(fifo, [&] { type = platform::providingPowerSourceType(root_); }));
    EXPECT_EQ(type, "Battery Power");
}
