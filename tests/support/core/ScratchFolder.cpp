/*
 * Creates a uniquely named folder under a parent with mkdtemp and removes it, with everything
 * inside, on destruction. Each helper joins a relative path onto that root, creates any missing
 * parent folders, then makes a folder, writes a file in binary mode, or makes an owner-only FIFO.
 */
#include "ScratchFolder.h"

#include <cerrno>
#include <fstream>
#include <stdexcept>
#include <stdlib.h>
#include <sys/stat.h>
#include <system_error>

ScratchFolder::ScratchFolder(const std::filesystem::path& parent) {
    std::string pattern = (parent / "dormiscope-XXXXXX").string();
    // mkdtemp rewrites the XXXXXX suffix inside the buffer itself, so root_ takes the finished
    // unique name.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder: " + pattern);
    root_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(root_, ignored);
}

std::filesystem::path ScratchFolder::folder(const std::filesystem::path& relative) const {
    std::filesystem::create_directories(root_ / relative);
    return root_ / relative;
}

std::filesystem::path ScratchFolder::file(const std::filesystem::path& relative,
                                          const std::string& contents) const {
    std::filesystem::create_directories((root_ / relative).parent_path());
    std::ofstream(root_ / relative, std::ios::binary) << contents;
    return root_ / relative;
}

std::filesystem::path ScratchFolder::fifo(const std::filesystem::path& relative) const {
    std::filesystem::create_directories((root_ / relative).parent_path());
    if (::mkfifo((root_ / relative).c_str(), 0600) != 0) {
        throw std::system_error(errno, std::generic_category(), "mkfifo " + relative.string());
    }
    return root_ / relative;
}
