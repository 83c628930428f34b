/*
 * Tests the play list window on a real model, with chart files written to a temporary directory.
 * WindowFixture holds both and gathers played paths, messages and log lines. The tests act through
 * keys, mouse events, drops, menus and sorting, then compare the model's titles with the lines in
 * the widget, which have to keep the same order. Scores come from a lookup that ScoredFixture
 * installs. Chart headers and folder contents arrive later, so a test calls FinishReading or
 * FinishAdds before it checks them.
 */
#include "app/difficulty_tag.h"
#include "app/play_list_window.h"
#include "app/score_texts.h"

#include "playlist/list_file.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/screenshot.h"
#include "tests/support/temp_dir.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>

#include <filesystem>

#include <gtest/gtest.h>

namespace zeltra {
namespace {

// The only note stands at the start of measure 3. At 120 BPM a measure of four beats lasts 2
// seconds, so three measures pass before it: 3 x 2 = 6 seconds, the 0:06 that the lines show.
std::string Chart(const std::string& title, int level = 0) {
    return "#TITLE " + title + "\r\n#ARTIST A\r\n#BPM 120\r\n#PLAYLEVEL " + std::to_string(level) +
           "\r\n#00311:01\r\n";
}

struct WindowFixture {
    // Message texts are collected here, so a test never has to answer a message box.
    WindowFixture() {
        log.AddSink(&sink);
        window.showMessage = [this](const std::string& text, const std::string&, MessageIcon) {
            messages.push_back(text);
        };
    }
    // What the widget shows, row by row. Titles() asks the model instead, so comparing the two
    // shows whether they have drifted apart.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (int k = 0; k < window.entryList->count(); ++k)
            lines.push_back(window.entryList->item(k)->text().toStdString());
        return lines;
    }
    std::vector<std::string> Titles() const {
        std::vector<std::string> titles;
        for (const ChartSummary& e : model.Entries())
            titles.push_back(e.Title);
        return titles;
    }
    // Each file is named after its title, so the titles in one fixture must be distinct and valid
    // as file names.
    void AddCharts(const std::vector<std::string>& titles) {
        for (const std::string& t : titles)
            model.ListAdd(dir.Write(t + ".bms", Chart(t)));
    }
    // sendEvent delivers the key directly and returns once it is handled, so the window needs
    // neither focus nor a running event loop.
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(window.entryList, &press);
    }

    // The order of these members matters: the model's ports use log and played, and the window
    // uses the model, so each is built after what it refers to and destroyed before it.
    test::TempDir dir;
    Log log;
    CollectingLogSink sink;
    std::vector<std::string> played;
    std::vector<std::string> messages;
    // Playing only notes the path, which lets a test check what was asked for.
    PlayListModel model{
        PlayListPorts{log, [this](const std::string& path) { played.push_back(path); }, {}, {}}};
    PlayListWindow window{model, log, nullptr};
};

TEST(PlayListWindow, MoveListItemMovesLineAndEntryTogether) {
    struct Case {
        int from, to;
        std::vector<std::string> order;
    };
    // The target is the row the line has afterwards, counted with the line already taken out. From
    // 0 to 3, "a" leaves b, c, d and goes in behind them; from 3 to 1, "d" goes in between "a" and
    // "b". Equal rows change nothing.
    const Case cases[] = {
        {0, 3, {"b", "c", "d", "a"}}, {3, 1, {"a", "d", "b", "c"}}, {2, 2, {"a", "b", "c", "d"}}};
    for (const Case& c : cases) {
        WindowFixture f;
        f.AddCharts({"a", "b", "c", "d"});
        EXPECT_EQ(f.window.MoveListItem(c.from, c.to), c.to);
        EXPECT_EQ(f.Titles(), c.order);
        std::vector<std::string> lines;
        for (const std::string& t : c.order)
            lines.push_back("A - " + t + "\t0:06");
        EXPECT_EQ(f.Lines(), lines);
    }
}

// Four charts with levels 3, 12, 7 and 1; "b" cleared, "c" a full combo, "d" failed, "a"
// never played.
struct ScoredFixture : WindowFixture {
    ScoredFixture() {
        const std::pair<const char*, int> charts[] = {{"a", 3}, {"b", 12}, {"c", 7}, {"d", 1}};
        for (const auto& [title, level] : charts)
            model.ListAdd(dir.Write(std::string(title) + ".bms", Chart(title, level)));
        // Picks the score by the file's name without its extension, which the loop above made
        // equal to the title. An empty result stands for a chart never played.
        window.SetScoreLookup([this](const std::string& path) -> std::optional<BestScore> {
            // Counted so that a test can tell a kept result from a new lookup.
            ++lookups;
            const std::string name = std::filesystem::path(path).stem().string();
            const auto made = [](ClearLamp lamp, int ex) {
                BestScore best;
                best.lamp = lamp;
                best.exScore = ex;
                best.totalNotes = 100;
                return best;
            };
            if (name == "b")
                return made(ClearLamp::Clear, 150);
            if (name == "c")
                return made(ClearLamp::FullCombo, 181);
            if (name == "d")
                return made(ClearLamp::Failed, 40);
            return std::nullopt;
        });
    }
    int lookups = 0;
};

TEST(PlayListWindow, TheColumnsShowLevelLampAndBestAndAHeaderClickSortsByThem) {
    ScoredFixture f;
    f.window.ApplyStrings(UiLanguage::English);
    f.window.resize(420, 200);
    f.window.show();
    f.window.grab(); // draws every line once
    EXPECT_EQ(f.lookups, 4) << "each drawn entry looked up once";
    EXPECT_EQ(f.window.header()->model()->headerData(2, Qt::Horizontal).toString(), "Lamp");
    // The rate is the EX score over twice the notes: 181 / (2 x 100) = 90.5%.
    BestScore rated;
    rated.exScore = 181;
    rated.totalNotes = 100;
    EXPECT_EQ(ShortRateText(rated), "90.5%");
    EXPECT_EQ(LampShortText(ClearLamp::FullCombo), "FC");

    // The cases build on each other. Levels 1, 3, 7, 12 give d, a, c, b, and the same column again
    // turns that round. A new column starts ascending: no lamp, failed, clear, full combo give a,
    // d, b, c, and so do the EX scores none, 40, 150, 181.
    const struct {
        PlayListColumn column;
        std::vector<std::string> order;
    } cases[] = {
        {PlayListColumn::Level, {"d", "a", "c", "b"}},
        {PlayListColumn::Level, {"b", "c", "a", "d"}}, // again: the other way round
        {PlayListColumn::Lamp, {"a", "d", "b", "c"}},  // never played first
        {PlayListColumn::Ex, {"a", "d", "b", "c"}},
        {PlayListColumn::Rate, {"a", "d", "b", "c"}},
    };
    f.window.entryList->setCurrentRow(0);
    f.model.ListPlay(0); // "a" is the current entry
    for (const auto& c : cases) {
        f.window.SortBy(static_cast<int>(c.column));
        EXPECT_EQ(f.Titles(), c.order);
        EXPECT_EQ(f.Lines().front(), "A - " + c.order.front() + "\t0:06") << "lines follow";
        // The current entry is followed by its identity, not its row: after the first sort "a" has
        // gone from row 0 to row 1, and the current index has to go with it.
        const auto& entries = f.model.Entries();
        EXPECT_EQ(entries[static_cast<size_t>(f.model.CurrentIndex())].Title, "a");
    }
    // The results kept so far no longer count after this call, so the next sort must ask for all
    // four again.
    f.window.ScoresChanged();
    const int before = f.lookups;
    f.window.SortBy(static_cast<int>(PlayListColumn::Lamp));
    EXPECT_EQ(f.lookups, before + 4) << "looked up again after a change";
}

// Whether row `row` of the list shows the colour of `difficulty` in its level's cell.
bool LevelCellShows(PlayListWindow& window, int row, Difficulty difficulty) {
    // Judges by the pixels really drawn, so it also makes the list paint its lines.
    const QImage lines = window.entryList->viewport()->grab().toImage();
    const QRect line = window.entryList->visualRect(window.entryList->model()->index(row, 0));
    const int c = static_cast<int>(PlayListColumn::Level);
    // The list has a single model column, so the cell is put together from two sources: left edge
    // and width from the header's section, top and height from the line. This relies on header and
    // viewport sharing their left edge.
    const QRect cell(window.header()->sectionViewportPosition(c), line.top(),
                     window.header()->sectionSize(c), line.height());
    // One pixel of exactly this colour is enough, so blended text edges do not matter.
    const QRgb colour = DifficultyColour(difficulty).rgb();
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
            if (lines.pixel(x, y) == colour)
                return true;
    return false;
}

// A list read from a list file knows only the twelve fields: the banner, the difficulty and
// the subtitle come from the chart files once the lines ask for them.
TEST(PlayListWindow, TheSelectedEntrysBannerAndEachDifficultyComeFromTheChartFiles) {
    // The charts have to outlive the writer fixture below, whose own directory ends with it.
    test::TempDir dir;
    // Twice 300 by 80 in both directions, so fitting it into the label halves it and keeps its
    // shape.
    QImage wide(600, 160, QImage::Format_RGB32);
    wide.fill(qRgb(0, 160, 96));
    ASSERT_TRUE(wide.save(QString::fromStdString((dir.path() / "banner.png").string())));
    const std::string listFile = (dir.path() / "list.zxl").string();
    {
        // One model saves the list and another loads it, so nothing that the first learnt from the
        // charts can still be in memory.
        WindowFixture writer;
        writer.model.ListAdd(dir.Write("hyper.bms", "#TITLE Hyper\r\n#SUBTITLE -sub-\r\n"
                                                    "#DIFFICULTY 3\r\n#BANNER banner.png\r\n"
                                                    "#PLAYLEVEL 8\r\n#00311:01\r\n"));
        writer.model.ListAdd(dir.Write("plain.bms", Chart("plain", 2)));
        writer.model.ListSave(listFile, false);
    }

    WindowFixture f;
    f.model.ListLoad(listFile, false);
    ASSERT_EQ(f.model.Entries().size(), 2u);
    f.window.resize(420, 300);
    f.window.show();
    f.window.entryList->setCurrentRow(0);
    // This check draws the lines, and drawing is what asks for the chart headers. It comes before
    // FinishReading, so that there is something to wait for.
    EXPECT_FALSE(LevelCellShows(f.window, 0, Difficulty::Hyper)) << "not read yet";
    f.window.Headers().FinishReading();

    EXPECT_TRUE(LevelCellShows(f.window, 0, Difficulty::Hyper));
    EXPECT_TRUE(f.window.banner->isVisible());
    EXPECT_EQ(f.window.banner->pixmap().size(), QSize(300, 80)) << "scaled down to fit";
    test::KeepScreenshot(f.window.grab().toImage(), "play_list_banner");

    // The chart without them shows as before: no tag, no banner.
    EXPECT_FALSE(LevelCellShows(f.window, 1, Difficulty::Hyper));
    f.window.entryList->setCurrentRow(1);
    // Waits again, so that the hidden banner is the outcome of reading this chart and not just of
    // a read still under way.
    f.window.Headers().FinishReading();
    EXPECT_FALSE(f.window.banner->isVisible());
}

// An empty list also gives 0, though there is no row 0, so a caller has to check the count before
// using the result.
TEST(PlayListWindow, ItemFromYClampsToTheLines) {
    WindowFixture f;
    EXPECT_EQ(f.window.ItemFromY(50), 0) << "empty list";
    f.AddCharts({"a", "b", "c"});
    // Taken from the widget, so the positions hold for whatever font is in use. One and a half
    // heights lie in the middle of the second line, which is row 1.
    const int h = f.window.entryList->sizeHintForRow(0);
    EXPECT_EQ(f.window.ItemFromY(h + h / 2), 1);
    EXPECT_EQ(f.window.ItemFromY(100 * h), 2);
    EXPECT_EQ(f.window.ItemFromY(-3 * h), 0);
}

TEST(PlayListWindow, DraggingALineMovesItUnderTheMouse) {
    WindowFixture f;
    f.AddCharts({"a", "b", "c", "d"});
    QWidget* viewport = f.window.entryList->viewport();
    const int h = f.window.entryList->sizeHintForRow(0);
    // Aims at the middle of a row, and a row past the end gives a point below the last line. The
    // buttons are those still held after the event, hence none for the release.
    auto send = [&](QEvent::Type type, int row, Qt::MouseButtons buttons) {
        const QPointF at(5, row * h + h / 2);
        QMouseEvent event(type, at, viewport->mapToGlobal(at), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    };
    // The line moves during the drag, not on release: the first move gives b, a, c, d and the
    // second b, c, d, a.
    send(QEvent::MouseButtonPress, 0, Qt::LeftButton);
    send(QEvent::MouseMove, 1, Qt::LeftButton);
    send(QEvent::MouseMove, 50, Qt::LeftButton); // below the last line: to the end
    send(QEvent::MouseButtonRelease, 50, Qt::NoButton);
    EXPECT_EQ(f.Titles(), (std::vector<std::string>{"b", "c", "d", "a"}));
    EXPECT_EQ(f.Lines().back(), "A - a\t0:06");
    // The selection goes with the dragged line.
    EXPECT_EQ(f.window.entryList->currentRow(), 3);
}

TEST(PlayListWindow, KeysMoveDeleteAndPlayTheSelectedLine) {
    WindowFixture f;
    f.AddCharts({"a", "b", "c"});
    // Without a selection neither key may fall back on some row, such as the first.
    f.Key(Qt::Key_Delete);
    f.Key(Qt::Key_Return);
    EXPECT_EQ(f.Titles(), (std::vector<std::string>{"a", "b", "c"})) << "nothing selected";
    EXPECT_TRUE(f.played.empty());

    f.window.entryList->setCurrentRow(1);
    // Swaps "b" with "c" and takes the selection along to row 2, so the next Alt+Down acts on the
    // last line and has nowhere to go.
    f.Key(Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(f.Titles(), (std::vector<std::string>{"a", "c", "b"}));
    EXPECT_EQ(f.window.entryList->currentRow(), 2);
    f.Key(Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(f.Titles(), (std::vector<std::string>{"a", "c", "b"})) << "already last";
    f.window.entryList->setCurrentRow(0);
    f.Key(Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(f.Titles(), (std::vector<std::string>{"a", "c", "b"})) << "already first";
    f.window.entryList->setCurrentRow(2);
    f.Key(Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(f.Titles(), (std::vector<std::string>{"a", "b", "c"}));

    // The last Alt+Up left "b" selected in row 1, so that is the entry played here and deleted
    // next.
    f.Key(Qt::Key_Return);
    EXPECT_EQ(f.played, std::vector<std::string>{f.model.Entries()[1].ChartPath});
    f.Key(Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(f.Titles(), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(f.Lines().size(), 2u);
}

TEST(PlayListWindow, DropsAddFilesAndFoldersOrLoadOnlyAList) {
    WindowFixture f;
    // The folder holds the three chart extensions, one in capitals and two files in a subfolder,
    // so the search has to ignore case and go down.
    f.dir.Write("folder/x.bms", Chart("x"));
    f.dir.Write("folder/sub/y.BME", Chart("y"));
    f.dir.Write("folder/sub/z.bml", Chart("z"));
    const std::string file = f.dir.Write("readme.txt", "#TITLE t\r\n");
    const std::string folder = (f.dir.path() / "folder").string();
    f.window.HandleDrop({file, folder});
    // The folder's charts are added later than the drop itself, so their order is only settled
    // after this wait.
    f.model.FinishAdds();
    EXPECT_EQ(f.Titles(), (std::vector<std::string>{"t", "x", "y", "z"}));
    EXPECT_EQ(f.sink.lines.front(), "Err[not exist] :folder");

    const std::string list = (f.dir.path() / "l.zxl").string();
    ChartSummary only;
    only.Title = "listed";
    ASSERT_TRUE(WriteListFile(list, {only}));
    // One list among the dropped paths decides the matter: it replaces the four entries, and the
    // file and folder beside it are not added.
    f.window.HandleDrop({list, file, folder});
    f.model.FinishAdds();
    EXPECT_EQ(f.Titles(), std::vector<std::string>{"listed"});
    // The entry was written with a title only, so the total length is zero.
    EXPECT_EQ(f.window.windowTitle().toStdString(), "PlayList [1songs/00:00:00] - " + list);
}

TEST(PlayListWindow, AtMostOneRepeatSwitchIsTicked) {
    WindowFixture f;
    // click() acts as a user would and runs the click handlers. Box 1 goes on, then box 0 takes
    // over from it; later box 1 takes over again, and clicking it once more leaves both off.
    f.window.repeatBoxes[1]->click();
    f.window.repeatBoxes[0]->click();
    EXPECT_TRUE(f.window.repeatBoxes[0]->isChecked());
    EXPECT_FALSE(f.window.repeatBoxes[1]->isChecked());
    EXPECT_EQ(f.model.repeat, (std::array<bool, 2>{true, false}));
    f.window.repeatBoxes[1]->click();
    EXPECT_EQ(f.model.repeat, (std::array<bool, 2>{false, true}));
    f.window.repeatBoxes[1]->click();
    EXPECT_EQ(f.model.repeat, (std::array<bool, 2>{false, false}));
}

TEST(PlayListWindow, CloseBoxHidesAndKeepsTheList) {
    test::TempDir dir;
    Log log;
    PlayListModel model{PlayListPorts{log, {}, {}, {}}};
    const std::string defaultList = (dir.path() / "default.zxl").string();
    // Built by hand, since the fixture's window is given no default list path.
    PlayListWindow window(model, log, nullptr, defaultList);
    bool cleared = false;
    window.onUserClosed = [&] { cleared = true; };
    model.ListAdd(dir.Write("a.bms", Chart("a")));
    window.Show();
    // Closing hides the window and calls onUserClosed, but leaves the entry in the model and
    // writes no file. The default list is written by SaveDefaultList below.
    window.close();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(cleared);
    EXPECT_EQ(model.LastIndex(), 0);
    EXPECT_FALSE(std::filesystem::exists(defaultList));
    EXPECT_TRUE(window.SaveDefaultList());
    window.Unload();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(ReadListFile(defaultList).entries.size(), 1u);
}

TEST(PlayListWindow, DialogTextsFollowTheInterfaceLanguage) {
    // Qt's own dialogs are widgets that the test can read and reject, which the platform's native
    // ones are not.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    struct Case {
        UiLanguage language;
        QString folderTitle, openTitle, listFilter;
    };
    for (const Case& c : {Case{UiLanguage::English, "Select a folder to add", "Open",
                               "List Files(*.zxl) (*.zxl *.ZXL)"},
                          Case{UiLanguage::Japanese, "追加するフォルダを選択", "開く",
                               "リストファイル(*.zxl) (*.zxl *.ZXL)"}}) {
        WindowFixture f;
        f.window.dialogs.language = c.language;
        QString folderTitle, openTitle;
        QStringList filters, chartFilters;
        // Set up before the trigger, because the dialog runs inside it: by the time trigger()
        // returns, the values have been read. Rejecting leaves the list as it was.
        test::WhenDialogShows([&](QFileDialog& d) {
            chartFilters = d.nameFilters();
            d.reject();
        });
        f.window.addMenuActions[0]->trigger();
        test::WhenDialogShows([&](QFileDialog& d) {
            folderTitle = d.windowTitle();
            d.reject();
        });
        f.window.addMenuActions[1]->trigger();
        test::WhenDialogShows([&](QFileDialog& d) {
            openTitle = d.windowTitle();
            filters = d.nameFilters();
            d.reject();
        });
        f.window.listMenuActions[1]->trigger();
        EXPECT_EQ(folderTitle, c.folderTitle);
        EXPECT_EQ(openTitle, c.openTitle);
        // value(0) gives an empty string when there are no filters, so a missing one fails the
        // comparison and does not index past the end.
        EXPECT_EQ(filters.value(0), c.listFilter);
        EXPECT_EQ(chartFilters.value(0), "BMS/BME/BML Files(*.bms;*.bme;*.bml) (*.bms *.bme *.bml "
                                         "*.BMS *.BME *.BML)");
    }
}

TEST(PlayListWindow, DialogsStartInTheLastFolderAndChosenChartsMoveIt) {
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    WindowFixture f;
    LastFolder last;
    f.window.dialogs.lastFolder = &last;
    f.dir.Write("songs/a.bms", Chart("a"));
    const std::string other = f.dir.Write("other/b.bml", Chart("b"));
    const QString songs = QString::fromStdString((f.dir.path() / "songs").string());
    last.SetFolder(songs.toStdString());
    // Adding files, adding a folder, opening a list and saving it under a name all start from the
    // one shared folder. Each dialog is rejected, which must not move that folder, or the next
    // round would fail.
    for (QAction* menu : {f.window.addMenuActions[0], f.window.addMenuActions[1],
                          f.window.listMenuActions[1], f.window.listMenuActions[3]}) {
        QString shown;
        test::WhenDialogShows([&](QFileDialog& d) {
            shown = d.directory().absolutePath();
            d.reject();
        });
        menu->trigger();
        EXPECT_EQ(shown, songs) << menu->text().toStdString();
    }
    // This time a file is really chosen, so the shared folder becomes the one holding it.
    test::WhenDialogShows([&](QFileDialog& d) { test::Choose(d, QString::fromStdString(other)); });
    f.window.addMenuActions[0]->trigger();
    EXPECT_EQ(last.Folder(), (f.dir.path() / "other").string());
}

TEST(PlayListWindow, MenusSpeakTheInterfaceLanguage) {
    struct Texts {
        UiLanguage language;
        std::vector<const char*> list, add, edit;
    };
    const Texts cases[] = {
        {UiLanguage::English,
         {"List(&L)", "New(&N)", "Open(&O)", "Save(&S)", "Save As(&A)"},
         {"Add(&A)", "Files(&F)", "Folder(&D)"},
         {"Edit(&E)", "Play(&P)\tEnter", "Delete(&D)"}},
        {UiLanguage::Japanese,
         {"リスト(&L)", "新規作成(&N)", "開く(&O)", "保存(&S)", "名前を付けて保存(&A)"},
         {"追加(&A)", "ファイル(&F)", "フォルダ(&D)"},
         {"編集(&E)", "再生(&P)\tEnter", "削除(&D)"}},
    };
    WindowFixture f;
    // English first: the Japanese pass shows that the texts go back, not only away.
    for (const Texts& c : cases) {
        f.window.ApplyStrings(c.language);
        // The menu's title comes first and its actions follow in their order, so a swapped entry
        // fails as well as a wrong text.
        const auto texts = [](QMenu* menu) {
            std::vector<std::string> all{menu->title().toStdString()};
            for (const QAction* action : menu->actions())
                all.push_back(action->text().toStdString());
            return all;
        };
        // Turned into strings so that the texts are compared, not the pointers.
        const auto expected = [](const std::vector<const char*>& list) {
            return std::vector<std::string>(list.begin(), list.end());
        };
        EXPECT_EQ(texts(f.window.listMenu), expected(c.list));
        EXPECT_EQ(texts(f.window.addFilesMenu), expected(c.add));
        EXPECT_EQ(texts(f.window.editMenu), expected(c.edit));
    }
    // The shortcuts stay whatever the language.
    EXPECT_EQ(f.window.listMenuActions[0]->shortcut(), QKeySequence("Ctrl+N"));
}

TEST(PlayListWindow, SaveNamesWithoutADotGetTheListExtension) {
    // Only a dot in the file name counts: the one in the folder "a.b" does not stop the extension
    // from being added. A dot at the very end does, as the last case shows.
    EXPECT_EQ(WithListExtension("/a.b/list"), "/a.b/list.zxl");
    EXPECT_EQ(WithListExtension("/a/list.dat"), "/a/list.dat");
    EXPECT_EQ(WithListExtension("/a/list."), "/a/list.");
}

} // namespace
} // namespace zeltra
