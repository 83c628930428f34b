#pragma once
// The readers take a path, so each fuzz input goes through one scratch file per process.

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace zeltra::fuzz {

inline const std::string& WriteInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/zeltra-fuzz-" + std::to_string(::getpid()) + ".bms";
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    return path;
}

} // namespace zeltra::fuzz
