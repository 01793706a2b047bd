#pragma once

#include <filesystem>
#include <fstream>
#include <stdlib.h>
#include <string>

#include <gtest/gtest.h>

/// A fresh folder for one test, removed with everything in it when the test ends.
class TemporaryFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "dormiscope-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    /// Creates the folder `relative` inside the test's folder and gives its path.
    std::filesystem::path folder(const std::filesystem::path& relative) const {
        std::filesystem::create_directories(root_ / relative);
        return root_ / relative;
    }
    /// Writes `contents` to the file `relative` inside the test's folder, creating the folders on
    /// the way, and gives its path.
    std::filesystem::path file(const std::filesystem::path& relative,
                               const std::string& contents) const {
        std::filesystem::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative, std::ios::binary) << contents;
        return root_ / relative;
    }

    std::filesystem::path root_;
};
