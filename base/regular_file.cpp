#include "base/regular_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zeltra {

namespace {

bool RefuseKind(mode_t mode) {
    if (S_ISREG(mode))
        return false;
    errno = S_ISDIR(mode) ? EISDIR : EINVAL;
    return true;
}

} // namespace

FileDescriptor::~FileDescriptor() {
    // Callers read errno after a refused open, which closes on its way out.
    const int error = errno;
    if (fd_ >= 0)
        ::close(fd_);
    errno = error;
}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
        FileDescriptor old(fd_);
        fd_ = other.release();
    }
    return *this;
}

FileDescriptor OpenRegularFile(const std::filesystem::path& path) {
    // Looking first keeps devices from being opened at all; the descriptor's own kind is what
    // counts, since the name may have changed in between.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || RefuseKind(info.st_mode))
        return {};
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file)
        return {};
    if (::fstat(file.get(), &info) != 0 || RefuseKind(info.st_mode))
        return {};
    const int flags = ::fcntl(file.get(), F_GETFL);
    if (flags < 0 || ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        return {};
    return file;
}

size_t ReadUpTo(const FileDescriptor& file, void* out, size_t size) {
    auto* bytes = static_cast<char*>(out);
    size_t have = 0;
    while (have < size) {
        const ssize_t got = ::read(file.get(), bytes + have, size - have);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        have += static_cast<size_t>(got);
    }
    return have;
}

std::optional<std::string> ReadFileBytes(const std::filesystem::path& path) {
    const FileDescriptor file = OpenRegularFile(path);
    struct stat info {};
    if (!file || ::fstat(file.get(), &info) != 0)
        return std::nullopt;
    // The size is a hint: a file that grows while it is read is read to its end.
    std::string bytes(static_cast<size_t>(info.st_size), '\0');
    size_t have = 0;
    for (;;) {
        if (have == bytes.size())
            bytes.resize(bytes.size() + 4096);
        const ssize_t got = ::read(file.get(), bytes.data() + have, bytes.size() - have);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        have += static_cast<size_t>(got);
    }
    bytes.resize(have);
    return bytes;
}

} // namespace zeltra
