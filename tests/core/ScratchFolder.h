#pragma once

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <stdlib.h>
#include <string>

/// A fresh folder in the system's temporary folder, removed with everything in it when this
/// ends. Tests and benchmarks write their files here.
class ScratchFolder {
public:
    /// Throws std::runtime_error when no folder can be made.
    ScratchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "dormiscope-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder: " + pattern);
        root_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& root() const { return root_; }

    /// Creates the folder `relative` inside this one and gives its path.
    std::filesystem::path folder(const std::filesystem::path& relative) const {
        std::filesystem::create_directories(root_ / relative);
        return root_ / relative;
    }
    /// Writes `contents` to the file `relative` inside this folder, creating the folders on the
    /// way, and gives its path.
    std::filesystem::path file(const std::filesystem::path& relative,
                               const std::string& contents) const {
        std::filesystem::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative, std::ios::binary) << contents;
        return root_ / relative;
    }

private:
    std::filesystem::path root_;
};
