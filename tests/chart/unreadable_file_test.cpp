// A file the program could not read is moved aside as NAME.bad before a new one replaces it;
// an earlier .bad is never overwritten.

#include "chart/unreadable_file.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace zeltra {
namespace {

namespace fs = std::filesystem;

using test::Slurp;

// The test framework builds a new fixture for each test, so every test starts with an empty folder
// and no logged lines.
struct UnreadableRig : ::testing::Test {
    UnreadableRig() { log.AddSink(&sink); }
    test::TempDir dir;
    Log log;
    CollectingLogSink sink;
};

TEST_F(UnreadableRig, TheFileIsKeptAsBadAndAnEarlierBadStays) {
    const fs::path file = dir.path() / "zxkeycnf.dat";
    // Files kept in earlier rounds stay in place, so each round has to take the next free name.
    // The suffix is also part of the content, which shows later which round a file came from.
    for (const std::string kept : {".bad", ".bad.2", ".bad.3"}) {
        dir.Write("zxkeycnf.dat", "garbage" + kept);
        ASSERT_TRUE(KeepUnreadableFile(file, "it is shorter than 512 bytes", log)) << kept;
        // The file is moved, not copied, which leaves its name free for the next round's write.
        EXPECT_FALSE(fs::exists(file));
        EXPECT_EQ(Slurp(file.string() + kept), "garbage" + kept);
        EXPECT_EQ(sink.lines.back(), "  Err: zxkeycnf.dat could not be read (it is shorter than "
                                     "512 bytes); kept as " +
                                         file.string() + kept);
    }
    EXPECT_EQ(Slurp(file.string() + ".bad"), "garbage.bad") << "the first one is not overwritten";
}

TEST_F(UnreadableRig, WhatIsMissingOrNoFileIsLeftAlone) {
    // A folder exists under the requested name but is not a file, so the call returns false,
    // renames nothing and logs nothing, just as for a missing path.
    fs::create_directory(dir.path() / "folder.ini");
    EXPECT_FALSE(KeepUnreadableFile(dir.path() / "missing.ini", "why", log));
    EXPECT_FALSE(KeepUnreadableFile(dir.path() / "folder.ini", "why", log));
    EXPECT_TRUE(fs::is_directory(dir.path() / "folder.ini"));
    EXPECT_FALSE(fs::exists(dir.path() / "folder.ini.bad"));
    EXPECT_TRUE(sink.lines.empty());
}

} // namespace
} // namespace zeltra
