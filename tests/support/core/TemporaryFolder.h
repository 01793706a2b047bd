#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "ScratchFolder.h"

/// A fresh folder for one test, removed with everything in it when the test ends.
class TemporaryFolder : public ::testing::Test {
protected:
    void SetUp() override {
        scratch_.emplace();
        root_ = scratch_->root();
    }
    void TearDown() override { scratch_.reset(); }

    /// Creates the folder `relative` inside the test's folder and gives its path.
    std::filesystem::path folder(const std::filesystem::path& relative) const {
        return scratch_->folder(relative);
    }
    /// Writes `contents` to the file `relative` inside the test's folder, creating the folders on
    /// the way, and gives its path.
    std::filesystem::path file(const std::filesystem::path& relative,
                               const std::string& contents) const {
        return scratch_->file(relative, contents);
    }
    /// Makes the FIFO `relative` inside the test's folder and gives its path.
    std::filesystem::path fifo(const std::filesystem::path& relative) const {
        return scratch_->fifo(relative);
    }

    std::filesystem::path root_;

private:
    std::optional<ScratchFolder> scratch_;
};
