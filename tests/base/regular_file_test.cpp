/*
 * Runs one table of paths through both the call that opens a file and the call that reads it
 * whole, and expects them to accept and refuse the same paths. Files, links, folders, pipes and
 * devices are all made or named up front, and each refusal is matched with its errno.
 */
#include "base/regular_file.h"

#include "tests/support/fifo.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>

namespace zeltra {
namespace {

TEST(RegularFile, OpensRegularFilesAndLinksToThemOnly) {
    test::TempDir dir;
    const std::string bytes(10000, 'x'); // more than one read's worth
    const std::string file = dir.Write("a.bms", bytes);
    const std::string empty = dir.Write("empty.bms", "");
    std::filesystem::create_symlink(file, dir.path() / "link.bms");
    // The link itself exists but its target does not, so opening it must report ENOENT, just as
    // for a missing file.
    std::filesystem::create_symlink(dir.path() / "gone", dir.path() / "dangling.bms");
    const std::string pipe = test::MakeFifo(dir.path() / "pipe.bms");

    struct Case {
        std::string path;
        int error; // 0: opens
        std::string bytes;
    };
    const Case cases[] = {
        {file, 0, bytes},
        {empty, 0, ""},
        {(dir.path() / "link.bms").string(), 0, bytes},
        {(dir.path() / "missing.bms").string(), ENOENT, ""},
        {(dir.path() / "dangling.bms").string(), ENOENT, ""},
        {dir.path().string(), EISDIR, ""},
        {pipe, EINVAL, ""},
        {"/dev/null", EINVAL, ""},
    };
    for (const Case& c : cases) {
        // Opening a pipe for reading normally waits until a writer appears, and none ever does
        // here. The time limit turns such a wait into a failure instead of a hung test run.
        EXPECT_TRUE(test::ReturnsInTime(c.path, [&] {
            // Cleared first, so that an old error cannot pass for the one expected from this call.
            errno = 0;
            const FileDescriptor fd = OpenRegularFile(c.path);
            EXPECT_EQ(fd ? 0 : errno, c.error) << c.path;
            // What the readers hand on reads the usual way, waiting for data.
            if (fd) {
                EXPECT_EQ(::fcntl(fd.get(), F_GETFL) & O_NONBLOCK, 0) << c.path;
            }
            const std::optional<std::string> read = ReadFileBytes(c.path);
            EXPECT_EQ(read.has_value(), c.error == 0) << c.path;
            EXPECT_EQ(read.value_or(""), c.bytes) << c.path;
        })) << c.path;
    }
}

} // namespace
} // namespace zeltra
