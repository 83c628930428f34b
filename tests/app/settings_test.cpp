// The settings file as the whole window loads and saves it: a first run, every key back as
// saved, the combo snapping, the interlocks the controls' handlers keep, lines the program does
// not own, strange values, files that cannot be written.

#include "app/application.h"
#include "app/settings.h"

#include "tests/support/dialog_driver.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/settings_keys.h"
#include "tests/support/temp_dir.h"

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>

namespace zeltra {
namespace {

// Runs LoadSettings and SaveSettings against a real main window and compares options, controls,
// window places and file text. The fixture starts an Application and ties its window, options and
// window state, with a plain widget for the play list, into one SettingsTarget. Load writes text
// to a new file, reads it into the target and lets events settle; Save writes another file and
// parses it. Tests outside the fixture start the program from a file, ask whether a file is
// usable, or build a window with handlers of their own. Positions and sizes in the files are 15
// units to a pixel.
std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Passed to GetString as the fallback, so that a missing key can be told from one with an empty
// value.
constexpr const char* kAbsent = "<absent>";

// Where a window stands as the settings file measures it: its frame's top left corner and its
// client area's size.
QRect Placed(const QWidget& window) {
    // Mixes two measures on purpose of the file format: frameGeometry includes the window's border
    // and title bar, size does not.
    return QRect(window.frameGeometry().topLeft(), window.size());
}

// How far the client area stands inside the frame.
QPoint FrameOffset(const QWidget& window) {
    return window.geometry().topLeft() - window.frameGeometry().topLeft();
}

// Lets queued events (layout, timers) run for a moment.
void Settle(int ms = 30) {
    // Runs for the full time even when no event is waiting, as there is no condition to end it
    // early. Each processEvents call gets at most 5 ms, so the end is overrun by little.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

struct SettingsRig : ::testing::Test {
    SettingsRig() {
        // An empty command line starts the program without a chart.
        app.Start(std::string());
        playList.show();
        Settle();
    }
    MainWindow& w() { return app.Window(); }
    std::filesystem::path Write(const std::string& text) {
        // The counter is shared with Save, so no two files of one test have the same name and an
        // earlier file is not read or added to by mistake.
        return dir.Write("in-" + std::to_string(files++) + ".ini", text);
    }
    void Load(const std::string& text) {
        LoadSettings(target, Write(text));
        Settle();
    }
    // Saves into a new file and reads it back.
    IniFile Save() {
        const auto path = dir.path() / ("out-" + std::to_string(files++) + ".ini");
        // ASSERT_TRUE cannot stand here, since it returns without a value and this function
        // returns an IniFile. After a failed save the test goes on, with whatever the path holds.
        EXPECT_TRUE(SaveSettings(target, path));
        return IniFile(Slurp(path));
    }

    Application app;
    test::TempDir dir;
    // Stands in for the play list window.
    QWidget playList;
    // Binds to the window, the options, the window state and `playList`, so these are declared
    // before it.
    SettingsTarget target{app.Window(), app.Session().options, app.Window().pages.window,
                          &playList};
    int files = 0;
};

TEST_F(SettingsRig, AFirstRunShowsTheDesignDefaultsAndWritesAllFourSections) {
    // The file does not exist yet, which is what makes this a first run.
    LoadSettings(target, dir.path() / "zeltrix.ini");
    EXPECT_EQ(w().loadPlayPage->sleepCombo()->currentText(), QStringLiteral("5"));
    EXPECT_EQ(w().noteDisplayPage->hiSpeedCombo()->currentText(), QStringLiteral("1x"));
    EXPECT_EQ(w().otherPage->frequencyCombo()->currentText(), QStringLiteral("1.0x"));
    EXPECT_EQ(w().noteDisplayPage->rectCombo()->currentText(), QStringLiteral("default.zxr"));
    for (size_t element = 0; element < 11; ++element) {
        // WAV and BGA load; notes, BGA, background and key sounds and the gauge are shown.
        const bool ticked = element <= 5 || element == 10;
        // The expected ticks are elements 0 to 5 and 10; 6 to 9 start unticked.
        EXPECT_EQ(CheckValue(w().pages.displayBoxes[element]), ticked ? 1 : 0) << element;
    }
    // Frames fit the window: the whole 640 x 480 layout, both sides of a double-play chart.
    EXPECT_TRUE(w().otherPage->fitFrameBox()->isChecked());
    EXPECT_TRUE(app.Devices().display.state.FitFrame);
    EXPECT_EQ(app.Devices().display.state.DispWidth, 640);

    const auto path = dir.path() / "zeltrix.ini";
    ASSERT_TRUE(SaveSettings(target, path));
    std::vector<std::pair<std::string, std::string>> keys;
    std::string section;
    // getline splits at LF and leaves the CR at the end of the line, where the next check looks
    // for it. That check has to come before the CR is taken off and the first character is read.
    std::istringstream lines(Slurp(path));
    for (std::string line; std::getline(lines, line);) {
        ASSERT_TRUE(!line.empty() && line.back() == '\r') << "CR LF ends: " << line;
        line.pop_back();
        if (line.front() == '[')
            section = line.substr(1, line.size() - 2);
        else
            keys.emplace_back(section, line.substr(0, line.find('=')));
    }
    // Compares sections, keys and their order at once, so a key added to the saved file must be
    // added to LayoutKeys at the same place.
    EXPECT_EQ(keys, test::LayoutKeys());
}

TEST_F(SettingsRig, EveryKeyComesBackAsItWasSaved) {
    // Nothing here is a default, and it is what the interlocks leave in place.
    const std::string file = "[MainForm]\r\nLeft=1500\r\nTop=3000\r\nWidth=9000\r\nHeight=6000\r\n"
                             "WindowState=0\r\n"
                             "[PlayList]\r\nLeft=10500\r\nTop=1500\r\nWidth=4500\r\nHeight=5250\r\n"
                             "WindowState=0\r\n"
                             "[Setting]\r\nTitleDisplay=False\r\nSleep=12\r\nNoBGA=True\r\n"
                             "NoWAV=True\r\nShowObj=False\r\nShowBGA=False\r\nPlaySound=False\r\n"
                             "PlayKeySound=False\r\nUserPlay=True\r\nUserRec=False\r\n"
                             "ShowRec=True\r\nPlayRec=False\r\nDEMOMode=True\r\nShowVLine=True\r\n"
                             "ShowGlid=True\r\nHiSpeed=0.75\r\nRealHiSpeed=1.75\r\nPolMode=True\r\n"
                             "Rect=beside.zxr\r\nShowGauge=False\r\nDontStretch=True\r\n"
                             "DontWait=True\r\nWndMode=1\r\nWndAutoHide=1\r\nNextAfter=7\r\n"
                             "LNMode=2\r\nJudgeOffset=-12\r\nVisualOffset=Auto\r\n"
                             "JudgeInMs=True\r\nKeySoundsAtOnce=True\r\nTurntableTimeout=140\r\n"
                             "FitFrame=False\r\n"
                             "[NoteSetting]\r\nHidden=True\r\nSudden=False\r\nStealth=True\r\n"
                             "Reverse=True\r\nAccel=False\r\nNazo=True\r\n";
    Load(file);
    // A new file, not the one that was loaded: its layout comes from the saving code alone and
    // cannot be carried over from the input.
    const auto path = dir.path() / "zeltrix.ini";
    ASSERT_TRUE(SaveSettings(target, path));
    // Byte for byte: order, CR LF ends and the spelling of each value must match. UserPlay=True
    // agrees here with PlayKeySound=False and PlayRec=False, which its handler would otherwise
    // bring about.
    EXPECT_EQ(Slurp(path), file);

    // The controls show what was loaded.
    const IniFile ini(file);
    // In the order of displayBoxes, because the loop uses one index for both lists.
    const char* const displayKeys[] = {"NoWAV",     "NoBGA",        "ShowObj",  "ShowBGA",
                                       "PlaySound", "PlayKeySound", "PlayRec",  "ShowRec",
                                       "ShowVLine", "ShowGlid",     "ShowGauge"};
    for (size_t element = 0; element < 11; ++element) {
        const bool on = ini.GetString("Setting", displayKeys[element], "") == "True";
        // The first two keys are negative and their boxes positive: NoWAV=True must leave box 0
        // unticked, while ShowVLine=True ticks its box.
        EXPECT_EQ(CheckValue(w().pages.displayBoxes[element]) == 1, element < 2 ? !on : on)
            << displayKeys[element];
    }
    const char* const modifierKeys[] = {"Hidden", "Sudden", "Stealth", "Reverse", "Accel", "Nazo"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(w().noteDisplayPage->noteModifierBox(i)->isChecked(),
                  ini.GetString("NoteSetting", modifierKeys[i], "") == "True")
            << modifierKeys[i];
    EXPECT_TRUE(app.Session().options.Reverse);
    EXPECT_FALSE(app.Session().options.Accel);
    EXPECT_EQ(w().noteDisplayPage->hiSpeedCombo()->currentText(), QStringLiteral("0.75x"));
    EXPECT_EQ(w().otherPage->frequencyCombo()->currentText(), QStringLiteral("1.75x"));
    EXPECT_EQ(w().loadPlayPage->sleepCombo()->currentText(), QStringLiteral("12"));
    EXPECT_TRUE(w().commandBar->demoBox->isChecked());
    EXPECT_TRUE(w().commandBar->userPlayButton->isChecked());
    EXPECT_TRUE(w().commandBar->polyBox->isChecked());
    EXPECT_TRUE(w().otherPage->noEndWaitBox()->isChecked());
    EXPECT_TRUE(w().otherPage->noStretchBox()->isChecked());
    EXPECT_EQ(w().otherPage->nextAfterBox()->value(), 7);
    EXPECT_EQ(app.Session().options.NextAfter, 7);
    // The combo counts from 0 and the option from 1: LNMode=2 is index 1.
    EXPECT_EQ(w().otherPage->longNoteModeCombo()->currentIndex(), 1);
    EXPECT_EQ(app.Session().options.LongNoteMode, 2);
    EXPECT_EQ(w().otherPage->judgeOffsetBox()->value(), -12);
    EXPECT_EQ(app.Session().options.JudgeOffsetMs, -12);
    // The word Auto has no number, so the box stands at its minimum for it, and the option is a
    // flag of its own.
    EXPECT_EQ(w().otherPage->visualOffsetBox()->value(),
              w().otherPage->visualOffsetBox()->minimum())
        << "auto";
    EXPECT_TRUE(app.Session().options.VisualOffsetAuto);
    EXPECT_EQ(w().otherPage->judgeModeCombo()->currentIndex(), 1);
    EXPECT_EQ(w().otherPage->turntableTimeoutBox()->value(), 140);
    EXPECT_EQ(app.Session().options.TurntableTimeoutMs, 140);
    EXPECT_FALSE(w().otherPage->fitFrameBox()->isChecked());
    EXPECT_FALSE(app.Devices().display.state.FitFrame) << "frames pixel for pixel again";
    EXPECT_EQ(w().otherPage->keySoundsCombo()->currentIndex(), 1);
    EXPECT_FALSE(w().titlePanel->TitlePictureShown());
    EXPECT_TRUE(w().titlePanel->windowSizeButtons[1]->isChecked());
    EXPECT_TRUE(app.Window().pages.window.AutoHide);
    // Left=1500 is 1500 / 15 = 100 pixels, Top=3000 is 200, and 9000 by 6000 is 600 by 400.
    EXPECT_EQ(Placed(w()), QRect(100, 200, 600, 400));
    EXPECT_EQ(Placed(playList), QRect(700, 100, 300, 350));
    // Without a border, frame corner and client corner would be the same point, and the two checks
    // above could not tell a mix-up of them.
    EXPECT_NE(FrameOffset(playList), QPoint(0, 0)) << "frame and client differ here";
}

TEST_F(SettingsRig, DialogsStartBesideTheLastChartOpenedAlsoInTheNextRun) {
    // Qt's own dialog is a widget in this process, which the helper can find, read and close; a
    // native one is not.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    // The folder every dialog of the program starts in.
    target.lastFolder = app.ListWindow().dialogs.lastFolder;
    const std::string folder = (dir.path() / "songs").string();
    app.Controller().RequestPlay(dir.Write("songs/a.bms", "#TITLE A\r\n#BPM 120\r\n"));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The folder is noted while events run, so they are pumped until it appears. After 20 seconds
    // the loop gives up, and the comparison of folders below fails.
    while (target.lastFolder->Folder().empty() && std::chrono::steady_clock::now() < deadline)
        QApplication::processEvents(QEventLoop::AllEvents, 10);

    QString shown;
    // Set up before the click because the dialog has to be answered while OpenClicked runs:
    // `shown` is read right after that call returns.
    test::WhenDialogShows([&](QFileDialog& d) {
        shown = d.directory().absolutePath();
        d.reject();
    });
    app.Controller().OpenClicked();
    EXPECT_EQ(shown.toStdString(), folder);

    EXPECT_EQ(Save().GetString("Setting", "LastFolder", kAbsent), folder);
    // The next run starts its dialogs there too.
    LastFolder next;
    // Save has counted `files` up by one, so files - 1 is the number in the name of the file it
    // wrote.
    const auto file = dir.path() / ("out-" + std::to_string(files - 1) + ".ini");
    // Loads into a fresh LastFolder, so the folder can have come from the file alone. This target
    // has no play list window.
    LoadSettings(
        SettingsTarget{w(), app.Session().options, app.Window().pages.window, nullptr, &next},
        file);
    EXPECT_EQ(next.StartFolder(), folder);
}

TEST_F(SettingsRig, CombosSnapUpToTheirEntriesAndKeepValuesBeyondThem) {
    // A value between two entries goes up to the next: 1.3 becomes 1.5. Below the first it becomes
    // the first, 0.1 to 0.5, and beyond the last it is kept, 20 as 20x. Sleep holds whole numbers:
    // 2.5 ends as 2, and -3 as 0. The expected 1.2f is a float widened to double, which is not
    // equal to the double 1.2.
    const struct {
        const char* key;
        const char* stored;
        double value;
        const char* shown;
    } cases[] = {
        {"HiSpeed", "1.3", 1.5, "1.5x"},
        {"HiSpeed", "1.2", 1.2f, "1.2x"},
        {"HiSpeed", "0.1", 0.5, "0.5x"},
        {"HiSpeed", "20", 20, "20x"},
        {"RealHiSpeed", "1.1", 1.25, "1.25x"},
        {"RealHiSpeed", "0", 0.5, "0.5x"},
        {"RealHiSpeed", "4", 4, "4.0x"},
        {"Sleep", "2.5", 2, "2"},
        {"Sleep", "-3", 0, "0"},
        {"Sleep", "20", 20, "20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.stored);
        Load(std::string("[Setting]\n") + c.key + "=" + c.stored + "\n");
        const std::string key = c.key;
        const double value = key == "HiSpeed"       ? app.Session().options.HiSpeed
                             : key == "RealHiSpeed" ? app.Session().options.RealHiSpeed
                                                    : app.Session().options.Sleep;
        QComboBox* combo = key == "HiSpeed"       ? w().noteDisplayPage->hiSpeedCombo()
                           : key == "RealHiSpeed" ? w().otherPage->frequencyCombo()
                                                  : w().loadPlayPage->sleepCombo();
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(combo->currentText().toStdString(), c.shown);
        // QString::number writes six significant digits, so the widened 1.2f, about 1.20000005, is
        // expected in the file as "1.2".
        EXPECT_EQ(Save().GetString("Setting", c.key, ""), QString::number(c.value).toStdString());
    }
}

TEST_F(SettingsRig, TheControlsHandlersRunAsAUsersClickWould) {
    const struct {
        const char* file;
        std::function<void()> check;
    } cases[] = {
        {"ShowObj=False\nShowVLine=True",
         [&] {
             // With ShowObj off, boxes 7 to 10 cannot be clicked. ShowVLine belongs to one of them
             // and must still be taken from the file.
             for (size_t element = 7; element <= 10; ++element)
                 EXPECT_FALSE(w().pages.displayBoxes[element]->isEnabled()) << element;
             EXPECT_TRUE(app.Session().options.ShowVLine) << "a disabled box still gives its value";
         }},
        {"DEMOMode=True",
         [&] {
             EXPECT_TRUE(app.Session().options.DEMOMode);
             EXPECT_FALSE(w().commandBar->userPlayButton->isChecked()) << "the DEMO box waits";
             EXPECT_FALSE(app.Session().options.UserPlay);
         }},
        {"UserPlay=True", [&] { EXPECT_TRUE(app.Session().options.UserPlay); }},
        {"PolMode=True",
         [&] {
             EXPECT_TRUE(app.PolyTimer().isActive());
             EXPECT_EQ(w().drawingArea->cursor().shape(), Qt::CrossCursor);
         }},
        {"PolMode=False", [&] { EXPECT_FALSE(app.PolyTimer().isActive()); }},
        {"WndMode=1",
         [&] {
             EXPECT_EQ(app.Window().pages.window.WndMode, 1);
             EXPECT_FALSE(w().pageSelector->isVisible());
         }},
        {"WndAutoHide=2",
         [&] {
             EXPECT_TRUE(app.Window().pages.window.AutoHide);
             EXPECT_EQ(CheckValue(w().titlePanel->autoHideBox), 2);
         }},
        {"TitleDisplay=0", [&] { EXPECT_FALSE(w().titlePanel->TitlePictureShown()); }},
        {"",
         [&] {
             // Runs after cases that changed the window mode, the auto-hide box and the title
             // picture, so it shows that keys missing from a file go back to their defaults and do
             // not keep the last state.
             EXPECT_EQ(app.Window().pages.window.WndMode, 0);
             EXPECT_TRUE(w().pageSelector->isVisible());
             EXPECT_TRUE(w().titlePanel->TitlePictureShown());
             EXPECT_FALSE(app.Window().pages.window.AutoHide);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Load(std::string("[Setting]\n") + c.file + "\n");
        // The flag must be down again once loading is over, whichever keys the file had.
        EXPECT_FALSE(app.Window().pages.window.ApplyingSettings);
        c.check();
    }
}

TEST_F(SettingsRig, LinesTheProgramDoesNotOwnStayAsTheyWere) {
    // The lower-case section and the spaced SLEEP in capitals are still recognised as the
    // program's own. The value read is also the value saved, and that line stays as typed.
    const std::string mine = "; by hand\n[Other]\nx=1\n\n[setting]\nUnknown=kept\nSLEEP = 7\n";
    const auto path = Write(mine + "[NoteSetting]\n; the modifiers\nreverse=1\n");
    LoadSettings(target, path);
    ASSERT_TRUE(SaveSettings(target, path));
    const std::string saved = Slurp(path);
    EXPECT_EQ(saved.substr(0, mine.size()), mine);
    EXPECT_NE(saved.find("\nTitleDisplay=True\n"), std::string::npos) << "new keys follow";
    // The key keeps the file's spelling, while its value changes from 1 to True. Keys the section
    // lacks are added after the lines it has.
    EXPECT_NE(saved.find("[NoteSetting]\n; the modifiers\nreverse=True\nHidden=False\n"),
              std::string::npos);
    // The input uses LF alone, and the added lines must do the same, unlike a newly made file with
    // its CR LF.
    EXPECT_EQ(saved.find('\r'), std::string::npos) << "the file's own line ends";
}

TEST_F(SettingsRig, StrangeValuesGiveAFirstRunsValuesKeyByKey) {
    // Strange for every kind of key; a Rect name can only be empty.
    const std::string strange[] = {"abc", "nan", "", "1e999", "-inf", "\x01\x02", "1.5x"};
    std::string file;
    std::string section;
    size_t n = 0;
    for (const auto& [keySection, key] : test::LayoutKeys()) {
        // Starts a section whenever the name changes, noting the new name inside the same
        // expression. This needs LayoutKeys to list the keys of a section together.
        if (keySection != section)
            file += "[" + (section = keySection) + "]\n";
        // Goes round the seven strange values in turn; Rect takes none of them and does not move
        // the counter on.
        file += key + "=" + (key == "Rect" ? "" : strange[n++ % std::size(strange)]) + "\n";
    }
    Load(file);
    const IniFile afterStrange = Save();
    // A missing file puts the first run's values into the same target, and saving them gives the
    // yardstick. Both sides pass through the same saving code, so nothing here repeats the
    // defaults.
    LoadSettings(target, dir.path() / "missing.ini");
    const IniFile firstRun = Save();
    for (const auto& [keySection, key] : test::LayoutKeys())
        EXPECT_EQ(afterStrange.GetString(keySection, key, kAbsent),
                  firstRun.GetString(keySection, key, kAbsent))
            << keySection << " " << key;
}

TEST_F(SettingsRig, DebugDisplayIsNeverStored) {
    Load("[Setting]\nDebugDisplay=True\n");
    EXPECT_FALSE(app.Session().options.DebugDisplay);
    EXPECT_FALSE(w().commandBar->debugDisplayBox->isChecked());
    // Ticking the box does set the option, so the key's absence from the saved file is not owed to
    // the option being off.
    w().commandBar->debugDisplayBox->setChecked(true);
    ASSERT_TRUE(app.Session().options.DebugDisplay);
    EXPECT_EQ(Save().GetString("Setting", "DebugDisplay", kAbsent), kAbsent);
}

TEST_F(SettingsRig, AMaximizedWindowStoresItsNormalRectangleAndComesBackMaximized) {
    Load("[MainForm]\nLeft=1500\nTop=1500\nWidth=9000\nHeight=6000\n");
    w().setWindowState(Qt::WindowMaximized);
    Settle();
    ASSERT_TRUE(w().isMaximized());
    const IniFile saved = Save();
    // 9000 / 15 is the normal width of 600 pixels; the maximized width would give another number.
    EXPECT_EQ(saved.GetString("MainForm", "Width", ""), "9000");
    EXPECT_EQ(saved.GetString("MainForm", "WindowState", ""), "2");

    w().setWindowState(Qt::WindowNoState);
    // Moves the window to another place and size first, so a normal rectangle left over from
    // before cannot pass for the one in the file.
    w().setGeometry(0, 0, 460, 256);
    Settle();
    Load(saved.Text());
    EXPECT_TRUE(w().isMaximized());
    // normalGeometry is about the client area, while the file holds the frame's corner, 1500 / 15
    // = 100 each way. The offset of the frame leads from one to the other.
    EXPECT_EQ(w().normalGeometry(), QRect(QPoint(100, 100) + FrameOffset(w()), QSize(600, 400)));
}

TEST_F(SettingsRig, AWindowOffEveryScreenComesBackOntoOne) {
    // The one screen here is 800 x 800; the stand-in play list is 300 x 350 inside its frame.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The expected places below are worked out for this screen, so on any other the test stops
    // here.
    ASSERT_EQ(screen, QRect(0, 0, 800, 800));
    // The border's share is taken from the widget as it stands and added to the 300 by 350 the
    // file asks for. The cases pushed back from the right and bottom edges end with this whole
    // frame on the screen.
    const QSize frame = playList.frameGeometry().size() - playList.size() + QSize(300, 350);
    const struct {
        int left, top;
        QPoint placed;
    } cases[] = {
        {700, 100, {700, 100}},                  // on the screen
        {720, 100, {720, 100}},                  // partly off, 80 pixels show
        {5000, 100, {800 - frame.width(), 100}}, // right of it
        {100, 790, {100, 800 - frame.height()}}, // its title bar below it
        {-2000, -30, {0, 0}},                    // above and left of it
        {-250, 200, {0, 200}},                   // too little of it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.left) + ", " + std::to_string(c.top));
        // A left of 720 leaves 800 - 720 = 80 pixels in view, and the window stays. At -250 some
        // 50 of its 300 are in view, and it is moved to 0.
        Load("[PlayList]\nLeft=" + std::to_string(c.left * 15) +
             "\nTop=" + std::to_string(c.top * 15) + "\nWidth=4500\nHeight=5250\n");
        EXPECT_EQ(Placed(playList), QRect(c.placed, QSize(300, 350)));
        // Saved where it now stands.
        const IniFile saved = Save();
        // The corrected place is what gets saved, not the one that was read: 5000 does not come
        // back.
        EXPECT_EQ(saved.GetString("PlayList", "Left", ""), std::to_string(c.placed.x() * 15));
        EXPECT_EQ(saved.GetString("PlayList", "Top", ""), std::to_string(c.placed.y() * 15));
    }
}

// A restart: the program's own start reads the file that its last exit wrote.
TEST(SettingsAtStart, TheWindowsComeBackAsTheyWereAndTheSizeListSaysSo) {
    // The sizes are multiples of 256: 320 / 256 = 1.25. 400 by 300 is not square and matches no
    // entry, so the size list shows no text.
    const struct {
        int drawWidth, drawHeight;
        const char* sizeText;
    } cases[] = {
        {256, 256, "1x"}, {512, 512, "2x"}, {768, 768, "3x"}, {320, 320, "1.25x"}, {400, 300, ""},
    };
    test::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sizeText);
        // Layout L: the left column beside the drawing area.
        const int width = kLeftColumnWidth + c.drawWidth;
        const QRect playList(520, 300, 320, 200);
        std::ostringstream file;
        file << "[MainForm]\nLeft=" << 20 * 15 << "\nTop=" << 10 * 15 << "\nWidth=" << width * 15
             << "\nHeight=" << c.drawHeight * 15 << "\n[PlayList]\nLeft=" << playList.left() * 15
             << "\nTop=" << playList.top() * 15 << "\nWidth=" << playList.width() * 15
             << "\nHeight=" << playList.height() * 15 << "\n[Setting]\nWndMode=0\n";
        StartOptions start;
        start.settingsFile = dir.Write("zeltrix.ini", file.str());
        // Made anew in each turn and destroyed at its end, so every case is a start of its own
        // from the file just written.
        Application app(std::move(start));
        app.Start(std::string());
        MainWindow& w = app.Window();
        EXPECT_EQ(w.drawingArea->size(), QSize(c.drawWidth, c.drawHeight));
        EXPECT_EQ(w.loadPlayPage->sizeCombo()->currentText(), QString::fromLatin1(c.sizeText));
        EXPECT_EQ(Placed(w), QRect(20, 10, width, c.drawHeight));
        // Not under the main window: where it was.
        EXPECT_EQ(Placed(app.ListWindow()), playList);
    }
}

TEST_F(SettingsRig, AFileThatCannotBeWrittenStaysAsItWas) {
    const std::string old = "[Setting]\nSleep=7\n";
    const auto path = Write(old);
    // Starts as true, so the false expected below must come from SaveSettings.
    bool written = true;
    {
        // Eight bytes are fewer than the 18 of the old text, so no complete settings file can be
        // written. The block ends the limit before the file is read back.
        const test::FileSizeLimit full(8);
        ASSERT_TRUE(full.active());
        written = SaveSettings(target, path);
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(Slurp(path), old);

    // Something that is not a file: nothing to read, nothing replaced.
    const auto folder = dir.path() / "folder.ini";
    std::filesystem::create_directory(folder);
    LoadSettings(target, folder);
    // 5 is the first run's value, so a folder is read like a missing file.
    EXPECT_EQ(app.Session().options.Sleep, 5);
    EXPECT_FALSE(SaveSettings(target, folder));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

TEST(SettingsFile, AFileWithNoneOfItsSectionsIsUnusable) {
    test::TempDir dir;
    const auto path = dir.path() / "zeltrix.ini";
    // One section of the program's own is enough, in any case of letters and after junk or before
    // a broken line. Keys without a section do not count, nor do sections of others.
    const struct {
        std::string text;
        bool usable;
    } cases[] = {
        {"", false},
        {std::string(4096, '\0'), false},
        {"Sleep=7\r\nHiSpeed=2\r\n", false},
        {"[Other]\nk=v\n", false},
        {"[setting]\nSleep=7\n", true},
        {"junk\n[NoteSetting]\n", true},
        {"[MainForm]\nLeft=1\nTo", true}, // cut short: what is there reads
    };
    for (const auto& c : cases) {
        dir.Write("zeltrix.ini", c.text);
        // The function returns a value when it finds the file unusable, hence the negation.
        EXPECT_EQ(!UnusableSettingsFile(path), c.usable) << c.text.substr(0, 20);
    }
    EXPECT_EQ(UnusableSettingsFile(path.string() + "x"), std::nullopt) << "missing: a first run";
    EXPECT_EQ(UnusableSettingsFile(dir.path()), std::nullopt) << "a folder is left to the reader";
}

// The record boxes' handlers as they switch the sound and record-display boxes, each change of
// a display box running that box's handler: loading runs them with the display boxes waiting.
TEST(SettingsWithRecordBoxes, UserPlayAndUserRecEndAsTheirHandlersLeaveThem) {
    Log log;
    Chart chart;
    DisplayDevice display(log, chart);
    PlayOptions options;
    WindowState state;
    // The window needs its handlers at construction, and the handlers need the window. They
    // capture this pointer by reference and find it once it is set below, so none of them may run
    // before that.
    MainWindow* window = nullptr;
    CommandBarActions actions;
    actions.userPlay = [&] {
        const bool on = window->commandBar->userPlayButton->isChecked();
        options.UserPlay = on;
        // Box 5 is the key sound and box 6 the playing of a record. Playing oneself unticks both;
        // box 7, the showing of a record, is not touched.
        SetCheckValue(window->pages.displayBoxes[5], on ? 0 : 1);
        SetCheckValue(window->pages.displayBoxes[6], 0);
    };
    actions.userRecord = [&] {
        const bool on = window->commandBar->userRecordButton->isChecked();
        options.UserRec = on;
        // Recording carries the play button with it, which is why UserPlay ends on in the last
        // case although its file says False.
        window->commandBar->userPlayButton->setChecked(on);
        SetCheckValue(window->pages.displayBoxes[6], on ? 0 : 1);
        SetCheckValue(window->pages.displayBoxes[7], on ? 0 : 1);
        SetCheckValue(window->pages.displayBoxes[5], 0);
    };
    MainWindow w(options, state, display, std::move(actions));
    window = &w;
    w.PrepareWindow(UiLanguage::English, {});
    test::TempDir dir;
    const SettingsTarget target{w, options, state};

    const struct {
        const char* file;
        // What the options must hold after loading, which differs from the file where a handler
        // has the last word: in the second case PlayRec=True ends as false, while ShowRec=True
        // stays.
        bool userPlay, userRec, playKeySound, playRec, showRec;
    } cases[] = {
        {"PlayRec=True\nShowRec=True", false, false, true, true, true},
        {"UserPlay=True\nPlayRec=True\nShowRec=True", true, false, false, false, true},
        {"UserRec=True\nUserPlay=False\nPlayRec=True\nShowRec=True", true, true, false, false,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        LoadSettings(target, dir.Write("zeltrix.ini", std::string("[Setting]\n") + c.file));
        EXPECT_EQ(options.UserPlay, c.userPlay);
        EXPECT_EQ(options.UserRec, c.userRec);
        EXPECT_EQ(options.PlayKeySound, c.playKeySound);
        EXPECT_EQ(options.PlayRec, c.playRec);
        EXPECT_EQ(options.ShowRec, c.showRec);
    }
}

} // namespace
} // namespace zeltra
