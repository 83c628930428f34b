// Keys as the window receives them: before the controls and instead of them, once per press
// (commands again on auto-repeat), translated to their virtual-key numbers, and never left held
// when the window loses the keyboard.

#include "app/application.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace zeltra {
namespace {

struct KeyboardRig : ::testing::Test {
    KeyboardRig() {
        app.Start(std::string());
        app.Window().activateWindow();
        QApplication::processEvents();
    }
    // A key event as the window system delivers it: to the widget that has the focus.
    void Send(QWidget* to, QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers modifiers = {},
              bool autoRepeat = false) {
        to->setFocus();
        QKeyEvent event(type, key, modifiers, QString(), autoRepeat);
        QApplication::sendEvent(to, &event);
    }
    void Press(QWidget* to, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        Send(to, QEvent::KeyPress, key, modifiers);
        Send(to, QEvent::KeyRelease, key, modifiers);
    }
    bool LaneDown(int lane) { return app.Session().lanes.LaneDown[LaneIndex(lane)]; }
    // The window active with `widget` focused, so that keys typed on the window reach it.
    void Focus(QWidget* widget) {
        app.Window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&app.Window()));
        widget->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), widget) << widget->objectName().toStdString();
    }
    // A key as the window system types it: on the window, which hands it to the focus.
    void Type(Qt::Key key) { QTest::keyClick(app.Window().windowHandle(), key); }
    // Held: the first press, `repeats` auto-repeated release and press pairs, the release.
    void Hold(Qt::Key key, int repeats) {
        QWidget* draw = app.Window().drawingArea;
        Send(draw, QEvent::KeyPress, key);
        for (int i = 0; i < repeats; ++i) {
            Send(draw, QEvent::KeyRelease, key, {}, true);
            Send(draw, QEvent::KeyPress, key, {}, true);
        }
        Send(draw, QEvent::KeyRelease, key);
    }

    Application app;
};

// Counts the file dialogs that open and closes each one as soon as it shows.
struct DialogCounter final : QObject {
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (auto* dialog = qobject_cast<QFileDialog*>(watched);
            dialog && event->type() == QEvent::Show) {
            ++opened;
            QTimer::singleShot(0, dialog, &QDialog::reject);
        }
        return false;
    }
    int opened = 0;
};

TEST_F(KeyboardRig, PlayKeysHoldTheirLaneOnceAndComeUpWhenTheWindowLosesTheKeys) {
    QWidget* draw = app.Window().drawingArea;
    Send(draw, QEvent::KeyPress, Qt::Key_Z);
    EXPECT_TRUE(LaneDown(11)) << "Z plays lane 11 by default";
    EXPECT_TRUE(app.Keys().held.Held('Z'));
    // Auto-repeat: neither a press nor a release.
    Send(draw, QEvent::KeyRelease, Qt::Key_Z, {}, true);
    Send(draw, QEvent::KeyPress, Qt::Key_Z, {}, true);
    EXPECT_TRUE(LaneDown(11));
    Send(draw, QEvent::KeyRelease, Qt::Key_Z);
    EXPECT_FALSE(LaneDown(11));

    Send(draw, QEvent::KeyPress, Qt::Key_M);
    EXPECT_TRUE(LaneDown(23));
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(&app.Window(), &deactivate);
    EXPECT_FALSE(LaneDown(23));
    EXPECT_FALSE(app.Keys().held.Held('M'));
}

TEST_F(KeyboardRig, CommandsReachTheWindowBeforeItsControls) {
    MainWindow& w = app.Window();
    // F7 from a combo box: playable mode, with the playfield message.
    QWidget* combo = w.loadPlayPage->sleepCombo();
    Press(combo, Qt::Key_F7);
    EXPECT_TRUE(w.commandBar->userPlayButton->isChecked());
    EXPECT_TRUE(app.Keys().message.MessageShown);
    EXPECT_EQ(app.Keys().message.MessageText, "UserPlay: On");
    // Ctrl+Tab: the next settings page, and its button takes the focus.
    Press(w.drawingArea, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(app.Window().pages.window.SettingPage, 1);
    Press(w.drawingArea, Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
    Press(w.drawingArea, Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(app.Window().pages.window.SettingPage, 2);
    // "2" with "4" held: one hi-speed entry down the list, applied at once.
    const int before = w.noteDisplayPage->hiSpeedCombo()->currentIndex();
    Send(w.drawingArea, QEvent::KeyPress, Qt::Key_4);
    Press(w.drawingArea, Qt::Key_2);
    Send(w.drawingArea, QEvent::KeyRelease, Qt::Key_4);
    EXPECT_EQ(w.noteDisplayPage->hiSpeedCombo()->currentIndex(), before + 1);
    EXPECT_EQ(app.Session().options.HiSpeed, 1.2f);
    EXPECT_EQ(app.Keys().message.MessageText, "HiSpeed: 1.2x (1:Down/2:Up)");
    // "5": the BGA box.
    Press(w.drawingArea, Qt::Key_5);
    EXPECT_FALSE(app.Session().options.ShowBGA);
    EXPECT_EQ(app.Keys().message.MessageText, "BGA: Off");
}

TEST_F(KeyboardRig, F9OpensOneDialogWhereverTheFocusIs) {
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    MainWindow& w = app.Window();
    DialogCounter dialogs;
    qApp->installEventFilter(&dialogs);
    // The debug box first: opening moves the focus there, and the dialog takes it away.
    for (QWidget* focus :
         std::initializer_list<QWidget*>{w.titlePanel->debugBox, w.drawingArea,
                                         w.loadPlayPage->sizeCombo(), w.commandBar->openButton}) {
        Focus(focus);
        dialogs.opened = 0;
        Type(Qt::Key_F9);
        EXPECT_EQ(dialogs.opened, 1) << focus->objectName().toStdString();
    }
    dialogs.opened = 0;
    w.commandBar->openButton->click();
    EXPECT_EQ(dialogs.opened, 1) << "the open button";
}

TEST_F(KeyboardRig, KeysTheWindowTakesNeverReachTheFocusedBox) {
    QComboBox* size = app.Window().loadPlayPage->sizeCombo();
    const struct {
        Qt::Key key;
        const char* text; // the box's text after the key
    } cases[] = {
        {Qt::Key_3, "2x"},      // a command
        {Qt::Key_Period, "2x"}, // a play key (lane 29)
        {Qt::Key_7, "2x7"},     // neither: the box takes it
    };
    for (const auto& c : cases) {
        size->setCurrentIndex(size->findText(QStringLiteral("2x")));
        Focus(size);
        size->lineEdit()->end(false);
        Type(c.key);
        EXPECT_EQ(size->currentText().toStdString(), c.text) << c.key;
    }
    EXPECT_EQ(app.Keys().message.MessageText, "Real HiSpeed: 1.0x (1:Down/2:Up)");
}

TEST_F(KeyboardRig, HeldCommandKeysRepeatAndHeldPlayKeysPressOnce) {
    app.Session().options.UserRec = true;
    QComboBox* sleep = app.Window().loadPlayPage->sleepCombo();
    const struct {
        Qt::Key key;
        int repeats;
        int sleepSteps; // entries the sleep list moves down
        int presses;    // recorded play-key presses
    } cases[] = {
        {Qt::Key_2, 0, 1, 0},  // one step down the sleep list
        {Qt::Key_2, 3, 4, 0},  // and one more for every repeat
        {Qt::Key_1, 2, -3, 0}, // up the list the same way
        {Qt::Key_Z, 0, 0, 1},  // lane 11
        {Qt::Key_Z, 3, 0, 1},  // held: one press
        {Qt::Key_Q, 3, 0, 0},  // bound to nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key << ", " << c.repeats << " repeats");
        sleep->setCurrentIndex(5);
        const int32_t recorded = app.Session().record.RecordCount;
        Hold(c.key, c.repeats);
        EXPECT_EQ(sleep->currentIndex(), 5 + c.sleepSteps);
        EXPECT_EQ(app.Session().record.RecordCount - recorded, c.presses);
        EXPECT_FALSE(LaneDown(11));
    }
}

} // namespace
} // namespace zeltra
