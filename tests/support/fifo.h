#pragma once
// Named pipes under the names of files the program reads, and a deadline for the read: a reader
// that waits on the pipe is let go after the deadline, so that it fails its test instead of
// hanging the suite.

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zeltra::test {

// Makes a named pipe at `path` (its folder must exist) and returns the path.
inline std::string MakeFifo(const std::filesystem::path& path) {
    ::mkfifo(path.c_str(), 0600);
    return path.string();
}

// Runs `read` on this thread; true when it returned before `deadline`. Past the deadline a
// writer opens and closes `fifo` again and again, which ends a waiting open() and then a waiting
// read() with end of file, until `read` returns.
inline bool ReturnsInTime(const std::filesystem::path& fifo, const std::function<void()>& read,
                          std::chrono::milliseconds deadline = std::chrono::seconds(10)) {
    std::promise<void> finished;
    const std::shared_future<void> done = finished.get_future().share();
    std::atomic<bool> late{false};
    std::thread watchdog([&] {
        if (done.wait_for(deadline) == std::future_status::ready)
            return;
        late = true;
        while (done.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
            // Opens only while a reader has the pipe open, so it never waits itself.
            const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0)
                ::close(fd);
        }
    });
    read();
    finished.set_value();
    watchdog.join();
    return !late;
}

} // namespace zeltra::test
