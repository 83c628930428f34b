#pragma once
// Opening files for reading without ever waiting on them. A named pipe or a device under a
// file's name would hold the thread in open() or read() until someone writes to it, so every
// reader opens through here and reads only regular files.

#include <filesystem>
#include <optional>
#include <string>

namespace zeltra {

// A file descriptor closed with its owner.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor();
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    // Hands the descriptor to a new owner (a QFile, libsndfile), which closes it.
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_ = -1;
};

// The regular file at `path`, open for blocking reads; an empty descriptor with errno set
// otherwise: ENOENT when nothing is there, EISDIR for a folder, EINVAL for any other kind.
FileDescriptor OpenRegularFile(const std::filesystem::path& path);

// Reads until `size` bytes are in or the file ends; how many came (fewer after a read error).
size_t ReadUpTo(const FileDescriptor& file, void* out, size_t size);

// The whole file's bytes; nothing when it is no regular file or cannot be read.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& path);

} // namespace zeltra
