#include "app/key_config_file.h"

#include "chart/regular_file.h"

#include <cerrno>
#include <fcntl.h>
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
    // Close reports late write errors of some file systems.
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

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

bool SaveKeyConfig(const std::filesystem::path& path, const KeyTable& table) {
    uint8_t bytes[kKeyConfigFileSize];
    for (size_t k = 0; k < table.size(); ++k) {
        const auto value = static_cast<uint16_t>(table[k]);
        bytes[2 * k] = static_cast<uint8_t>(value & 0xff);
        bytes[2 * k + 1] = static_cast<uint8_t>(value >> 8);
    }
    // No O_TRUNC: the bytes after the 512th of a longer file stay.
    FileHandle file(::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666));
    if (file.get() < 0)
        return false;
    size_t done = 0;
    while (done < sizeof bytes) {
        const ssize_t put =
            ::pwrite(file.get(), bytes + done, sizeof bytes - done, static_cast<off_t>(done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        done += static_cast<size_t>(put);
    }
    // Written once, at shutdown: the bindings should survive a power cut right after it.
    const bool synced = ::fsync(file.get()) == 0;
    return file.Close() && synced;
}

} // namespace zeltra
