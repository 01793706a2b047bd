// Every #include of a source tree runs from a folder to one of a lower layer, as the layer table
// (layers.txt) ranks them.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TemporaryFolder.h"

namespace fs = std::filesystem;

namespace {

/// The rank of each folder of each tree, by tree, then by folder relative to the tree ("." for
/// the tree's own top folder).
using LayerTable = std::map<std::string, std::map<std::string, int>>;

LayerTable readLayerTable(std::istream& text) {
    LayerTable table;
    int number = 0;
    for (std::string line; std::getline(text, line);) {
        ++number;
        line = line.substr(0, line.find('#'));
        std::istringstream fields(line);
        std::string tree, folder, rest;
        int rank = 0;
        if (!(fields >> tree)) continue;
        if (!(fields >> folder >> rank) || fields >> rest) {
            throw std::runtime_error("layer table line " + std::to_string(number) +
                                     ": expected a tree, a folder and a rank");
        }
        table[tree][folder] = rank;
    }
    return table;
}

/// Where a file of a tree sits in its layers: the listed folder it belongs to and that folder's
/// rank. Nothing when no listed folder holds it.
struct Place {
    std::string folder;
    int rank;
};

std::optional<Place> placeOf(const std::map<std::string, int>& folders, const fs::path& inTree) {
    // The innermost listed folder wins; "." holds only the files at the top.
    for (auto folder = inTree.parent_path(); !folder.empty(); folder = folder.parent_path()) {
        if (const auto found = folders.find(folder.generic_string()); found != folders.end()) {
            return Place{found->first, found->second};
        }
    }
    if (inTree.has_parent_path()) return std::nullopt;
    if (const auto top = folders.find("."); top != folders.end()) return Place{".", top->second};
    return std::nullopt;
}

std::string describe(const Place& place) {
    return place.folder + " (rank " + std::to_string(place.rank) + ")";
}

/// The file an include names, relative to `root`, when it lies in `tree`: a path that begins with
/// the tree's name, or one relative to the including file. Nothing for headers elsewhere.
std::optional<fs::path> includedInTree(const fs::path& root, const std::string& tree,
                                       const fs::path& includer, const std::string& included) {
    const fs::path path(included);
    if (*path.begin() == tree) return path.lexically_normal();
    const auto beside = (includer.parent_path() / path).lexically_normal();
    if (*beside.begin() == tree && fs::exists(root / beside)) return beside;
    return std::nullopt;
}

/// One line per include that runs to a higher layer, or to another folder of the same rank, and
/// per source file outside the listed folders: "file:line: what is wrong". Files are read in path
/// order.
std::vector<std::string> layerViolations(const fs::path& root, const LayerTable& table) {
    static const std::regex include(R"(^\s*#\s*include\s*["<]([^">]+)[">])");
    std::vector<std::string> violations;
    for (const auto& [tree, folders] : table) {
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(root / tree)) {
            const auto extension = entry.path().extension();
            if (entry.is_regular_file() && (extension == ".h" || extension == ".cpp")) {
                files.push_back(entry.path().lexically_relative(root));
            }
        }
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            const auto place = placeOf(folders, file.lexically_relative(tree));
            if (!place) {
                violations.push_back(file.generic_string() +
                                     ": its folder is not in the layer table");
                continue;
            }
            std::ifstream source(root / file);
            int number = 0;
            for (std::string line; std::getline(source, line);) {
                ++number;
                std::smatch match;
                if (!std::regex_search(line, match, include)) continue;
                const auto target = includedInTree(root, tree, file, match[1]);
                if (!target) continue;
                const auto where = file.generic_string() + ":" + std::to_string(number) +
                                   ": includes " + target->generic_string();
                const auto targetPlace = placeOf(folders, target->lexically_relative(tree));
                if (!targetPlace) {
                    violations.push_back(where + ", whose folder is not in the layer table");
                } else if (targetPlace->folder != place->folder &&
                           targetPlace->rank >= place->rank) {
                    violations.push_back(where + " from " + describe(*targetPlace) + " into " +
                                         describe(*place));
                }
            }
        }
    }
    return violations;
}

std::string lines(const std::vector<std::string>& items) {
    std::string joined;
    for (const auto& item : items) joined += item + "\n";
    return joined;
}

using LayerCheck = TemporaryFolder;

}  // namespace

TEST(Layers, NoIncludeRunsToAHigherLayer) {
    std::ifstream text(DORMISCOPE_LAYER_TABLE);
    ASSERT_TRUE(text) << DORMISCOPE_LAYER_TABLE;
    const auto table = readLayerTable(text);
    ASSERT_TRUE(table.contains("DormiscopeCore"));
    const auto violations = layerViolations(DORMISCOPE_SOURCE_DIR, table);
    EXPECT_TRUE(violations.empty()) << lines(violations);
}

TEST_F(LayerCheck, FindsEachKindOfViolation) {
    std::istringstream tableText(R"(# a small tree
Tree  .       0
Tree  base    0
Tree  left    1   # beside right
Tree  right   1
Tree  top     2
)");
    const auto table = readLayerTable(tableText);

    struct Case {
        const char* name;
        const char* file;
        const char* contents;
        std::vector<std::string> violations;
    };
    const Case cases[] = {
        {"a lower layer", "Tree/top/A.h", "#include \"Tree/base/B.h\"\n", {}},
        {"its own folder, from a system folder inside it",
         "Tree/base/linux/B.cpp",
         "#include \"Tree/base/B.h\"\n",
         {}},
        {"headers of other trees and of the system",
         "Tree/base/B.cpp",
         "#include <vector>\n#include \"Other/top/X.h\"\n#include \"LocalHelper.h\"\n",
         {}},
        {"a higher layer",
         "Tree/base/B.h",
         "#pragma once\n\n#include \"Tree/top/A.h\"\n",
         {"Tree/base/B.h:3: includes Tree/top/A.h from top (rank 2) into base (rank 0)"}},
        {"a higher layer in angle brackets, after spaces",
         "Tree/base/B.h",
         "  #  include <Tree/left/L.h>\n",
         {"Tree/base/B.h:1: includes Tree/left/L.h from left (rank 1) into base (rank 0)"}},
        {"a higher layer by a relative path",
         "Tree/base/linux/B.cpp",
         "// #include \"Tree/top/A.h\" is only a comment\n#include \"../../top/A.h\"\n",
         {"Tree/base/linux/B.cpp:2: includes Tree/top/A.h from top (rank 2) into base (rank 0)"}},
        {"a folder of the same rank",
         "Tree/left/L.h",
         "#include \"Tree/right/R.h\"\n",
         {"Tree/left/L.h:1: includes Tree/right/R.h from right (rank 1) into left (rank 1)"}},
        {"the top of the tree, beside the ground floor",
         "Tree/base/B.h",
         "#include \"Tree/Tree.h\"\n",
         {"Tree/base/B.h:1: includes Tree/Tree.h from . (rank 0) into base (rank 0)"}},
        {"a folder not in the table",
         "Tree/top/A.cpp",
         "#include \"Tree/stray/S.h\"\n",
         {"Tree/top/A.cpp:1: includes Tree/stray/S.h, whose folder is not in the layer table"}},
        {"a file in a folder not in the table",
         "Tree/stray/S.h",
         "",
         {"Tree/stray/S.h: its folder is not in the layer table"}},
    };
    for (const auto& c : cases) {
        fs::remove_all(root_ / "Tree");
        file("Tree/top/A.h", "");
        file("Tree/base/B.h", "");
        file("Tree/Tree.h", "");
        file(c.file, c.contents);
        EXPECT_EQ(layerViolations(root_, table), c.violations) << c.name;
    }
}

TEST(Layers, TableLinesNeedATreeAFolderAndARank) {
    for (const char* text : {"Tree top\n", "Tree top high\n", "Tree top 1 2\n"}) {
        std::istringstream table(text);
        EXPECT_THROW(readLayerTable(table), std::runtime_error) << text;
    }
}
