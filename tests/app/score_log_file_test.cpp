// The score log: each play's block is appended whole; a full disk keeps the log as it was and
// the debug box names the file.

#include "app/score_log_file.h"

#include "tests/support/file_size_limit.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace zeltra {
namespace {

using test::Slurp;

TEST(ScoreLogFile, AFullDiskKeepsTheLogAsItWasAndSaysSo) {
    test::TempDir dir;
    Log log;
    CollectingLogSink sink;
    log.AddSink(&sink);
    const std::filesystem::path path = dir.path() / "zxqscore.txt";
    ScoreLogFile scores(path, log);
    scores.Append({"first play", "1P"});
    EXPECT_EQ(Slurp(path), "first play\r\n1P\r\n");
    EXPECT_TRUE(sink.lines.empty());
    {
        const test::FileSizeLimit full(24);
        ASSERT_TRUE(full.active());
        scores.Append({"second play", "1P - fGreat 0 Great 0 Good 0 Bad 0 Poor 1"});
    }
    EXPECT_EQ(Slurp(path), "first play\r\n1P\r\n") << "no half block";
    EXPECT_EQ(sink.lines, std::vector<std::string>{"  Err: " + path.string() +
                                                   " could not be written; it stays as it was."});
}

} // namespace
} // namespace zeltra
