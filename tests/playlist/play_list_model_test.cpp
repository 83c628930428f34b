/*
 * Drives the play list model with chart files in a temporary folder and checks it by what reaches
 * its ports: the view, the play requests, the stops and the log. The first test calls the two text
 * functions directly; the others build a fresh ListFixture, so no list state passes between cases.
 * ListAddMany leaves work pending, so its tests call FinishAdds before they read the result. Where
 * a saved list is read back, a second fixture with an empty view does it. At BPM 120 a measure
 * lasts 2000 ms, so the default chart is 6000 ms long.
 */
#include "playlist/play_list_model.h"

#include "tests/playlist/play_list_fakes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace zeltra {
namespace {

using test::ListFixture;

TEST(PlayListText, LinesAndCaptions) {
    struct LineCase {
        int32_t lengthMs;
        const char* line;
    };
    // Part seconds are dropped, not rounded: 59999 ms is 59 whole seconds and shows 0:59. Minutes
    // do not roll over into hours in a line, so 6000000 ms shows 100:00.
    for (const LineCase& c : {LineCase{0, "A - B\t0:00"}, LineCase{59999, "A - B\t0:59"},
                              LineCase{60000, "A - B\t1:00"}, LineCase{125000, "A - B\t2:05"},
                              LineCase{6000000, "A - B\t100:00"}}) {
        ChartSummary entry;
        entry.Artist = "A";
        entry.Title = "B";
        entry.LengthMs = c.lengthMs;
        EXPECT_EQ(EntryLine(entry), c.line) << c.lengthMs;
    }
    struct CaptionCase {
        int32_t count;
        int64_t totalMs;
        const char* file;
        const char* caption;
    };
    // Here hours get their own field: 727999 ms is 727 s, or 12 min 7 s, and 360000000 ms is
    // exactly 100 h. An empty file name shows as New List.
    for (const CaptionCase& c : {
             CaptionCase{0, 0, "", "PlayList [0songs/00:00:00] - New List"},
             CaptionCase{3, 727999, "", "PlayList [3songs/00:12:07] - New List"},
             CaptionCase{2, 360000000LL, "/l/x.zxl", "PlayList [2songs/100:00:00] - /l/x.zxl"},
         })
        EXPECT_EQ(ListCaption(c.count, c.totalMs, c.file), c.caption);
}

TEST(PlayListModel, AddRemoveClearKeepLinesTotalAndCaption) {
    ListFixture f;
    f.AddChart("a.bms", "One", 3);
    f.AddChart("b.bms", "Two", 6);
    // A path that cannot be found still takes a place in the list: its entry has an empty
    // ChartPath, blank names and length 0.
    f.model.ListAdd(f.dir.path().string() + "/missing.bms");
    EXPECT_EQ(f.view.lines,
              (std::vector<std::string>{"A - One\t0:06", "A - Two\t0:12", " - \t0:00"}));
    EXPECT_TRUE(f.model.Entries()[2].ChartPath.empty());
    EXPECT_EQ(f.sink.lines.back(), "Err[not exist] :missing.bms");
    EXPECT_EQ(f.view.caption, "PlayList [3songs/00:00:18] - New List");

    // Removing entry 0 does not shift the current index: it stays 1, which now points at the entry
    // of the missing file. The two removes out of range change nothing, so the total is 18000 -
    // 6000 = 12000 ms.
    f.model.ListPlay(1);
    f.model.ListRemove(0);
    f.model.ListRemove(-1);
    f.model.ListRemove(7);
    EXPECT_EQ(f.view.lines, (std::vector<std::string>{"A - Two\t0:12", " - \t0:00"}));
    EXPECT_EQ(f.model.TotalMs(), 12000);
    EXPECT_EQ(f.model.CurrentIndex(), 1);
    EXPECT_EQ(f.view.caption, "PlayList [2songs/00:00:12] - New List");

    f.model.ListFileName = "x.zxl";
    f.model.ListClear();
    EXPECT_TRUE(f.view.lines.empty());
    EXPECT_EQ(f.model.LastIndex(), -1);
    EXPECT_EQ(f.model.CurrentIndex(), 0);
    EXPECT_EQ(f.view.caption, "PlayList [0songs/00:00:00] - New List");
}

TEST(PlayListModel, NextAndPrevFollowTheRepeatSwitches) {
    struct Case {
        int current;
        bool rep1;
        bool repAll;
        bool next;    // else previous
        int expected; // -1: nothing is played
    };
    // Repeat all wraps forwards from 2 to 0, yet going back from 0 plays nothing even with it on.
    // Repeat one makes next play the same index again. A step that plays nothing leaves the
    // current index and the selection alone.
    const Case cases[] = {
        {0, false, false, true, 1},  {2, false, false, true, -1},  {2, false, true, true, 0},
        {2, true, false, true, 2},   {0, true, false, true, 0},    {1, false, true, true, 2},
        {1, false, false, false, 0}, {0, false, false, false, -1}, {0, false, true, false, -1},
    };
    for (const Case& c : cases) {
        ListFixture f;
        const std::vector<std::string> paths = {f.AddChart("0.bms", "0"), f.AddChart("1.bms", "1"),
                                                f.AddChart("2.bms", "2")};
        f.model.ListPlay(c.current);
        // ListPlay records a play request too, which must go before the step under test is judged.
        f.played.clear();
        f.model.repeat = {c.rep1, c.repAll};
        if (c.next)
            f.model.ListNext();
        else
            f.model.ListPrev();
        const std::vector<std::string> expected = c.expected < 0
                                                      ? std::vector<std::string>{}
                                                      : std::vector<std::string>{paths[c.expected]};
        EXPECT_EQ(f.played, expected) << c.current << c.rep1 << c.repAll << c.next;
        EXPECT_EQ(f.model.CurrentIndex(), c.expected < 0 ? c.current : c.expected);
        EXPECT_EQ(f.view.selected, c.expected < 0 ? c.current : c.expected);
    }
}

TEST(PlayListModel, RepeatOneReplaysTheIndexAfterItsEntryWasRemoved) {
    ListFixture f;
    f.AddChart("0.bms", "0");
    f.AddChart("1.bms", "1");
    const std::string third = f.AddChart("2.bms", "2");
    f.model.ListPlay(1);
    f.model.ListRemove(1);
    // Removing entry 1 moved the third chart into its place while the current index stayed 1, so
    // repeat one now plays that chart.
    f.model.repeat[0] = true;
    f.model.ListNext();
    EXPECT_EQ(f.played.back(), third);
}

TEST(PlayListModel, PlayOutsideTheListOnlyStopsAndLogs) {
    ListFixture f;
    f.AddChart("0.bms", "0");
    f.model.ListPlay(3);
    EXPECT_TRUE(f.played.empty());
    // The stop port is called even though index 3 has nothing to start.
    EXPECT_EQ(f.stops, 1);
    EXPECT_EQ(f.sink.lines.back().rfind("error: ", 0), 0u);
    EXPECT_EQ(f.model.CurrentIndex(), 0);
}

TEST(PlayListModel, UpdateNowTakesTheLoadedHeaderOfTheEntryPlayed) {
    ListFixture f;
    const std::string path = f.AddChart("0.bms", "Short");
    f.model.ListPlay(0);
    // The loaded header is taken only when its ChartPath equals that of the entry played;
    // otherwise a chart opened from elsewhere would overwrite this line.
    f.loaded.ChartPath = "/elsewhere.bms";
    f.loaded.Title = "Other";
    f.loaded.Artist = "B";
    f.loaded.LengthMs = 90000;
    f.model.ListUpdateNow();
    EXPECT_EQ(f.view.lines[0], "A - Short\t0:06") << "a chart opened another way";

    f.loaded.ChartPath = path;
    f.model.ListUpdateNow();
    EXPECT_EQ(f.view.lines[0], "B - Other\t1:30");
    // The new length replaces the old 6000 ms in the total and is not added to it.
    EXPECT_EQ(f.model.TotalMs(), 90000);
    EXPECT_EQ(f.view.caption, "PlayList [1songs/00:01:30] - New List");
}

TEST(PlayListModel, AddManyKeepsThePathOrderAndRunsWhatWaits) {
    ListFixture f;
    std::vector<std::string> paths;
    std::vector<std::string> expected;
    for (int k = 0; k < 40; ++k) {
        // Different lengths make the reads finish out of order.
        paths.push_back(f.dir.Write("c" + std::to_string(k) + ".bms",
                                    test::ChartText(std::to_string(k), "A", 1 + k % 7 * 100)));
        expected.push_back(EntryLine([&] {
            ChartSummary e;
            e.Artist = "A";
            e.Title = std::to_string(k);
            // The remainder is taken first, so the charts have from 1 to 601 measures. For k = 8
            // that is 101 measures, 202000 ms, shown as 3:22.
            e.LengthMs = (1 + k % 7 * 100) * 2000;
            return e;
        }()));
    }
    paths.push_back(f.dir.path().string() + "/gone.bms");
    expected.push_back(" - \t0:00");
    int ran = 0;
    f.model.ListAddMany(paths);
    // The callback waits for the whole batch: it has not run when WhenAdded returns, and later it
    // sees LastIndex 40, so ran becomes 41 with the missing file counted.
    f.model.WhenAdded([&] { ran = f.model.LastIndex() + 1; });
    EXPECT_EQ(ran, 0);
    f.model.FinishAdds();
    EXPECT_EQ(f.view.lines, expected);
    EXPECT_EQ(ran, 41);
    EXPECT_EQ(f.view.progress.front(), (std::pair<size_t, size_t>{0, 41}));
    EXPECT_EQ(f.view.progress.back(), (std::pair<size_t, size_t>{41, 41}));
    EXPECT_EQ(f.sink.lines.back(), "Err[not exist] :gone.bms");
}

TEST(PlayListModel, ClearDropsAPendingAdd) {
    ListFixture f;
    std::vector<std::string> paths(200, f.dir.Write("c.bms", test::ChartText("T", "A")));
    bool ran = false;
    f.model.ListAddMany(paths);
    f.model.WhenAdded([&] { ran = true; });
    // The list is cleared before FinishAdds takes in the batch. Its results and the waiting
    // callback must both be dropped, or old entries would turn up in the emptied list.
    f.model.ListClear();
    f.model.FinishAdds();
    EXPECT_FALSE(f.model.Adding());
    EXPECT_EQ(f.model.LastIndex(), -1);
    EXPECT_FALSE(ran);
}

TEST(PlayListModel, LoadReportsAMissingFileUnlessIgnored) {
    for (bool ignore : {false, true}) {
        ListFixture f;
        f.AddChart("0.bms", "0");
        f.model.ListLoad("/nowhere/list.zxl", ignore);
        // The failed load leaves the chart already in the list; the flag decides only whether the
        // user gets a message.
        EXPECT_EQ(f.model.LastIndex(), 0);
        EXPECT_EQ(f.view.messages, ignore ? std::vector<std::string>{}
                                          : std::vector<std::string>{"listfile /nowhere/list.zxl"
                                                                     "is not exist."});
    }
}

TEST(PlayListModel, SavedListLoadsBackLineForLineWithItsCaption) {
    ListFixture f;
    f.AddChart("a.bms", "春の歌");
    f.AddChart("b.bms", "봄노래", 9);
    f.model.ListAdd("/missing.bms");
    const std::string list = (f.dir.path() / "l.zxl").string();
    f.model.ListSave(list, false);
    const auto lines = f.view.lines;
    const auto entries = f.model.Entries();
    // Saving gives the list its name, so the caption changes from New List to the path. The
    // lengths are 6000, 18000 and 0 ms, 24 s together.
    EXPECT_EQ(f.view.caption, "PlayList [3songs/00:00:24] - " + list);

    ListFixture g;
    g.model.ListLoad(list, false);
    EXPECT_EQ(g.view.lines, lines);
    EXPECT_EQ(g.view.caption, f.view.caption);
    EXPECT_TRUE(g.view.messages.empty());
    ASSERT_EQ(g.model.Entries().size(), entries.size());
    EXPECT_EQ(g.model.Entries()[1].Title, "봄노래");
    EXPECT_EQ(g.model.Entries()[1].ChartPath, entries[1].ChartPath);
    EXPECT_EQ(g.model.TotalMs(), f.model.TotalMs());
}

TEST(PlayListModel, DefaultListLogsAroundItsLoadAndSave) {
    ListFixture f;
    const std::string list = (f.dir.path() / "default.zxl").string();
    f.model.LoadDefaultList(list);
    EXPECT_EQ(f.sink.lines,
              (std::vector<std::string>{"loading default.zxl...", "Err[not exist] :default.zxl",
                                        "load complete."}));
    EXPECT_TRUE(f.view.messages.empty());
    f.AddChart("a.bms", "One");
    f.model.SaveDefaultList(list);
    ListFixture g;
    g.model.LoadDefaultList(list);
    EXPECT_EQ(g.view.lines, f.view.lines);
}

TEST(PlayListModel, SaveFailureIsReportedAndStillNamesTheFile) {
    ListFixture f;
    f.AddChart("a.bms", "One");
    // This folder is never created, so the write has to fail.
    const std::string target = (f.dir.path() / "no-folder" / "x.zxl").string();
    f.sink.lines.clear();
    EXPECT_FALSE(f.model.ListSave(target, false));
    EXPECT_EQ(f.view.messages,
              std::vector<std::string>{"an error occured in list saving process!"});
    EXPECT_EQ(f.sink.lines, std::vector<std::string>{"  Err: " + target +
                                                     " could not be written; it stays "
                                                     "as it was."});
    EXPECT_EQ(f.model.ListFileName, target);
}

TEST(PlayListModel, ADefaultListThatCannotBeSavedIsNoSaveComplete) {
    ListFixture f;
    const std::string list = (f.dir.path() / "no-folder" / "default.zxl").string();
    EXPECT_FALSE(f.model.SaveDefaultList(list));
    EXPECT_EQ(f.sink.lines, (std::vector<std::string>{
                                "saving default.zxl...",
                                "  Err: " + list + " could not be written; it stays as it was."}));
    EXPECT_TRUE(f.view.messages.empty()) << "the exit asks the user, not the list";
}

TEST(PlayListModel, ADefaultListReadInPartIsKeptAsBadWithItsEntriesInTheList) {
    ListFixture f;
    f.AddChart("a.bms", "One");
    f.AddChart("b.bms", "Two");
    const std::string list = (f.dir.path() / "default.zxl").string();
    ASSERT_TRUE(f.model.ListSave(list, true));
    std::ifstream in(list, std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), {});
    // Losing 3 bytes breaks only the last entry, so one of the two is still read. The second pass
    // uses an empty file, which holds none.
    const std::string cut = whole.substr(0, whole.size() - 3);

    for (const std::string& bytes : {cut, std::string()}) {
        ListFixture g;
        g.dir.Write("default.zxl", bytes);
        const std::string path = (g.dir.path() / "default.zxl").string();
        g.model.LoadDefaultList(path);
        EXPECT_EQ(g.model.Entries().size(), bytes.empty() ? 0u : 1u) << "what could be read";
        EXPECT_TRUE(g.view.messages.empty());
        EXPECT_EQ(g.sink.lines.back(), "load complete.");
        ASSERT_GE(g.sink.lines.size(), 2u);
        EXPECT_EQ(g.sink.lines[g.sink.lines.size() - 2],
                  "  Err: default.zxl could not be read (no whole list file); kept as " + path +
                      ".bad");
        // The damaged file is moved, not copied: its bytes are unchanged under the .bad name and
        // the old name is gone, so a later save of the default list does not overwrite them.
        std::ifstream kept(path + ".bad", std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(kept)), {}), bytes);
        EXPECT_FALSE(std::filesystem::exists(path));
    }
}

} // namespace
} // namespace zeltra
