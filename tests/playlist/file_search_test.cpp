/*
 * Checks the wildcard matching of file names and the recursive search for charts built from such
 * patterns. The searches run over small trees in a temporary folder and compare whole path lists,
 * so order and duplicates count as well as which files are found.
 */
#include "playlist/file_search.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zeltra {
namespace {

TEST(FileSearch, WildcardsIgnoreCase) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    // The pattern *.* matches even a name without a dot, while ? demands exactly one character, so
    // a?c does not match ac.
    for (const Case& c : {Case{"*.bms", "a.bms", true}, Case{"*.bms", "A.BMS", true},
                          Case{"*.bms", "a.bms.bak", false}, Case{"*.bme", "x.bms", false},
                          Case{"*.*", "noext", true}, Case{"a?c*", "ABCdef", true},
                          Case{"a?c", "ac", false}, Case{"*x*y", "xxaxy", true}})
        EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST(FileSearch, OwnFilesPatternByPatternThenSubFoldersDepthFirst) {
    test::TempDir dir;
    for (const char* name :
         {"top/b.bme", "top/a.BMS", "top/z.bms", "top/m.Bml", "top/notes.txt", "top/sub2/c.bms",
          "top/sub1/deep/d.bme", "top/sub1/e.bms", "top/.hidden/f.bms", "top/folder.bms/g.bme"})
        dir.Write(name, "#TITLE x\r\n");
    std::vector<std::string> FoundFiles;
    const std::string top = (dir.path() / "top").string();
    SearchFilesRecursive(top, kChartPatterns, FoundFiles);
    const std::string t = top + "/";
    // All *.bms names come first, then *.bme, then *.bml, each sorted by name, and only then the
    // sub folders. The folder named folder.bms is entered, not listed as a chart, and .hidden is
    // left out.
    EXPECT_EQ(FoundFiles,
              (std::vector<std::string>{t + "a.BMS", t + "z.bms", t + "b.bme", t + "m.Bml",
                                        t + "folder.bms/g.bme", t + "sub1/e.bms",
                                        t + "sub1/deep/d.bme", t + "sub2/c.bms"}));

    // Emptied first, so that the check below sees only what the search of the missing folder adds.
    FoundFiles.clear();
    SearchFilesRecursive(top + "/missing", kChartPatterns, FoundFiles);
    EXPECT_TRUE(FoundFiles.empty());
}

TEST(FileSearch, FollowsLinkedFoldersAndWalksEachFolderOnce) {
    test::TempDir dir;
    for (const char* name : {"top/a.bms", "top/sub/d.bms", "library/b.bms", "library/deep/c.bme"})
        dir.Write(name, "#TITLE x\r\n");
    namespace fs = std::filesystem;
    const fs::path top = dir.path() / "top";
    // A library on another disk is linked in; a second link to it and a link back up to the
    // top would walk the same folders again, the last one without end.
    fs::create_directory_symlink(dir.path() / "library", top / "library");
    fs::create_directory_symlink(dir.path() / "library", top / "twin");
    // A relative link target is resolved from the folder that holds the link, so this one leads
    // from top/sub back to top.
    fs::create_directory_symlink("..", top / "sub" / "up");
    std::vector<std::string> FoundFiles;
    SearchFilesRecursive(top.string(), kChartPatterns, FoundFiles);
    const std::string t = top.string() + "/";
    // Files keep the path through the link by which they were reached. The library is walked under
    // the name library, which sorts before twin, so twin adds nothing.
    EXPECT_EQ(FoundFiles, (std::vector<std::string>{t + "a.bms", t + "library/b.bms",
                                                    t + "library/deep/c.bme", t + "sub/d.bms"}));
}

} // namespace
} // namespace zeltra
