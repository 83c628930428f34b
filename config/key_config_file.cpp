#include "config/key_config_file.h"

#include "base/regular_file.h"
#include "chart/file_write.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace zeltra {

namespace {

// A file descriptor closed on every way out.
class FileHandle {
public:
    explicit FileHandle(int fd) : fd_(fd) {}
    ~FileHandle() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// Beyond this a file is no key file with a tail but something else under its name.
constexpr off_t kLargestKeptFile = 16 << 20;

// Reads up to `size` bytes from `offset` into `data`; false on a read error.
bool ReadAt(int fd, size_t offset, void* data, size_t size, size_t& count) {
    count = 0;
    while (count < size) {
        const ssize_t got = ::pread(fd, static_cast<char*>(data) + count, size - count,
                                    static_cast<off_t>(offset + count));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            break;
        count += static_cast<size_t>(got);
    }
    return true;
}

} // namespace

KeyTable DefaultKeyTable() {
    KeyTable table{};
    constexpr std::pair<int, int16_t> kBindings[] = {
        {90, 11}, {83, 12}, {88, 13}, {68, 14}, {67, 15},  {70, 18}, {86, 19},  {16, 16}, {32, 16},
        {78, 21}, {74, 22}, {77, 23}, {75, 24}, {188, 25}, {76, 28}, {190, 29}, {13, 26},
    };
    for (const auto& [code, lane] : kBindings)
        table[static_cast<size_t>(code)] = lane;
    return table;
}

bool LoadKeyConfig(const std::filesystem::path& path, KeyTable& table) {
    table.fill(0);
    const FileDescriptor file = OpenRegularFile(path);
    if (!file) {
        table = DefaultKeyTable();
        return false;
    }
    uint8_t bytes[kKeyConfigFileSize];
    size_t count = 0;
    while (count < sizeof bytes) {
        const ssize_t got = ::read(file.get(), bytes + count, sizeof bytes - count);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break; // the end, or a read error: what came so far counts
        count += static_cast<size_t>(got);
    }
    // Only whole entries: an odd last byte is no entry.
    for (size_t k = 0; k < count / 2; ++k) {
        const auto value = static_cast<int16_t>(bytes[2 * k] | (bytes[2 * k + 1] << 8));
        // Play looks the lane up as a note channel: anything else would be a key that plays
        // a channel that does not exist.
        table[k] = IsKeyLane(value) ? value : 0;
    }
    return true;
}

std::optional<std::string> UnreadableKeyConfig(const std::filesystem::path& path) {
    FileHandle file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (file.get() < 0 || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    uint8_t bytes[kKeyConfigFileSize];
    size_t count = 0;
    if (!ReadAt(file.get(), 0, bytes, sizeof bytes, count))
        return "a read failed";
    if (count < sizeof bytes)
        return "it is shorter than " + std::to_string(kKeyConfigFileSize) + " bytes";
    for (size_t k = 0; k < count / 2; ++k) {
        const auto value = static_cast<int16_t>(bytes[2 * k] | (bytes[2 * k + 1] << 8));
        if (value != 0 && !IsKeyLane(value))
            return "it holds values that are no lanes";
    }
    return std::nullopt;
}

bool SaveKeyConfig(const std::filesystem::path& path, const KeyTable& table) {
    std::string bytes(kKeyConfigFileSize, '\0');
    for (size_t k = 0; k < table.size(); ++k) {
        const auto value = static_cast<uint16_t>(table[k]);
        bytes[2 * k] = static_cast<char>(value & 0xff);
        bytes[2 * k + 1] = static_cast<char>(value >> 8);
    }
    // A longer file keeps what follows the table; what is there but is no file stays as it is.
    FileHandle old(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (old.get() < 0 && errno != ENOENT)
        return false;
    if (old.get() >= 0) {
        struct stat info {};
        if (::fstat(old.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
            info.st_size > kLargestKeptFile)
            return false;
        if (info.st_size > static_cast<off_t>(kKeyConfigFileSize)) {
            std::string tail(static_cast<size_t>(info.st_size) - kKeyConfigFileSize, '\0');
            size_t count = 0;
            if (!ReadAt(old.get(), kKeyConfigFileSize, tail.data(), tail.size(), count))
                return false;
            tail.resize(count);
            bytes += tail;
        }
    }
    // Written once, at shutdown: whole or not at all, so that a full disk keeps the old bindings.
    return WriteFileWhole(path, bytes);
}

} // namespace zeltra
