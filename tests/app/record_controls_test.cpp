// The record controls on a real main window, offscreen: the states off, armed, recording and
// replay as the options and controls show them, the settings load through the real handlers,
// and the load and save buttons and drops through a scripted user.

#include "app/button_pictures.h"
#include "app/record_controls.h"
#include "app/settings.h"
#include "app/window_ports.h"
#include "engine/headless_ports.h"
#include "render/display_device.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zeltra {
namespace {

// Stands in for the dialogs: it answers from preset paths, agrees to every replacement, and keeps
// a count of the open dialogs and the text of each message. Nothing resets the count or the list,
// so a test that makes several loads sees running totals.
struct ScriptedUi final : RecordFileUi {
    std::string ChooseSave() override { return savePath; }
    std::string ChooseOpen() override {
        ++openDialogs;
        return openPath;
    }
    bool AskReplace(const std::string&) override { return true; }
    void ShowMessage(const std::string& text, const std::string&) override {
        messages.push_back(text);
    }
    std::string savePath, openPath;
    int openDialogs = 0;
    std::vector<std::string> messages;
};

// The window is built from actions plugged while controls is still null; the constructor body
// fills that pointer afterwards. Clicks must therefore come after construction, as they do in the
// test bodies.
struct RecordWindowRig : ::testing::Test {
    RecordWindowRig() {
        w.PrepareWindow(UiLanguage::English, {});
        auto scripted = std::make_unique<ScriptedUi>();
        // The raw pointer is taken before the move hands ownership to controls. It lets a test
        // script the dialogs, and must not be used once controls has let go of the object.
        ui = scripted.get();
        controls =
            std::make_unique<RecordControls>(w, options, session, chart, std::move(scripted));
    }
    CommandBarActions Actions() {
        CommandBarActions actions;
        RecordControls::Plug(actions, controls);
        return actions;
    }
    CommandBar& bar() { return *w.commandBar; }
    // The index picks a display option: the tests use 2 for ShowObj, 5 for PlayKeySound, 6 for
    // PlayRec and 7 for ShowRec.
    QCheckBox* box(int element) { return w.pages.displayBoxes[size_t(element)]; }

    Log log;
    Chart chart;
    DisplayDevice display{log, chart};
    PlayOptions options;
    WindowState state;
    // Must stay declared above w: members are initialised in declaration order, and the
    // initialiser of w calls Actions(), which passes this pointer on.
    std::unique_ptr<RecordControls> controls;
    MainWindow w{options, state, display, Actions()};
    WindowPlayPort port{w};
    ManualClock clock;
    ManualTimer timer;
    ScriptedEvents events{clock, timer, 1};
    RecordingSound sound{clock};
    HeadlessDisplay drawer;
    CollectingScoreLog scoreLog;
    // Declared after the chart, options and ports that it is given, so all of them exist when it
    // is constructed.
    PlaySession session{
        chart, options,
        EnginePorts{log, clock, clock, events, timer, sound, drawer, port, scoreLog}};
    ScriptedUi* ui = nullptr;
    test::TempDir dir;
};

// Compares rendered pixels, both sides at the same 20 x 20 size. pixmap(size) asks for the normal
// picture by default, so a button disabled during a play still compares equal.
bool ShowsPicture(const QToolButton* button, const char* name) {
    const QSize size(20, 20);
    return button->icon().pixmap(size).toImage() ==
           QIcon(ButtonPicture(name)).pixmap(size).toImage();
}

// The rows are one continuous session: each step starts from the state the row before it left, so
// reordering or removing a row changes what the later ones must expect.
TEST_F(RecordWindowRig, TheRecordStatesSetTheirOptionsAndControls) {
    // What a play does to the controls: the controller before it, the play loop after it.
    auto playStarts = [&] {
        session.flags.Playing = true;
        port.SetRecordControlsEnabled(false);
    };
    auto playEnds = [&] {
        session.flags.Playing = false;
        port.SetRecordControlsEnabled(true);
        // Only a play that was recording ends the recording. In "replay after that play" UserRec
        // is already false, so this is skipped and the replay options stay as they were.
        if (options.UserRec)
            port.EndRecording();
    };
    auto clickRecord = [&] { bar().userRecordButton->click(); };
    auto clickUserPlay = [&] { bar().userPlayButton->click(); };
    // Arming forces UserPlay on and turns key sound, replay and record display off. A play greys
    // the record box and the load and save buttons; the user-play and replay boxes go grey only
    // while UserRec is set, so they stay usable during a replay.
    const struct {
        const char* state;
        std::function<void()> step;
        bool userRec, userPlay, playRec, showRec, keySound;
        // Enabled: record box, load, save, user-play box, replay box, record-display box.
        bool recordBox, buttons, userPlayBox, replayBoxes;
        // Number at the end of the picture name: 5 in the rows where UserRec is set, 4 in the
        // others.
        int picture;
    } cases[] = {
        {"off", [] {}, false, false, false, false, true, true, true, true, true, 4},
        {"armed", clickRecord, true, true, false, false, false, true, false, false, false, 5},
        {"recording", playStarts, true, true, false, false, false, false, false, false, false, 5},
        {"replay after the play", playEnds, false, false, true, true, false, true, true, true, true,
         4},
        {"replay, then a play", playStarts, false, false, true, true, false, false, false, true,
         true, 4},
        {"replay after that play", playEnds, false, false, true, true, false, true, true, true,
         true, 4},
        {"armed again", clickRecord, true, true, false, false, false, true, false, false, false, 5},
        {"replay by hand", clickRecord, false, false, true, true, false, true, true, true, true, 4},
        // Playable mode takes the key sounds back and stops the replay; off again, keys sound.
        {"user play", clickUserPlay, false, true, false, true, false, true, true, true, true, 4},
        {"user play off", clickUserPlay, false, false, false, true, true, true, true, true, true,
         4},
    };
    // Two null images compare equal, so without this check missing pictures would let the icon
    // comparisons below pass.
    ASSERT_FALSE(ButtonPicture("imgIcons4").isNull());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        c.step();
        EXPECT_EQ(options.UserRec, c.userRec);
        EXPECT_EQ(options.UserPlay, c.userPlay);
        EXPECT_EQ(options.PlayRec, c.playRec);
        EXPECT_EQ(options.ShowRec, c.showRec);
        EXPECT_EQ(options.PlayKeySound, c.keySound);
        // The boxes show their fields.
        EXPECT_EQ(bar().userRecordButton->isChecked(), c.userRec);
        EXPECT_EQ(bar().userPlayButton->isChecked(), c.userPlay);
        EXPECT_EQ(CheckValue(box(5)), c.keySound ? 1 : 0);
        EXPECT_EQ(CheckValue(box(6)), c.playRec ? 1 : 0);
        EXPECT_EQ(CheckValue(box(7)), c.showRec ? 1 : 0);
        EXPECT_EQ(bar().userRecordButton->isEnabled(), c.recordBox);
        EXPECT_EQ(bar().recordLoadButton->isEnabled(), c.buttons);
        EXPECT_EQ(bar().recordSaveButton->isEnabled(), c.buttons);
        EXPECT_EQ(bar().userPlayButton->isEnabled(), c.userPlayBox);
        EXPECT_EQ(box(6)->isEnabled(), c.replayBoxes);
        EXPECT_EQ(box(7)->isEnabled(), c.replayBoxes);
        const std::string picture = "imgIcons" + std::to_string(c.picture);
        EXPECT_TRUE(ShowsPicture(bar().userRecordButton, picture.c_str())) << picture;
    }
}

TEST_F(RecordWindowRig, WithoutNotesShownTheRecordDisplayBoxStaysGreyedOut) {
    SetCheckValue(box(2), 0); // ShowObj off
    ASSERT_FALSE(options.ShowObj);
    // The first click arms and the second disarms. Disarming gives the replay box back, but the
    // record-display box stays disabled because ShowObj is still off.
    for (bool armed : {true, false}) {
        bar().userRecordButton->click();
        EXPECT_EQ(options.UserRec, armed);
        EXPECT_FALSE(box(7)->isEnabled());
        EXPECT_EQ(box(6)->isEnabled(), !armed);
    }
}

// The files load one after another into the same window, so a key that a file leaves out can still
// change. The last file names only PlayKeySound, yet PlayRec and ShowRec end up true because the
// load leaves the armed state of the third. There, UserRec=True also wins over UserPlay=False.
TEST_F(RecordWindowRig, TheSettingsLoadEndsAsTheHandlersLeaveTheOptions) {
    const SettingsTarget target{w, options, state};
    const struct {
        const char* file;
        bool userPlay, userRec, playKeySound, playRec, showRec;
    } cases[] = {
        {"PlayRec=True\nShowRec=True", false, false, true, true, true},
        {"UserPlay=True\nPlayRec=True\nShowRec=True", true, false, false, false, true},
        {"UserRec=True\nUserPlay=False\nPlayRec=True\nShowRec=True", true, true, false, false,
         false},
        // From armed back to a file without record mode: the box clears and replay is on.
        {"PlayKeySound=False", false, false, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        LoadSettings(target, dir.Write("zeltrix.ini", std::string("[Setting]\n") + c.file));
        EXPECT_EQ(options.UserPlay, c.userPlay);
        EXPECT_EQ(options.UserRec, c.userRec);
        EXPECT_EQ(options.PlayKeySound, c.playKeySound);
        EXPECT_EQ(options.PlayRec, c.playRec);
        EXPECT_EQ(options.ShowRec, c.showRec);
        EXPECT_EQ(bar().recordSaveButton->isEnabled(), !c.userRec);
    }
}

// Saves one record, then loads it back by button and by drop. The chart's BmsId decides whether a
// load is accepted: saved under 42, the record is refused with a message when the chart is 7.
TEST_F(RecordWindowRig, TheButtonsAndADropGoThroughTheRecordFile) {
    chart.BmsId = 42;
    session.record.RecordBuffer[0].Channel = 11;
    session.record.RecordBuffer[0].Position = 96;
    session.record.RecordCount = 1;
    // The path is given without an extension; the save adds ".zxd", which is the name checked
    // below.
    ui->savePath = (dir.path() / "take").string();
    bar().recordSaveButton->click();
    const std::string saved = ui->savePath + ".zxd";
    // One counted record must give 12 + 2 * 22 = 56 bytes. A missing file or another size stops
    // the test here, before the loads that depend on it.
    ASSERT_EQ(std::filesystem::file_size(saved), 12u + 2 * 22);

    const struct {
        const char* how;
        int32_t chartId;
        std::function<void()> load;
        // Running totals, not counts per row: the two button rows bring the dialogs to 1 and 2,
        // and the drops leave them at 2 because they open none.
        int openDialogs;
        size_t messages;
        int32_t count;
    } cases[] = {
        {"load button, cancelled", 42, [&] { bar().recordLoadButton->click(); }, 1, 0, 0},
        {"load button", 42,
         [&] {
             // Set inside the step, so the row before it still runs with no path chosen and acts
             // as the cancelled dialog.
             ui->openPath = saved;
             bar().recordLoadButton->click();
         },
         2, 0, 1},
        {"drop", 42, [&] { controls->LoadRecordFile(saved); }, 2, 0, 1},
        {"drop on another chart", 7, [&] { controls->LoadRecordFile(saved); }, 2, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        chart.BmsId = c.chartId;
        // Clears the record left by the save or by the previous row, so a count of 1 can only come
        // from this load.
        session.record = RecordState{};
        c.load();
        EXPECT_EQ(ui->openDialogs, c.openDialogs);
        EXPECT_EQ(ui->messages.size(), c.messages);
        EXPECT_EQ(session.record.RecordCount, c.count);
        // The position is compared only where a record was loaded; the cancelled and refused rows
        // end with a count of 0.
        if (c.count == 1) {
            EXPECT_EQ(session.record.RecordBuffer[0].Position, 96);
        }
    }
}

} // namespace
} // namespace zeltra
