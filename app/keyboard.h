#pragma once
// The main window's keyboard: every key reaches the key commands before any control sees it,
// translated to its virtual-key number; auto-repeat repeats a command but is no new press of a
// play key, and keys still down when the window loses the keyboard come up.

#include "app/event_time_map.h"
#include "engine/key_commands.h"

#include <QObject>

#include <chrono>
#include <functional>

class QKeyEvent;

namespace zeltra {

class DisplayMode;
class MainWindow;
class PlayController;
struct KeyMessage;

// What the key commands reach in the window.
struct KeyWindowPorts {
    MainWindow& window;
    PlayController& controller;
    DisplayMode& display;
    KeyMessage& message;
    // The clock a message is shown from.
    TickSource& ticks;
};

// KeyCommandWindow on the main window's controls.
class WindowKeyCommands final : public KeyCommandWindow {
public:
    explicit WindowKeyCommands(KeyWindowPorts ports) : ports_(ports) {}
    bool FullScreen() override;
    void SetFullScreen(bool on) override;
    void StepSettingsPage(int step) override;
    void Previous() override;
    void Play() override;
    void Stop() override;
    void Next() override;
    void Reload() override;
    void Open() override;
    std::optional<bool> ToggleUserRecord() override;
    std::optional<bool> ToggleUserPlay() override;
    std::optional<std::string> StepList(KeyList list, int step) override;
    std::string ListText(KeyList list) override;
    bool ToggleBox(KeyBox box) override;
    std::optional<std::string> NextRect() override;
    void ShowMessage(const std::string& text) override;

private:
    KeyWindowPorts ports_;
};

class KeyboardFilter final : public QObject {
public:
    KeyboardFilter(KeyCommandContext& commands, std::function<bool(QObject*)> ours)
        : commands_(commands), ours_(std::move(ours)) {}

    // The tick clock that play keys are timed on (see KeyDown); without it they are due when
    // they are handled.
    void SetTickClock(std::function<double()> nowMs) { nowMs_ = std::move(nowMs); }

    // Sees every key-down first, timed like a play key; a key it takes goes no further (the
    // calibration's presses).
    void SetInterceptor(std::function<bool(const KeyDownEvent&)> takes) {
        takes_ = std::move(takes);
    }

    // When the last key event arrived in the program, for the latency figures.
    std::chrono::steady_clock::time_point LastKeyArrival() const { return lastArrival_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KeyCommandContext& commands_;
    std::function<bool(QObject*)> ours_;
    std::function<double()> nowMs_;
    std::function<bool(const KeyDownEvent&)> takes_;
    EventTimeMap eventTimes_;
    std::chrono::steady_clock::time_point lastArrival_{};
};

int ModifierState(const QKeyEvent& event);

} // namespace zeltra
