#pragma once

#include <filesystem>
#include <string>

/// A fresh folder in the system's temporary folder, removed with everything in it when this
/// ends. Tests and benchmarks write their files here.
class ScratchFolder {
public:
    /// Throws std::runtime_error when no folder can be made.
    ScratchFolder();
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
