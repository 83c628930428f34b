// Files written whole or not at all: a full disk keeps the old file and leaves nothing behind,
// an append goes in whole or not at all, and the temporaries of killed runs are told apart and
// removed while everything else stays.

#include "chart/file_write.h"

#include "tests/support/file_size_limit.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include <sys/wait.h>
#include <unistd.h>

namespace zeltra {
namespace {

namespace fs = std::filesystem;

using test::Slurp;

// Takes in files and subfolders one level deep, by bare name. A set compares equal whatever order
// the directory yields its entries in, and a stray leftover makes the comparison fail.
std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// The id of a process that has ended.
long EndedProcess() {
    // The child leaves through _exit, so it runs no exit handlers and does not flush the output
    // buffers it copied from the test runner.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    // The wait has reaped the child. Without it the child would remain a zombie, and its id would
    // still belong to an existing process.
    return child;
}

TEST(FileWrite, AFullDiskKeepsTheOldFileAndLeavesNothingBehind) {
    test::TempDir dir;
    const fs::path file = dir.path() / "zxkeycnf.dat";
    const fs::path first = dir.path() / "first.zxl";
    dir.Write("zxkeycnf.dat", "old");
    const std::string bytes(512, 'n');
    {
        // The 512 bytes cannot fit under a limit of 8, while the 3 bytes of "old" were written
        // before it. The block ends the limit, since the same write has to succeed further down.
        const test::FileSizeLimit full(8);
        ASSERT_TRUE(full.active());
        EXPECT_FALSE(WriteFileWhole(file, bytes));
        EXPECT_FALSE(WriteFileWhole(first, bytes));
    }
    EXPECT_EQ(Slurp(file), "old");
    EXPECT_EQ(Names(dir.path()), std::set<std::string>{"zxkeycnf.dat"})
        << "no temporary, and no empty file where there was none";

    // The same call with the same bytes now succeeds, which ties the failure above to the limit
    // and shows that a failed attempt does not block a later one.
    EXPECT_TRUE(WriteFileWhole(file, bytes));
    EXPECT_EQ(Slurp(file), bytes);
    EXPECT_EQ(Names(dir.path()), std::set<std::string>{"zxkeycnf.dat"});
    EXPECT_FALSE(WriteFileWhole(dir.path(), bytes)) << "a folder is not replaced";
}

TEST(FileWrite, AnAppendGoesInWholeOrNotAtAll) {
    test::TempDir dir;
    const fs::path log = dir.path() / "zxqscore.txt";
    ASSERT_TRUE(AppendFileWhole(log, "one\r\n"));
    ASSERT_TRUE(AppendFileWhole(log, "two\r\n"));
    EXPECT_EQ(Slurp(log), "one\r\ntwo\r\n");
    {
        // Room for part of the block only: none of it stays.
        const test::FileSizeLimit full(16);
        ASSERT_TRUE(full.active());
        // The log already holds 10 bytes, two lines of 5, so at most 6 of these 100 fit below 16.
        // The next call starts from no file at all, so there undoing the append means that the new
        // file is gone too.
        EXPECT_FALSE(AppendFileWhole(log, std::string(100, 'x')));
        EXPECT_FALSE(AppendFileWhole(dir.path() / "new.txt", std::string(100, 'x')));
    }
    EXPECT_EQ(Slurp(log), "one\r\ntwo\r\n");
    EXPECT_FALSE(fs::exists(dir.path() / "new.txt")) << "no file of its own is left";
    EXPECT_FALSE(AppendFileWhole(dir.path(), "x"));
}

TEST(FileWrite, TemporariesAreKnownByTheirNames) {
    // Two shapes carry an owner: a dot, the name, the process id, a counter and ".tmp"; or the
    // name followed by ".tmp" and the id. The first is read from its end, as names may contain
    // dots: ".default.zxl.17.12.tmp" gives 17, not 12. An empty name, an id of zero, a part that
    // is not a number or an id too large for a long gives no owner. In the second shape the ending
    // before ".tmp" matters as well: ".zxl" and ".ZXD" count, ".txt" does not.
    const struct {
        const char* name;
        long owner; // 0: no temporary
    } cases[] = {
        {".zeltrix.ini.4242.0.tmp", 4242},
        {".default.zxl.17.12.tmp", 17},
        {".a.b.c.99.3.tmp", 99},
        {"default.zxl.tmp4242", 4242}, // the earlier form of list and record saves
        {"take.ZXD.tmp7", 7},
        {"zeltrix.ini", 0},
        {"zeltrix.ini.bad", 0},
        {".zeltrix.ini.tmp", 0},
        {".zeltrix.ini.x.0.tmp", 0},
        {".zeltrix.ini.42.x.tmp", 0},
        {"..42.0.tmp", 0},
        {".42.0.tmp", 0},
        {".zeltrix.ini.0.0.tmp", 0},
        {"notes.txt.tmp12", 0},
        {"default.zxl.tmp", 0},
        {"default.zxl.tmp12x", 0},
        {".zxl.tmp12", 0},
        {".zeltrix.ini.99999999999999999999999.0.tmp", 0},
    };
    for (const auto& c : cases) {
        // An empty result becomes 0, so one column of the table can hold both outcomes.
        const std::optional<long> owner = TemporaryOwner(c.name);
        EXPECT_EQ(owner.value_or(0), c.owner) << c.name;
    }
}

TEST(FileWrite, StaleTemporariesAreRemovedAndEverythingElseStays) {
    test::TempDir dir;
    const std::string ended = std::to_string(EndedProcess());
    const std::string running = std::to_string(::getpid());
    const std::vector<std::string> stale = {
        ".zeltrix.ini." + ended + ".0.tmp",
        ".zxkeycnf.dat." + ended + ".4.tmp",
        "default.zxl.tmp" + ended,
    };
    // Each of these lacks one condition for removal: most are not named like a temporary, one
    // belongs to this very process, and the last has an ended owner but a ".txt" ending that is
    // not recognised.
    const std::vector<std::string> kept = {
        "zeltrix.ini",
        "zxkeycnf.dat",
        "default.zxl",
        "zeltrix.ini.bad",
        "notes.tmp",
        ".default.zxl." + running + ".0.tmp", // a save in progress
        "x.txt.tmp" + ended,
    };
    for (const std::string& name : stale)
        dir.Write(name, "half");
    for (const std::string& name : kept)
        dir.Write(name, "mine");
    // Only files: a folder of that name is someone else's.
    fs::create_directory(dir.path() / (".folder.zxl." + ended + ".0.tmp"));

    std::vector<std::string> removed = RemoveStaleTemporaries(dir.path());
    // Directory order is unspecified, so both lists are sorted before they are compared.
    std::sort(removed.begin(), removed.end());
    std::vector<std::string> expected = stale;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(removed, expected);
    std::set<std::string> left(kept.begin(), kept.end());
    left.insert(".folder.zxl." + ended + ".0.tmp");
    EXPECT_EQ(Names(dir.path()), left);
    for (const std::string& name : kept)
        EXPECT_EQ(Slurp(dir.path() / name), "mine") << name;
    // A folder that does not exist gives an empty list instead of an exception.
    EXPECT_TRUE(RemoveStaleTemporaries(dir.path() / "missing").empty());
}

} // namespace
} // namespace zeltra
