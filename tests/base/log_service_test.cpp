/*
 * Drives a log through a sink that collects what it receives, and compares the collected text with
 * what a user would read. The tests cover plain lines, the window title and its menu item, several
 * sinks at once, and the file check, which reports a failure as a log line.
 */
#include "base/log_service.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace zeltra {
namespace {

// GoogleTest builds a new fixture for each test, so each starts with an empty sink that is already
// attached.
struct LogFixture : ::testing::Test {
    LogFixture() { log.AddSink(&sink); }
    Log log;
    CollectingLogSink sink;
};

TEST_F(LogFixture, EmptyLineReadsReady) {
    log.WriteLog("");
    log.WriteLog("  loading bms...");
    EXPECT_EQ(sink.lines, (std::vector<std::string>{"Ready.", "  loading bms..."}));
}

TEST_F(LogFixture, TitleCarriesTheProductName) {
    log.SetTitle("loading...");
    EXPECT_EQ(sink.caption, "loading... - Zeltrix v0.26 release");
    EXPECT_EQ(sink.menuItem, "loading...");
}

TEST_F(LogFixture, EverySinkSeesEveryLine) {
    CollectingLogSink second;
    // The second sink joins before the first line and stays after the first sink leaves, so it
    // alone receives "b".
    log.AddSink(&second);
    log.AddSink(&second); // attaching twice does not double lines
    log.WriteLog("a");
    log.RemoveSink(&sink);
    log.WriteLog("b");
    EXPECT_EQ(sink.lines, std::vector<std::string>{"a"});
    EXPECT_EQ(second.lines, (std::vector<std::string>{"a", "b"}));
}

TEST_F(LogFixture, FileExistsLogsOnlyTheLastPathComponent) {
    test::TempDir dir;
    const std::string file = dir.Write("song.bms", "#TITLE x\r\n");
    EXPECT_TRUE(log.FileExists(file));
    EXPECT_TRUE(sink.lines.empty());

    struct Case {
        std::string path;
        std::string logged;
    };
    // A folder counts as missing because it is not a file. The Windows path is cut at its
    // backslashes on any platform, and an empty path still logs the prefix with nothing behind it.
    const Case cases[] = {
        {(dir.path() / "missing.bms").string(), "Err[not exist] :missing.bms"},
        {dir.path().string(), "Err[not exist] :" + dir.path().filename().string()},
        {"C:\\songs\\sub\\win.bms", "Err[not exist] :win.bms"},
        {"", "Err[not exist] :"},
    };
    for (const Case& c : cases) {
        sink.lines.clear();
        EXPECT_FALSE(log.FileExists(c.path)) << c.path;
        EXPECT_EQ(sink.lines, std::vector<std::string>{c.logged}) << c.path;
    }
}

} // namespace
} // namespace zeltra
