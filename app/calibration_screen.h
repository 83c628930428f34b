#pragma once
// The calibration in the drawing area (the Calibrate button, `--calibrate`): any play stops,
// then a run by ear (the click chart's clicks, from the sound device's own slot) and a run by
// eye (no sound, a bar flashing on each cue). Each starts on a play-key press and ends in a box
// with the median of the press errors, their spread and the proposed offset: Apply sets the
// judge offset box, then the visual offset box; Cancel leaves it. Esc or Stop ends the
// calibration, and so does a play request. A loaded chart is left as it was: its slots are
// not used, and its stopped frame is drawn again at the end.
//
// UI thread. The run is stepped by its own timer in the window's event loop, never in a play:
// it waits for a stopped play to leave the play loop before it begins.

#include "app/calibration_run.h"
#include "engine/key_commands.h"
#include "input/pad_router.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>
#include <tuple>

class QMessageBox;
class QSpinBox;
class QWidget;

namespace zeltra {

class DisplayDevice;
class Log;
class SoundDevice;
struct PlayFlags;

struct CalibrationPorts {
    Log& log;
    SoundDevice& sound;
    DisplayDevice& display;
    PlayFlags& flags;
    const KeyTable& keys;
    // The tick clock, with its fraction; key events come timed on it.
    std::function<double()> nowMs;
    // The window the boxes belong to; its caption says what the run is doing.
    QWidget* window;
    QSpinBox* judgeOffsetBox;
    QSpinBox* visualOffsetBox;
    // Enabled for the calibration, which it ends, whether a play is there to stop or not.
    QWidget* stopButton;
    std::function<bool()> playRequested;
    // Draws the chart's stopped frame again.
    std::function<void()> redrawChart;
};

class CalibrationScreen final : public QObject {
public:
    explicit CalibrationScreen(CalibrationPorts ports);
    ~CalibrationScreen() override;

    // Stops any play and begins the run by ear; nothing while a calibration is under way.
    void Begin();
    // Ends the calibration without applying what is still to be answered.
    void Cancel();
    bool Active() const { return stage_ != Stage::Idle; }
    // A key went down. A play key is the player's press, Esc cancels; true when taken here.
    bool KeyDown(const KeyDownEvent& event);
    // A controller's action: a lane's press is the player's press, as a play key's; its
    // release goes no further; the stop command ends the calibration and goes on to stop.
    // True when taken here.
    bool PadAction(const zeltra::PadAction& action);

    // Between the frames of a run by eye.
    static constexpr int kStepMs = 4;
    // A click is handed to the sound device this long before its cue.
    static constexpr double kClickAheadMs = 200;

private:
    enum class Stage { Idle, WaitingForStop, Running, Asking };

    void Step();
    void Press(double tick);
    void StartRun(CalibrationSense sense);
    void Draw(double nowMs);
    void FinishRun();
    // The box's answer: `proposed` applied or not, then the next run or the end.
    void Answered(bool apply, int proposed);
    void End(const char* how);
    void SetCaption(const QString& text);

    CalibrationPorts ports_;
    QTimer timer_;
    Stage stage_ = Stage::Idle;
    std::optional<CalibrationRun> run_;
    QPointer<QMessageBox> box_;
    QString savedCaption_;
    bool stopWasEnabled_ = false;
    // What the last frame showed: a frame is drawn again only when it changes.
    std::optional<std::tuple<bool, int, int, bool>> drawn_;
};

} // namespace zeltra
