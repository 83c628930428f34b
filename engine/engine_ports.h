#pragma once
// What the play engine needs from the world around it. The window and device layers implement
// these; tests and the headless player use manual or recording fakes.

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zeltra {

// Milliseconds of a wrapping 32-bit tick counter.
class TickSource {
public:
    virtual ~TickSource() = default;
    virtual int32_t Ticks() = 0;
};

// `to` - `from` for tick times with a fraction, across the counter's wrap: the nearest of the
// differences that the 32-bit counter cannot tell apart.
inline double TickDistance(double to, double from) {
    return std::remainder(to - from, 4294967296.0);
}

class Sleeper {
public:
    virtual ~Sleeper() = default;
    virtual void Sleep(int32_t ms) = 0;
};

// Lets the window system handle all pending events (keys, buttons, timers, the editor link).
class EventPump {
public:
    virtual ~EventPump() = default;
    virtual void PumpEvents() = 0;
};

// A window timer with its own procedure; served only while events are pumped, never re-entered.
class PeriodicTimer {
public:
    virtual ~PeriodicTimer() = default;
    virtual void Start(int32_t intervalMs, std::function<void()> procedure) = 0;
    virtual void Stop() = 0;
};

// The sound device as the engine uses it, per chart sound slot. Calls on an empty slot do
// nothing; positions are play cursors in bytes of the sound's own format.
class EngineSound {
public:
    virtual ~EngineSound() = default;
    // Stop, rewind to 0, play once. `channel` is the chart channel or lane that asked for it,
    // for monitors and logs only.
    virtual void StartSound(int slot, int32_t channel) = 0;
    // StartSound for a start due at `dueTick`: the tick counter's milliseconds with their
    // fraction, never after the call. A device that places starts on its output sample sounds
    // it at that moment plus its constant latency; one that cannot starts it now.
    virtual void StartSoundAt(int slot, int32_t channel, double dueTick) {
        (void)dueTick;
        StartSound(slot, channel);
    }
    // A lane's key sound for a press at `pressTick`. The press is handled as it arrives, not
    // in a frame, so a device that places starts needs no room for the frame sleep here.
    // `atOnce`: in the next block the output mixes instead, for the lowest latency.
    virtual void StartKeySoundAt(int slot, int32_t lane, double pressTick, bool atOnce) {
        (void)atOnce;
        StartSoundAt(slot, lane, pressTick);
    }
    virtual void StopSound(int slot) = 0;
    virtual void SetSoundPosition(int slot, int32_t bytes) = 0;
    // 0 when the sound is not playing.
    virtual int32_t SoundPosition(int slot) = 0;
    // Whether the sound still plays. A device whose cursor lags behind a fresh start (it moves
    // only when the output mixes) says so here, so a sound just started is not taken as done.
    virtual bool SoundPlaying(int slot) { return SoundPosition(slot) != 0; }
    virtual bool SetSoundFrequency(int slot, int32_t hz) = 0;
    // The play loop sleeps `ms` between frames, so a start can be handled that long after it
    // fell due: a device that delays starts by a constant latency makes room for it.
    virtual void SetFrameSleep(int32_t ms) { (void)ms; }
};

// One slot shown in the sound monitor while the play waits for its sounds to end.
struct PlayingSound {
    int slot = 0;
    double playedFraction = 0; // 0 to 1
};

// Frame drawing (playfield and overlays) and its presentation.
class FrameDrawer {
public:
    virtual ~FrameDrawer() = default;
    // Draws only: judging is the play step's.
    virtual void DrawFrame(int32_t startIndex) = 0;
    // The rows of the playfield's note area: a note is a lane's target only once it has come
    // onto the field.
    virtual int32_t FieldHeight() = 0;
    virtual void ComposeBga() = 0;
    // Draws the grid of playing sounds and presents it.
    virtual void DrawSoundMonitor(const PlayingSound* sounds, int count) = 0;
};

// The main window's parts that a play touches.
class PlayWindow {
public:
    virtual ~PlayWindow() = default;
    virtual void SetSeekBar(int16_t value) = 0;
    virtual void SetCaption(const std::string& caption) = 0;
    // The status line at the bottom of the title picture.
    virtual void SetStatusLine(const std::string& text) = 0;
    // Record box and record load/save buttons: disabled during play, enabled after.
    virtual void SetRecordControlsEnabled(bool enabled) = 0;
    // Clears the record box and runs its click action (a recording play has ended).
    virtual void EndRecording() = 0;
};

// The score log file: each call appends one scored play's lines.
class ScoreLog {
public:
    virtual ~ScoreLog() = default;
    virtual void Append(const std::vector<std::string>& lines) = 0;
};

struct PlayOutcome;

// The end of a play, beside the score log: told where the score log is written (a user play
// that ran to its end outside demo mode) and only when no record's presses were replayed.
class PlayResults {
public:
    virtual ~PlayResults() = default;
    // Every play's start, whoever asked for it: what the last play showed goes.
    virtual void Started() = 0;
    virtual void Finished(const PlayOutcome& outcome) = 0;
};

// One note's judgement: which note, what it got, and where the play stood when it was decided
// (the press's own moment, or where a miss was found).
struct NoteJudgement {
    int32_t index = 0;
    int32_t channel = 0;
    int32_t kind = 0;
    int32_t distance = 0;
    double position = 0;
    bool pressed = false; // false: a miss
    int32_t timing = 0;   // -1 early, 1 late, 0 neither (fGreat, a miss)
};

// Optional observer of what a play does, for the headless player and tests.
class PlayObserver {
public:
    virtual ~PlayObserver() = default;
    virtual void OnTempoChange(int32_t tick, double effectiveTempo) = 0;
    virtual void OnJudgement(int32_t tick, int32_t channel, int32_t kind) = 0;
    virtual void OnNoteJudged(const NoteJudgement& judgement) { (void)judgement; }
};

} // namespace zeltra
