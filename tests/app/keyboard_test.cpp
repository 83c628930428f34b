// Keys as the window receives them: before the controls, once per press, translated to their
// virtual-key numbers, and never left held when the window loses the keyboard.

#include "app/application.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>

#include <gtest/gtest.h>

namespace zeltra {
namespace {

struct KeyboardRig : ::testing::Test {
    KeyboardRig() {
        app.Start(std::string());
        app.mainWindow->activateWindow();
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
    bool LaneDown(int lane) { return app.session->lanes.LaneDown[LaneIndex(lane)]; }

    Application app;
};

TEST_F(KeyboardRig, PlayKeysHoldTheirLaneOnceAndComeUpWhenTheWindowLosesTheKeys) {
    QWidget* draw = app.mainWindow->picDraw;
    Send(draw, QEvent::KeyPress, Qt::Key_Z);
    EXPECT_TRUE(LaneDown(11)) << "Z plays lane 11 by default";
    EXPECT_TRUE(app.keyboard.Held('Z'));
    // Auto-repeat: neither a press nor a release.
    Send(draw, QEvent::KeyRelease, Qt::Key_Z, {}, true);
    Send(draw, QEvent::KeyPress, Qt::Key_Z, {}, true);
    EXPECT_TRUE(LaneDown(11));
    Send(draw, QEvent::KeyRelease, Qt::Key_Z);
    EXPECT_FALSE(LaneDown(11));

    Send(draw, QEvent::KeyPress, Qt::Key_M);
    EXPECT_TRUE(LaneDown(23));
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(app.mainWindow.get(), &deactivate);
    EXPECT_FALSE(LaneDown(23));
    EXPECT_FALSE(app.keyboard.Held('M'));
}

TEST_F(KeyboardRig, CommandsReachTheWindowBeforeItsControls) {
    MainWindow& w = *app.mainWindow;
    // F7 from a combo box: playable mode, with the playfield message.
    QWidget* combo = w.page0->cmbSleep();
    Press(combo, Qt::Key_F7);
    EXPECT_TRUE(w.cmdBox->chkUserPlay->isChecked());
    EXPECT_TRUE(app.message.MessageShown);
    EXPECT_EQ(app.message.MessageText, "UserPlay: On");
    // Ctrl+Tab: the next settings page, and its button takes the focus.
    Press(w.picDraw, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(app.windowState.SettingPage, 1);
    Press(w.picDraw, Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
    Press(w.picDraw, Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(app.windowState.SettingPage, 2);
    // "2" with "4" held: one hi-speed entry down the list, applied at once.
    const int before = w.page1->cmbHispeed()->currentIndex();
    Send(w.picDraw, QEvent::KeyPress, Qt::Key_4);
    Press(w.picDraw, Qt::Key_2);
    Send(w.picDraw, QEvent::KeyRelease, Qt::Key_4);
    EXPECT_EQ(w.page1->cmbHispeed()->currentIndex(), before + 1);
    EXPECT_EQ(app.options.HiSpeed, 1.2f);
    EXPECT_EQ(app.message.MessageText, "HiSpeed: 1.2x (1:Down/2:Up)");
    // "5": the BGA box.
    Press(w.picDraw, Qt::Key_5);
    EXPECT_FALSE(app.options.ShowBGA);
    EXPECT_EQ(app.message.MessageText, "BGA: Off");
}

} // namespace
} // namespace zeltra
