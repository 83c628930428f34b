/*
 * Drives the key configuration dialog with synthetic key and mouse events and with a virtual SDL
 * joystick, then reads back its list, frame and tables. The dialog edits working copies; OK puts
 * them into the live table and the pad router and writes the files, while Cancel and closing drop
 * them. A key table is indexed by key code and holds a lane, 0 for none. PositionOf turns a lane
 * into the index shared by list rows and shapes. In the pad tests a reader reports to the dialog
 * through queued calls, so they wait for an effect before going on.
 */
#include "app/key_config_dialog.h"
#include "app/pad_axes_view.h"
#include "config/key_config_file.h"
#include "input/pad_bindings_file.h"
#include "render/rect_layout.h"

#include "tests/support/file_size_limit.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait_for.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

// Readable failures for texts.
static void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace zeltra {
namespace {

// One entry per lane in the order of kKeyLanes: the number, a tab, then the bound keys in
// brackets. The first digit is the side, and neither side has a 7.
const QStringList kDefaultEntries = {
    "11\t[Z]",     "12\t[S]",     "13\t[X]", "14\t[D]",     "15\t[C]", "16\t[Shift][Space]",
    "18\t[F]",     "19\t[V]",     "21\t[N]", "22\t[J]",     "23\t[M]", "24\t[K]",
    "25\t[Comma]", "26\t[Enter]", "28\t[L]", "29\t[Period]"};

// Gives -1 for a number that is not a lane. Callers use the result directly as a list row, so they
// must pass real lanes.
int PositionOf(int lane) {
    for (size_t i = 0; i < kKeyLanes.size(); ++i)
        if (kKeyLanes[i] == lane)
            return static_cast<int>(i);
    return -1;
}

// Opens the dialog before each test. `dialog` comes after `live` and `file` because it is built
// from them, and `live` is the table that a confirm changes.
class KeyConfigDialogTest : public ::testing::Test {
protected:
    KeyConfigDialogTest() { dialog.Open(); }

    // Sends the events straight to `target`, past the focus and the window system. sendEvent
    // returns after the event is handled, so a test can check the effect at once.
    void Press(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers);
        QApplication::sendEvent(target, &release);
    }
    // `at` is in dialog coordinates. The press alone selects a lane, so no release is sent.
    void Click(QPointF at) {
        QMouseEvent press(QEvent::MouseButtonPress, at, dialog.mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&dialog, &press);
    }
    QStringList Entries() const {
        QStringList texts;
        for (int i = 0; i < dialog.keyList->count(); ++i)
            texts << dialog.keyList->item(i)->text();
        return texts;
    }
    QString Entry(int lane) const { return dialog.keyList->item(PositionOf(lane))->text(); }
    // The frame and the list selection both follow the current lane.
    void ExpectCurrent(int lane) const {
        EXPECT_EQ(dialog.CurrentLane(), lane);
        EXPECT_EQ(dialog.keyList->currentRow(), PositionOf(lane)) << lane;
        EXPECT_EQ(dialog.FrameRect(), KeyConfigDialog::ShapeRect(PositionOf(lane))) << lane;
    }

    test::TempDir dir;
    std::filesystem::path file = dir.path() / kKeyConfigFileName;
    KeyTable live = DefaultKeyTable();
    KeyConfigDialog dialog{live, file, UiLanguage::English};
};

TEST_F(KeyConfigDialogTest, OpensOnTheLiveTableWithLane11Current) {
    EXPECT_EQ(dialog.objectName(), QStringLiteral("frmKeyCnf"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("KeyConfig"));
    EXPECT_EQ(dialog.parentWidget(), nullptr);
    EXPECT_FALSE(dialog.isModal());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(Entries(), kDefaultEntries);
    EXPECT_EQ(dialog.WorkingCopy(), live);
    ExpectCurrent(11);
}

// The first number is a position in kKeyLanes, not a lane. Positions 5 and 13 are lanes 16 and 26,
// the larger squares that hold the turntables. Rectangles are x, y, width and height.
TEST_F(KeyConfigDialogTest, ShapesSitWhereTheirTwipsSay) {
    const std::pair<int, QRect> shapes[] = {
        {0, {80, 120, 24, 32}},   {1, {96, 80, 24, 32}},    {5, {16, 88, 56, 56}},
        {7, {176, 120, 24, 32}},  {8, {16, 224, 24, 32}},   {9, {32, 184, 24, 32}},
        {13, {144, 192, 56, 56}}, {15, {112, 224, 24, 32}},
    };
    for (const auto& [position, rect] : shapes)
        EXPECT_EQ(KeyConfigDialog::ShapeRect(position), rect) << position;
}

// Compares the dialog's picture with the layout files in resources, so a lane order changed in one
// place and not in the other fails here.
TEST_F(KeyConfigDialogTest, EachSidesKeysStandInThePlayfieldsOrder) {
    for (const char* rectFile : {"default.zxr", "beside.zxr"}) {
        std::ifstream in(std::filesystem::path(ZELTRA_SOURCE_DIR) / "resources" / rectFile,
                         std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        ASSERT_FALSE(text.empty()) << rectFile;
        RectLayout layout;
        ApplyRectRecords(text, layout, {});
        for (int side : {1, 2}) {
            // The side's lanes left to right, on the playfield and in the picture.
            std::vector<int> playfield;
            for (int lane : kKeyLanes)
                if (lane / 10 == side)
                    playfield.push_back(lane);
            const auto x = [&](int lane) { return layout.LaneLayout[static_cast<size_t>(lane)].X; };
            if (std::all_of(playfield.begin(), playfield.end(),
                            [&](int lane) { return x(lane) == x(playfield[0]); }))
                continue; // a side the file leaves out
            std::vector<int> picture = playfield;
            std::stable_sort(playfield.begin(), playfield.end(),
                             [&](int a, int b) { return x(a) < x(b); });
            std::stable_sort(picture.begin(), picture.end(), [](int a, int b) {
                return KeyConfigDialog::ShapeRect(PositionOf(a)).left() <
                       KeyConfigDialog::ShapeRect(PositionOf(b)).left();
            });
            EXPECT_EQ(picture, playfield) << rectFile << " side " << side;
        }
    }
}

TEST_F(KeyConfigDialogTest, APressedKeyBindsToTheCurrentLaneWhereverTheFocusIs) {
    dialog.SetDefault(12);
    // Z belongs to lane 11 by default. A key code has room for one lane in the table, so binding
    // it to 12 takes it from 11. S stays on 12, as a lane may have several keys.
    Press(dialog.keyList, Qt::Key_Z);
    EXPECT_EQ(Entry(11), QStringLiteral("11\t"));
    EXPECT_EQ(Entry(12), QStringLiteral("12\t[S][Z]"));
    EXPECT_EQ(dialog.focusWidget(), dialog.focusTaker);
    EXPECT_EQ(live, DefaultKeyTable()); // only the copy changes

    // Keys that the controls would act on bind instead.
    struct Routed {
        QWidget* target;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        // The code the key has in the table, which is not Qt's key value.
        int code;
    };
    // Left to the widgets, Space and Return would push a button, Down and Tab would move the
    // selection or the focus, and Escape would close the dialog. The keypad's 1 has code 97 and
    // binds, although the 1 of the main row steps back. '<' is taken as the comma key, 188.
    const Routed routed[] = {
        {dialog.cancelButton, Qt::Key_Space, Qt::NoModifier, 32},
        {dialog.okButton, Qt::Key_Return, Qt::NoModifier, 13},
        {dialog.keyList, Qt::Key_Down, Qt::NoModifier, 40},
        {dialog.keyList, Qt::Key_Tab, Qt::NoModifier, 9},
        {&dialog, Qt::Key_Escape, Qt::NoModifier, 27},
        {dialog.focusTaker, Qt::Key_1, Qt::KeypadModifier, 97},
        {dialog.clearButton, Qt::Key_Less, Qt::ShiftModifier, 188},
    };
    for (const Routed& r : routed) {
        Press(r.target, r.key, r.modifiers);
        EXPECT_EQ(dialog.WorkingCopy()[static_cast<size_t>(r.code)], 12) << r.code;
    }
    EXPECT_TRUE(dialog.isVisible());
    ExpectCurrent(12);
    // Keys stand in order of their codes, not of binding: 9, 13, 27, 32, 40, 83, 90, 97, 188.
    EXPECT_EQ(Entry(12), QStringLiteral("12\t[Tab][Enter][Esc][Space][Down][S][Z][Num 1][Comma]"));
    EXPECT_EQ(Entry(25), QStringLiteral("25\t"));
    EXPECT_EQ(live, DefaultKeyTable());
}

TEST_F(KeyConfigDialogTest, TheListNamesTheKeysItsNumbersStandFor) {
    const std::pair<int, const char*> keys[] = {
        {90, "Z"},   {188, "Comma"}, {13, "Enter"}, {16, "Shift"},   {32, "Space"},
        {112, "F1"}, {38, "Up"},     {96, "Num 0"}, {190, "Period"}, {200, "Key 200"},
    };
    for (const auto& [code, name] : keys) {
        dialog.clearButton->click();
        // Passes the code itself, without a Qt event. That also reaches a code with no name of its
        // own, such as 200, which is listed as "Key 200".
        dialog.KeyDown(code);
        EXPECT_EQ(Entry(11), QStringLiteral("11\t[%1]").arg(QLatin1String(name)));
        EXPECT_EQ(dialog.WorkingCopy()[static_cast<size_t>(code)], 11) << "numbers stay numbers";
    }
}

TEST_F(KeyConfigDialogTest, OneAndTwoStepThroughTheLanes) {
    struct Steps {
        int from;
        Qt::Key key;
        std::vector<int> visited;
    };
    // The steps do not follow the list: 16 and 26 come last on their side, so 2 goes 15, 18, 19,
    // 16, 21. The ring closes between 26 and 11, and the fourth row walks it all the way round in
    // 16 steps.
    const Steps steps[] = {
        {15, Qt::Key_2, {18, 19, 16, 21}},
        {11, Qt::Key_1, {26, 29, 28}},
        {26, Qt::Key_2, {11}},
        {11, Qt::Key_2, {12, 13, 14, 15, 18, 19, 16, 21, 22, 23, 24, 25, 28, 29, 26, 11}},
        {21, Qt::Key_Exclam, {16}}, // Shift+1 is still the key 1
    };
    for (const Steps& s : steps) {
        dialog.SetDefault(s.from);
        for (int lane : s.visited) {
            Press(dialog.keyList, s.key);
            ExpectCurrent(lane);
        }
    }
    EXPECT_EQ(dialog.WorkingCopy(), live); // 1 and 2 never bind
}

TEST_F(KeyConfigDialogTest, DefaultsAndClearRefillTheCopyAndStayOpen) {
    dialog.clearButton->click();
    EXPECT_EQ(dialog.WorkingCopy(), KeyTable{});
    for (int i = 0; i < dialog.keyList->count(); ++i)
        EXPECT_EQ(dialog.keyList->item(i)->text(), QString::number(kKeyLanes[i]) + '\t');
    Press(dialog.keyList, Qt::Key_Q);
    EXPECT_EQ(Entry(11), QStringLiteral("11\t[Q]"));

    dialog.defaultButton->click();
    EXPECT_EQ(dialog.WorkingCopy(), DefaultKeyTable());
    EXPECT_EQ(Entries(), kDefaultEntries);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(live, DefaultKeyTable());
}

TEST_F(KeyConfigDialogTest, CancelAndTheWindowFrameLeaveTheLiveTable) {
    for (bool byFrame : {false, true}) {
        dialog.Open();
        Press(dialog.keyList, Qt::Key_Q);
        // Makes the copy differ from the live table in full, so a change that leaked into the live
        // one would show.
        dialog.clearButton->click();
        if (byFrame)
            dialog.close();
        else
            dialog.cancelButton->click();
        EXPECT_FALSE(dialog.isVisible()) << byFrame;
        EXPECT_EQ(live, DefaultKeyTable()) << byFrame;
        EXPECT_FALSE(std::filesystem::exists(file)) << byFrame;
    }
    // Opening again starts from the live table.
    dialog.Open();
    EXPECT_EQ(dialog.WorkingCopy(), live);
    EXPECT_EQ(Entries(), kDefaultEntries);
    ExpectCurrent(11);
}

TEST_F(KeyConfigDialogTest, ConfirmHandsTheCopyBackAndWritesTheFile) {
    dialog.clearButton->click();
    dialog.SetDefault(26);
    Press(dialog.keyList, Qt::Key_Q);
    // Open while open keeps the copy.
    dialog.Open();
    // 81 is the code of Q; a copy read again from the live table would not have it on 26.
    EXPECT_EQ(dialog.WorkingCopy()[81], 26);
    dialog.okButton->click();

    KeyTable expected{};
    expected[81] = 26;
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(live, expected);
    KeyTable saved{};
    EXPECT_TRUE(LoadKeyConfig(file, saved));
    EXPECT_EQ(saved, expected);
    EXPECT_EQ(std::filesystem::file_size(file), kKeyConfigFileSize);
}

TEST_F(KeyConfigDialogTest, AConfirmOnAFullDiskKeepsTheOldFileAndSaysSo) {
    KeyTable before = DefaultKeyTable();
    before[1] = 11; // bindings from the first byte on
    ASSERT_TRUE(SaveKeyConfig(file, before));
    Log log;
    CollectingLogSink sink;
    log.AddSink(&sink);
    dialog.log = &log;
    dialog.clearButton->click();
    {
        // Stops the write at 8 bytes and holds for this block alone, so the checks after it run
        // without a limit.
        const test::FileSizeLimit full(8);
        ASSERT_TRUE(full.active());
        dialog.okButton->click();
    }
    EXPECT_EQ(live, KeyTable{}) << "the bindings take effect all the same";
    KeyTable saved{};
    EXPECT_TRUE(LoadKeyConfig(file, saved));
    // The confirmed table is all zero, so a file overwritten in place would have lost the 11 set
    // at code 1.
    EXPECT_EQ(saved, before);
    EXPECT_EQ(sink.lines, std::vector<std::string>{"  Err: " + file.string() +
                                                   " could not be written; it stays as it was."});
}

TEST_F(KeyConfigDialogTest, ClicksOnTheListAndOnTheShapesSelectLanes) {
    dialog.keyList->setCurrentRow(PositionOf(26));
    ExpectCurrent(26);

    struct ClickCase {
        QPointF at;
        int lane; // 0: the current lane stays
    };
    std::vector<ClickCase> clicks;
    // The centre of a shape must give that shape's own lane, which also means that no other shape
    // takes the click there.
    for (size_t i = 0; i < kKeyLanes.size(); ++i)
        clicks.push_back(
            {QRectF(KeyConfigDialog::ShapeRect(static_cast<int>(i))).center(), kKeyLanes[i]});
    clicks.push_back({{80, 130}, 0});  // on lane 11's left edge: not strictly inside
    clicks.push_back({{81, 130}, 11}); // just inside it
    // The turntable's square runs from 16,88 to 72,144, so its circle has centre 44,116 and radius
    // 28. Point 18,90 is about 37 away and misses; 20,116 in the next row is 24 away and hits.
    clicks.push_back({{18, 90}, 0});   // the turntable's corner, outside its circle
    clicks.push_back({{20, 116}, 16});
    clicks.push_back({{100, 170}, 0}); // between the sides
    clicks.push_back({{300, 20}, 0});
    for (const ClickCase& c : clicks) {
        dialog.SetDefault(29);
        Click(c.at);
        EXPECT_EQ(dialog.CurrentLane(), c.lane ? c.lane : 29) << c.at.x() << "," << c.at.y();
    }
    dialog.SetDefault(11);
    Click(QRectF(KeyConfigDialog::ShapeRect(PositionOf(22))).center());
    ExpectCurrent(22);
}

// A virtual joystick plugged in while a pad reader runs, its news handed to the dialog on the UI
// thread as the application does.
class KeyConfigDialogPadTest : public ::testing::Test {
protected:
    // The reader starts before the joystick is attached, so the pad arrives as one plugged in
    // during the run. ASSERT cannot be used in a constructor, so SetUp checks what was gathered
    // here.
    KeyConfigDialogPadTest() {
        sdlUp_ = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
        reader.Start();
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = 3;
        desc.nbuttons = 10;
        desc.nhats = 1;
        desc.name = "Test Pad";
        index_ = SDL_JoystickAttachVirtualEx(&desc);
        pad = SDL_JoystickOpen(index_);
        if (pad) {
            // 32 hexadecimal digits and the terminating NUL.
            char text[33] = {};
            SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(pad), text, sizeof text);
            guid = text;
        }
        dialog.UsePads(reader, padFile);
    }
    // The dialog closes while the reader still runs; then the joystick goes, and the reader is
    // stopped before SDL is shut down. The shutdown is tied to sdlUp_, because SDL counts how
    // often a subsystem was started.
    ~KeyConfigDialogPadTest() override {
        dialog.close();
        if (pad)
            SDL_JoystickClose(pad);
        SDL_JoystickDetachVirtual(index_);
        reader.Stop();
        if (sdlUp_)
            SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }
    void SetUp() override {
        ASSERT_TRUE(sdlUp_) << SDL_GetError();
        ASSERT_NE(pad, nullptr) << SDL_GetError();
        // The reader finds the pad in its own time. Until its router knows the guid there are no
        // pad bindings to test.
        ASSERT_TRUE(test::WaitFor([&] { return Presses().empty() && routerKnowsPad(); }));
    }

    bool routerKnowsPad() {
        bool known = false;
        reader.WithRouter([&](PadRouter& router) { known = router.Bindings().Knows(guid); });
        return known;
    }
    // Opened, and the reader's first news taken.
    void OpenWithThePad() {
        dialog.Open();
        ASSERT_TRUE(test::WaitFor([&] { return !dialog.PluggedPads().empty(); }));
    }
    QString Entry(int lane) const { return dialog.keyList->item(PositionOf(lane))->text(); }
    QString CommandEntry(int row) const { return dialog.commandList->item(row)->text(); }
    bool WaitForEntry(int lane, const QString& text) {
        return test::WaitFor([&] { return Entry(lane) == text; });
    }
    std::vector<PadAction> Presses() {
        // The reader's callback adds actions under the same lock. Releases are left out, so what
        // remains is what would play.
        std::lock_guard lock(mutex_);
        std::vector<PadAction> presses;
        for (const PadAction& a : actions_)
            if (a.kind != PadAction::Kind::Release)
                presses.push_back(a);
        return presses;
    }
    PadBindings RouterBindings() {
        PadBindings bindings;
        reader.WithRouter([&](PadRouter& router) { bindings = router.Bindings(); });
        return bindings;
    }
    void Turn(int axis, int16_t value) { SDL_JoystickSetVirtualAxis(pad, axis, value); }
    // The reader sees a change of state only: a press and release between two of its reads
    // would be nothing, so each waits for what it does.
    void Hold(int button) { SDL_JoystickSetVirtualButton(pad, button, SDL_PRESSED); }

    test::TempDir dir;
    std::filesystem::path keyFile = dir.path() / kKeyConfigFileName;
    std::filesystem::path padFile = dir.path() / kPadConfigFileName;
    KeyTable live = DefaultKeyTable();
    // Its thread is the one the queued calls run in, and calls still pending are dropped when it
    // is destroyed.
    QObject inbox;
    std::mutex mutex_;
    std::vector<PadAction> actions_;
    KeyConfigDialog dialog{live, keyFile, UiLanguage::English};
    // Declared after the dialog, the mutex and the list that its callback uses, so it is destroyed
    // before them.
    PadReader reader{{},
                     [] { return static_cast<double>(SDL_GetTicks64()); },
                     [this](PadNews news) {
                         {
                             // The actions have to be copied out here, before `news` is moved into
                             // the queued call below.
                             std::lock_guard lock(mutex_);
                             actions_.insert(actions_.end(), news.actions.begin(),
                                             news.actions.end());
                         }
                         // Queued, so TakePadNews runs in the UI thread and not in the reader's.
                         QMetaObject::invokeMethod(
                             &inbox, [this, news = std::move(news)] { dialog.TakePadNews(news); },
                             Qt::QueuedConnection);
                     }};
    bool sdlUp_ = false;
    int index_ = -1;
    SDL_Joystick* pad = nullptr;
    std::string guid;
};

TEST_F(KeyConfigDialogPadTest, ButtonsHatsAndTurnedAxesBindAndConfirmHandsThemOn) {
    OpenWithThePad();
    // The first pad came with the defaults; they show beside the keys.
    EXPECT_EQ(Entry(11), QStringLiteral("11\t[Z][Pad 1 Button 0]"));
    EXPECT_EQ(Entry(16), QStringLiteral("16\t[Shift][Space][Pad 1 Axis 0]"));
    // Empties the pad bindings as well as the keys.
    dialog.clearButton->click();
    EXPECT_EQ(Entry(16), QStringLiteral("16\t"));

    dialog.SetDefault(12);
    Hold(3);
    ASSERT_TRUE(WaitForEntry(12, QStringLiteral("12\t[Pad 1 Button 3]")));
    // Released now so that Hold(3) at the end of the test is a change the reader can see.
    SDL_JoystickSetVirtualButton(pad, 3, SDL_RELEASED);

    // Turned a little, the turntable is noise; turned on, it binds as the lane's turntable.
    dialog.SetDefault(16);
    Turn(0, 2000);
    // The view shows 2000 once the news is in, so the unchanged entry checked next is a result and
    // not just early.
    ASSERT_TRUE(test::WaitFor([&] { return dialog.padView->Pads()[0].axes[0] == 2000; }));
    EXPECT_EQ(Entry(16), QStringLiteral("16\t"));
    // On a turntable lane an axis binds whole, without a sign; on the key lane 13 below, -20000
    // binds the minus direction.
    Turn(0, 16000);
    ASSERT_TRUE(WaitForEntry(16, QStringLiteral("16\t[Pad 1 Axis 0]")));

    // A stick on a key's lane binds the way it went; springing back binds nothing.
    dialog.SetDefault(13);
    Turn(1, -20000);
    ASSERT_TRUE(WaitForEntry(13, QStringLiteral("13\t[Pad 1 Axis 1 -]")));
    Turn(1, 0);
    ASSERT_TRUE(test::WaitFor([&] { return dialog.padView->Pads()[0].axes[1] == 0; }));

    // With a pad plugged in, 2 goes on from lane 26 to the pad commands.
    dialog.SetDefault(26);
    // 50 is the code of the key 2. Without a pad this step wraps from 26 to 11; here it leads to
    // Play.
    dialog.KeyDown(50);
    EXPECT_EQ(dialog.CurrentCommand(), PadCommand::Play);
    dialog.KeyDown(90); // keys do not bind to a command
    SDL_JoystickSetVirtualHat(pad, 0, SDL_HAT_UP);
    ASSERT_TRUE(test::WaitFor([&] { return CommandEntry(0) == "Play\t[Pad 1 Hat 0 Up]"; }));
    EXPECT_EQ(dialog.WorkingCopy()[90], 0);
    EXPECT_EQ(Entry(13), QStringLiteral("13\t[Pad 1 Axis 1 -]"));

    // An axis bound whole has direction 0, one bound by its minus half has -1. The target is a
    // lane, or lane 0 with a command.
    const std::vector<PadBinding> bound = {
        {guid, {PadInputKind::Button, 3, 0}, {12}},
        {guid, {PadInputKind::Axis, 0, 0}, {16}},
        {guid, {PadInputKind::Axis, 1, -1}, {13}},
        {guid, {PadInputKind::Hat, 0, kHatUp}, {0, PadCommand::Play}},
    };
    EXPECT_EQ(dialog.PadWorkingCopy().All(), bound);
    // Until OK the router keeps the bindings it had.
    EXPECT_NE(RouterBindings().All(), bound);
    dialog.okButton->click();
    EXPECT_EQ(RouterBindings().All(), bound);
    const PadBindingsLoad saved = LoadPadBindings(padFile);
    EXPECT_TRUE(saved.problems.empty());
    EXPECT_EQ(saved.bindings.All(), bound);
    EXPECT_TRUE(Presses().empty()) << "nothing played while the dialog was open";

    // Closed, the pad plays by its new bindings.
    Hold(3);
    ASSERT_TRUE(test::WaitFor([&] { return !Presses().empty(); }));
    EXPECT_EQ(Presses().front().lane, 12);
}

TEST_F(KeyConfigDialogPadTest, CancelLeavesTheBindingsAndWritesNothing) {
    const PadBindings before = RouterBindings();
    OpenWithThePad();
    dialog.SetDefault(21);
    Hold(9);
    ASSERT_TRUE(WaitForEntry(21, QStringLiteral("21\t[N][Pad 1 Button 9]")));
    dialog.cancelButton->click();
    EXPECT_EQ(RouterBindings(), before);
    EXPECT_FALSE(std::filesystem::exists(padFile));
    EXPECT_FALSE(std::filesystem::exists(keyFile));
    EXPECT_TRUE(Presses().empty());

    // Opened again: from the live bindings, and the defaults come back for the plugged pad.
    OpenWithThePad();
    EXPECT_EQ(Entry(21), QStringLiteral("21\t[N]"));
    dialog.clearButton->click();
    // Default brings back the keys and the default bindings of the pad that is plugged in, so the
    // expected set is built from an empty one with its guid.
    dialog.defaultButton->click();
    PadBindings defaults;
    AddDefaultPadBindings(defaults, guid);
    EXPECT_EQ(dialog.PadWorkingCopy(), defaults);
    EXPECT_EQ(dialog.WorkingCopy(), DefaultKeyTable());
}

TEST_F(KeyConfigDialogPadTest, APadPressWhileTheDialogIsOpenPlaysNothing) {
    OpenWithThePad();
    Hold(0);
    ASSERT_TRUE(WaitForEntry(11, QStringLiteral("11\t[Z][Pad 1 Button 0]")));
    Turn(0, 20000);
    // The reading in the view proves that the turn reached the dialog, so the empty list of
    // presses is not just early.
    ASSERT_TRUE(test::WaitFor([&] { return dialog.padView->Pads()[0].axes[0] == 20000; }));
    EXPECT_TRUE(Presses().empty());
    // The axes view draws what it has.
    EXPECT_FALSE(dialog.padView->grab().isNull());

    dialog.close();
    // Button 0 is still down and axis 0 still turned. Neither counts as a press when the dialog
    // closes: the first action is button 1 on lane 12.
    Hold(1);
    ASSERT_TRUE(test::WaitFor([&] { return !Presses().empty(); }));
    EXPECT_EQ(Presses().front().lane, 12);
}

TEST(KeyConfigDialogLanguageTest, LabelsFollowTheUserLanguage) {
    struct Texts {
        UiLanguage language;
        const char* info;
        const char* confirm;
        const char* cancel;
        const char* defaults;
        const char* clear;
    };
    const Texts languages[] = {
        {UiLanguage::Japanese,
         "設定したいボタンをクリックして、そのキーを押してください。1,2でも移動可能です。",
         "設定完了", "キャンセル", "初期状態", "クリア"},
        {UiLanguage::English,
         "Click the key you want to set, then press the key for it. 1 and 2 also move.", "OK",
         "Cancel", "Default", "Clear"},
    };
    for (const Texts& t : languages) {
        KeyTable live{};
        // The dialog is not opened: its texts are there from construction. The path is empty
        // because nothing is confirmed here.
        KeyConfigDialog dialog(live, {}, t.language);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("KeyConfig"));
        EXPECT_EQ(dialog.infoLabel->text(), QString::fromUtf8(t.info));
        EXPECT_EQ(dialog.okButton->text(), QString::fromUtf8(t.confirm));
        EXPECT_EQ(dialog.cancelButton->text(), QString::fromUtf8(t.cancel));
        EXPECT_EQ(dialog.defaultButton->text(), QString::fromUtf8(t.defaults));
        EXPECT_EQ(dialog.clearButton->text(), QString::fromUtf8(t.clear));
        EXPECT_EQ(dialog.playerLabels[0]->text(), QStringLiteral("1P"));
        EXPECT_EQ(dialog.playerLabels[1]->text(), QStringLiteral("2P"));
    }
}

} // namespace
} // namespace zeltra
