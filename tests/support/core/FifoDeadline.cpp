#include "FifoDeadline.h"

#include <chrono>
#include <fcntl.h>
#include <future>
#include <thread>
#include <unistd.h>

bool endsWithoutAWriter(const std::filesystem::path& fifo, const std::function<void()>& read) {
    using namespace std::chrono_literals;
    std::promise<void> ended;
    auto end = ended.get_future();
    std::thread reader([&] {
        read();
        ended.set_value();
    });
    const bool inTime = end.wait_for(5s) == std::future_status::ready;
    while (end.wait_for(10ms) != std::future_status::ready) {
        // A reader that waits in open() already counts as one, so this open does not wait; the
        // reader then reads the end of the file once the writer is gone.
        const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0) ::close(writer);
    }
    reader.join();
    return inTime;
}
