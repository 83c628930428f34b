// Files written whole or not at all: a full disk keeps the old file and leaves nothing behind,
// and an append goes in whole or not at all.

#include "chart/file_write.h"

#include "tests/support/file_size_limit.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace zeltra {
namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

TEST(FileWrite, AFullDiskKeepsTheOldFileAndLeavesNothingBehind) {
    test::TempDir dir;
    const fs::path file = dir.path() / "zxkeycnf.dat";
    const fs::path first = dir.path() / "first.zxl";
    dir.Write("zxkeycnf.dat", "old");
    const std::string bytes(512, 'n');
    {
        const test::FileSizeLimit full(8);
        ASSERT_TRUE(full.active());
        EXPECT_FALSE(WriteFileWhole(file, bytes));
        EXPECT_FALSE(WriteFileWhole(first, bytes));
    }
    EXPECT_EQ(Slurp(file), "old");
    EXPECT_EQ(Names(dir.path()), std::set<std::string>{"zxkeycnf.dat"})
        << "no temporary, and no empty file where there was none";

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
        EXPECT_FALSE(AppendFileWhole(log, std::string(100, 'x')));
        EXPECT_FALSE(AppendFileWhole(dir.path() / "new.txt", std::string(100, 'x')));
    }
    EXPECT_EQ(Slurp(log), "one\r\ntwo\r\n");
    EXPECT_FALSE(fs::exists(dir.path() / "new.txt")) << "no file of its own is left";
    EXPECT_FALSE(AppendFileWhole(dir.path(), "x"));
}

} // namespace
} // namespace zeltra
