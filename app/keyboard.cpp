#include "app/keyboard.h"

#include "app/display_mode.h"
#include "app/main_window.h"
#include "app/virtual_keys.h"
#include "engine/play_controller.h"
#include "render/frame_context.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QRadioButton>
#include <QWidget>

namespace zeltra {

namespace {

QComboBox* ListOf(MainWindow& w, KeyList list) {
    switch (list) {
    case KeyList::HiSpeed:
        return w.noteDisplayPage->hiSpeedCombo();
    case KeyList::Speed:
        return w.otherPage->frequencyCombo();
    case KeyList::Sleep:
        return w.loadPlayPage->sleepCombo();
    }
    return nullptr;
}

// The entry the text stands on; a typed text that is no entry counts as the last chosen one.
int CurrentEntry(const QComboBox& combo) {
    const int found = combo.findText(combo.currentText());
    return found >= 0 ? found : combo.currentIndex();
}

std::optional<bool> ToggleIfEnabled(QAbstractButton* box) {
    if (!box->isEnabled())
        return std::nullopt;
    box->toggle();
    return box->isChecked();
}

} // namespace

int ModifierState(const QKeyEvent& event) {
    const Qt::KeyboardModifiers m = event.modifiers();
    return (m & Qt::ShiftModifier ? kShift : 0) | (m & Qt::ControlModifier ? kCtrl : 0) |
           (m & Qt::AltModifier ? kAlt : 0);
}

bool WindowKeyCommands::FullScreen() {
    return ports_.display.FullScreen();
}

void WindowKeyCommands::SetFullScreen(bool on) {
    ports_.display.SetFullScreen(on);
}

void WindowKeyCommands::StepSettingsPage(int step) {
    MainWindow& w = ports_.window;
    const int page = ((w.pages.window.SettingPage + step) % 3 + 3) % 3;
    w.pageSelector->SelectPage(page);
    w.pageSelector->pageButton(page)->setFocus();
}

void WindowKeyCommands::Previous() {
    ports_.controller.PreviousClicked();
}
void WindowKeyCommands::Play() {
    ports_.controller.PlayClicked();
}
void WindowKeyCommands::Stop() {
    ports_.controller.StopClicked();
}
void WindowKeyCommands::Next() {
    ports_.controller.NextClicked();
}
void WindowKeyCommands::Reload() {
    ports_.controller.ReloadClicked();
}
void WindowKeyCommands::Open() {
    ports_.controller.OpenClicked();
}

std::optional<bool> WindowKeyCommands::ToggleUserRecord() {
    return ToggleIfEnabled(ports_.window.commandBar->userRecordButton);
}

std::optional<bool> WindowKeyCommands::ToggleUserPlay() {
    return ToggleIfEnabled(ports_.window.commandBar->userPlayButton);
}

std::optional<std::string> WindowKeyCommands::StepList(KeyList list, int step) {
    QComboBox* combo = ListOf(ports_.window, list);
    const int next = CurrentEntry(*combo) + step;
    if (next < 0 || next >= combo->count())
        return std::nullopt;
    ChooseEntry(combo, next);
    return combo->currentText().toStdString();
}

std::string WindowKeyCommands::ListText(KeyList list) {
    return ListOf(ports_.window, list)->currentText().toStdString();
}

bool WindowKeyCommands::ToggleBox(KeyBox box) {
    MainWindow& w = ports_.window;
    QCheckBox* target = box == KeyBox::DEMO      ? w.commandBar->demoBox
                        : box == KeyBox::ShowBGA ? w.pages.displayBoxes[3]
                                                 : w.pages.displayBoxes[8];
    // Set like a click, also on a box that is greyed out for the moment.
    target->setCheckState(target->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    return target->checkState() == Qt::Checked;
}

std::optional<std::string> WindowKeyCommands::NextRect() {
    QComboBox* combo = ports_.window.noteDisplayPage->rectCombo();
    if (combo->count() == 0)
        return std::nullopt;
    ChooseEntry(combo, (CurrentEntry(*combo) + 1) % combo->count());
    return combo->currentText().toStdString();
}

void WindowKeyCommands::ShowMessage(const std::string& text) {
    KeyMessage& message = ports_.message;
    message.MessageShown = true;
    message.MessageTick = ports_.ticks.Ticks();
    message.MessageText = text;
}

bool KeyboardFilter::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::WindowDeactivate && ours_(watched)) {
        ReleaseAllKeys(commands_);
        return false;
    }
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (!ours_(watched))
        return false;
    // A key goes to the focus widget first and is then passed on to its parents: it is acted on
    // where it arrives, once.
    const QWidget* focus = QApplication::focusWidget();
    if (focus ? watched != focus : !static_cast<QWidget*>(watched)->isWindow())
        return false;
    const int code = VirtualKeyOf(*key);
    if (code == 0)
        return false;
    if (type == QEvent::KeyRelease) {
        // The keyboard's repeat comes as a release and a press: the key is still down.
        if (!key->isAutoRepeat()) {
            // Timed like a press: a long note is let go at the moment the key came up.
            std::optional<double> tick;
            if (nowMs_) {
                const double now = nowMs_();
                tick = eventTimes_.TickOf(key->timestamp(), now).value_or(now);
            }
            KeyUp(commands_, code, tick);
        }
        return false;
    }
    lastArrival_ = std::chrono::steady_clock::now();
    KeyDownEvent down{
        .key = code, .modifiers = ModifierState(*key), .autoRepeat = key->isAutoRepeat()};
    // An event without a stamp (one the program made) is timed when it is handled.
    if (nowMs_) {
        const double now = nowMs_();
        down.eventTick = eventTimes_.TickOf(key->timestamp(), now).value_or(now);
    }
    if (!(takes_ && takes_(down)) && !KeyDown(commands_, down))
        return false;
    // A taken key stops here: the focused control would type it, and a command that moved the
    // focus (Open, behind its modal dialog) would otherwise meet it again on the way up.
    key->accept();
    return true;
}

} // namespace zeltra
