#pragma once
// The readers take a path, so each fuzz input goes through one in-memory file per process,
// named through /proc: nothing lands on disk, whatever becomes of the process.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace zeltra::fuzz {

inline const std::string& WriteInput(const uint8_t* data, size_t size) {
    static const int fd = ::memfd_create("zeltra-fuzz-input", MFD_CLOEXEC);
    static const std::string path = "/proc/self/fd/" + std::to_string(fd);
    if (fd < 0 || ::ftruncate(fd, 0) != 0) {
        std::perror("zeltra fuzz input file");
        std::abort();
    }
    for (size_t done = 0; done < size;) {
        const ssize_t written = ::pwrite(fd, data + done, size - done, static_cast<off_t>(done));
        if (written <= 0) {
            std::perror("zeltra fuzz input file");
            std::abort();
        }
        done += static_cast<size_t>(written);
    }
    return path;
}

} // namespace zeltra::fuzz
