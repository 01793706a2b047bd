#pragma once

#include <filesystem>
#include <functional>

/// Runs `read`, which may open the FIFO `fifo`, on a thread of its own and answers whether it
/// ended within a few seconds. When it did not, the FIFO is opened for writing and closed again
/// until it ends, which lets a read that waits for a writer go on: the test fails instead of
/// hanging.
bool endsWithoutAWriter(const std::filesystem::path& fifo, const std::function<void()>& read);
