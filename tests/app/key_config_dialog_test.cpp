#include "app/key_config_dialog.h"
#include "config/key_config_file.h"
#include "render/rect_layout.h"

#include "tests/support/file_size_limit.h"
#include "tests/support/temp_dir.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

// Readable failures for texts.
static void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace zeltra {
namespace {

const QStringList kDefaultEntries = {
    "11\t[Z]",     "12\t[S]",     "13\t[X]", "14\t[D]",     "15\t[C]", "16\t[Shift][Space]",
    "18\t[F]",     "19\t[V]",     "21\t[N]", "22\t[J]",     "23\t[M]", "24\t[K]",
    "25\t[Comma]", "26\t[Enter]", "28\t[L]", "29\t[Period]"};

int PositionOf(int lane) {
    for (size_t i = 0; i < kKeyLanes.size(); ++i)
        if (kKeyLanes[i] == lane)
            return static_cast<int>(i);
    return -1;
}

class KeyConfigDialogTest : public ::testing::Test {
protected:
    KeyConfigDialogTest() { dialog.Open(); }

    void Press(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers);
        QApplication::sendEvent(target, &release);
    }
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

TEST_F(KeyConfigDialogTest, ShapesSitWhereTheirTwipsSay) {
    const std::pair<int, QRect> shapes[] = {
        {0, {80, 120, 24, 32}},   {1, {96, 80, 24, 32}},    {5, {16, 88, 56, 56}},
        {7, {176, 120, 24, 32}},  {8, {16, 224, 24, 32}},   {9, {32, 184, 24, 32}},
        {13, {144, 192, 56, 56}}, {15, {112, 224, 24, 32}},
    };
    for (const auto& [position, rect] : shapes)
        EXPECT_EQ(KeyConfigDialog::ShapeRect(position), rect) << position;
}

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
        int code;
    };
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
        const test::FileSizeLimit full(8);
        ASSERT_TRUE(full.active());
        dialog.okButton->click();
    }
    EXPECT_EQ(live, KeyTable{}) << "the bindings take effect all the same";
    KeyTable saved{};
    EXPECT_TRUE(LoadKeyConfig(file, saved));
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
    for (size_t i = 0; i < kKeyLanes.size(); ++i)
        clicks.push_back(
            {QRectF(KeyConfigDialog::ShapeRect(static_cast<int>(i))).center(), kKeyLanes[i]});
    clicks.push_back({{80, 130}, 0});  // on lane 11's left edge: not strictly inside
    clicks.push_back({{81, 130}, 11}); // just inside it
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
