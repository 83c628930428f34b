// The program's own files across a full disk: at exit a write that fails keeps the old file, says
// so in the log and asks the user, who may try again; at start files that cannot be read are
// kept as NAME.bad before the program starts afresh, and what a killed save left is removed.

#include "app/application.h"
#include "app/save_failure_box.h"
#include "config/key_config_file.h"
#include "playlist/list_file.h"

#include "tests/support/file_size_limit.h"
#include "tests/support/temp_dir.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>

namespace zeltra {
namespace {

namespace fs = std::filesystem;

using test::Slurp;

std::string KeyBytes(const KeyTable& table) {
    std::string bytes;
    for (int16_t value : table) {
        bytes += static_cast<char>(static_cast<uint16_t>(value) & 0xff);
        bytes += static_cast<char>(static_cast<uint16_t>(value) >> 8);
    }
    return bytes;
}

bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Answers the question at exit from a script: lifts the full disk and retries, or gives up.
struct ScriptedNotice final : SaveFailureNotice {
    bool AskRetry(const std::vector<std::string>& files) override {
        asked.push_back(files);
        if (!retry)
            return false;
        retry = false;
        disk.reset();
        return true;
    }
    std::vector<std::vector<std::string>> asked;
    bool retry = false;
    std::optional<test::FileSizeLimit> disk;
};

struct ExitRig : ::testing::Test {
    ~ExitRig() override {
        if (app)
            app->Session().ports.log.RemoveSink(&sink);
    }
    // The program starts on the files the test has written.
    Application& Start() {
        StartOptions start;
        start.dataFolder = dir.path();
        start.settingsFile = File("zeltrix.ini");
        start.saveNotice = &notice;
        app = std::make_unique<Application>(std::move(start));
        app->Session().ports.log.AddSink(&sink);
        app->Start(std::string());
        return *app;
    }
    fs::path File(const std::string& name) const { return dir.path() / name; }

    test::TempDir dir;
    CollectingLogSink sink;
    ScriptedNotice notice;
    std::unique_ptr<Application> app;
};

TEST_F(ExitRig, AFullDiskAtExitKeepsTheOldFilesSaysSoAndAsks) {
    KeyTable mine{};
    mine[65] = 11;
    dir.Write("zxkeycnf.dat", KeyBytes(mine));
    dir.Write("zeltrix.ini", "[Setting]\r\nSleep=7\r\n");
    Application& a = Start();
    ASSERT_EQ(a.Keys().table, mine);
    a.Keys().table[66] = 12;
    sink.lines.clear();

    notice.disk.emplace(8);
    ASSERT_TRUE(notice.disk->active());
    a.Shutdown();
    notice.disk.reset();

    EXPECT_EQ(Slurp(File("zxkeycnf.dat")), KeyBytes(mine));
    EXPECT_EQ(Slurp(File("zeltrix.ini")), "[Setting]\r\nSleep=7\r\n");
    EXPECT_FALSE(fs::exists(File("default.zxl")));
    const std::vector<std::string> files = {
        File("zxkeycnf.dat").string(), File("zeltrix.ini").string(), File("default.zxl").string()};
    ASSERT_EQ(notice.asked.size(), 1u);
    EXPECT_EQ(notice.asked[0], files);
    for (const std::string& file : files)
        EXPECT_TRUE(HasLine(sink.lines, "  Err: " + file +
                                            " could not be written; it stays as "
                                            "it was."))
            << file;
    EXPECT_FALSE(HasLine(sink.lines, "complete."));
    EXPECT_FALSE(HasLine(sink.lines, "save complete."));
    // The hand-off file is none of these: only the two old files are there, beside the score
    // database the start opened.
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        if (entry.path().filename().string().rfind(kScoreDatabaseName, 0) != 0)
            left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"zeltrix.ini", "zxkeycnf.dat"})) << "no temporaries";
}

TEST_F(ExitRig, ARetryAfterTheUserMadeRoomWritesWhatFailed) {
    Application& a = Start();
    a.Keys().table = KeyTable{};
    a.Keys().table[65] = 11;
    notice.retry = true;
    notice.disk.emplace(8);
    ASSERT_TRUE(notice.disk->active());
    a.Shutdown();

    ASSERT_EQ(notice.asked.size(), 1u) << "once: the retry wrote everything";
    EXPECT_EQ(Slurp(File("zxkeycnf.dat")), KeyBytes(a.Keys().table));
    EXPECT_NE(Slurp(File("zeltrix.ini")).find("[Setting]"), std::string::npos);
    EXPECT_TRUE(ReadListFile(File("default.zxl").string()).complete);
    EXPECT_TRUE(HasLine(sink.lines, "complete."));
    EXPECT_TRUE(HasLine(sink.lines, "save complete."));
}

TEST_F(ExitRig, UnreadableFilesAreKeptAsBadAndTheProgramStartsAfresh) {
    const std::string cutKeys = KeyBytes(DefaultKeyTable()).substr(0, 100);
    const std::string garbage(300, '\0');
    const std::string cutList = "Zeltrix Play List";
    dir.Write("zxkeycnf.dat", cutKeys);
    dir.Write("zeltrix.ini", garbage);
    dir.Write("zeltrix.ini.bad", "an earlier one");
    dir.Write("default.zxl", cutList);
    // The default list is read as the play list window comes up, before the log has a sink
    // here; the file tells.
    Application& a = Start();

    EXPECT_EQ(Slurp(File("zxkeycnf.dat.bad")), cutKeys);
    EXPECT_EQ(Slurp(File("zeltrix.ini.bad.2")), garbage);
    EXPECT_EQ(Slurp(File("zeltrix.ini.bad")), "an earlier one");
    EXPECT_EQ(Slurp(File("default.zxl.bad")), cutList);
    for (const std::string& line : {
             "  Err: zxkeycnf.dat could not be read (it is shorter than 512 bytes); kept as " +
                 File("zxkeycnf.dat.bad").string(),
             "  Err: zeltrix.ini could not be read (none of its sections is in it); kept as " +
                 File("zeltrix.ini.bad.2").string(),
         })
        EXPECT_TRUE(HasLine(sink.lines, line)) << line;
    // A first run's values: the default keys, the settings of a missing file.
    EXPECT_TRUE(HasLine(sink.lines, "error! sets default."));
    EXPECT_EQ(a.Keys().table, DefaultKeyTable());
    EXPECT_EQ(a.Session().options.Sleep, 5);

    // The exit writes new files under the old names.
    a.Shutdown();
    EXPECT_EQ(Slurp(File("zxkeycnf.dat")), KeyBytes(DefaultKeyTable()));
    EXPECT_NE(Slurp(File("zeltrix.ini")).find("Sleep=5"), std::string::npos);
    EXPECT_TRUE(ReadListFile(File("default.zxl").string()).complete);
    EXPECT_TRUE(notice.asked.empty());
}

TEST_F(ExitRig, WhatAKilledSaveLeftIsRemovedAtStart) {
    // No process has an id this high.
    const std::string stale = ".zxkeycnf.dat.2147483646.0.tmp";
    dir.Write(stale, "half");
    dir.Write("zxkeycnf.dat", KeyBytes(DefaultKeyTable()));
    Start();
    EXPECT_FALSE(fs::exists(File(stale)));
    EXPECT_TRUE(HasLine(sink.lines, "  removed " + stale + ", left by a save that did not finish"));
    EXPECT_TRUE(HasLine(sink.lines, "load complete."));
}

// Clicks `button` of the first message box that shows, and keeps its text.
void WhenBoxShows(QMessageBox::StandardButton button, QString& text) {
    QTimer::singleShot(0, [button, &text] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
                text = box->text();
                box->button(button)->click();
                return;
            }
        WhenBoxShows(button, text);
    });
}

// The box names the files; Retry asks for another try, Discard lets them go.
TEST(SaveFailureBox, NamesTheFilesAndAnswersByItsButtons) {
    for (const QMessageBox::StandardButton button : {QMessageBox::Retry, QMessageBox::Discard}) {
        QString text;
        WhenBoxShows(button, text);
        SaveFailureBox ask(UiLanguage::English);
        EXPECT_EQ(ask.AskRetry({"/d/zxkeycnf.dat", "/d/zeltrix.ini"}),
                  button == QMessageBox::Retry);
        EXPECT_TRUE(text.contains("could not be saved")) << text.toStdString();
        EXPECT_TRUE(text.contains("/d/zxkeycnf.dat") && text.contains("/d/zeltrix.ini"));
    }
}

} // namespace
} // namespace zeltra
