#pragma once

#include <filesystem>
#include <string>

/// A fresh folder, by default in the system's temporary folder, removed with everything in it
/// when this ends. Tests, benchmarks and fuzz targets write their files here.
class ScratchFolder {
public:
    /// Makes the folder inside `parent`. Throws std::runtime_error when no folder can be made.
    explicit ScratchFolder(
        const std::filesystem::path& parent = std::filesystem::temp_directory_path());
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& root() const { return root_; }

    /// Creates the folder `relative` inside this one and gives its path.
    std::filesystem::path folder(const std::filesystem::path& relative) const;
    /// Writes `contents` to the file `relative` inside this folder, creating the folders on the
    /// way, and gives its path.
    std::filesystem::path file(const std::filesystem::path& relative,
                               const std::string& contents) const;
    /// Makes the FIFO `relative` inside this folder, creating the folders on the way, and gives
    /// its path.
    std::filesystem::path fifo(const std::filesystem::path& relative) const;

private:
    std::filesystem::path root_;
};
