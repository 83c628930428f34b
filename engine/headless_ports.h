#pragma once
// Ports for playing without a window or devices: a manual clock advanced per pass of the play
// loop, a timer served by the event pump, a sound device that records what it was asked to
// play, and a display that draws nothing.

#include "engine/engine_ports.h"
#include "engine/play_session.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace zeltra {

class ManualClock final : public TickSource, public Sleeper {
public:
    int32_t Ticks() override { return now; }
    void Sleep(int32_t) override {}
    int32_t now = 0;
};

class ManualTimer final : public PeriodicTimer {
public:
    void Start(int32_t intervalMs, std::function<void()> procedure) override;
    void Stop() override { running_ = false; }
    // Runs the procedure for every interval that has fallen due by `now`.
    void Serve(int32_t now);
    bool running() const { return running_; }

private:
    std::function<void()> procedure_;
    int32_t interval_ = 10;
    int32_t due_ = 0;
    bool scheduled_ = false;
    bool running_ = false;
    bool serving_ = false;
};

// Each pump advances the clock by `stepMs`, serves the timer and runs the actions scripted for
// the ticks reached (key presses in tests).
class ScriptedEvents final : public EventPump {
public:
    ScriptedEvents(ManualClock& clock, ManualTimer& timer, int32_t stepMs)
        : clock_(clock), timer_(timer), stepMs_(stepMs) {}
    void PumpEvents() override;
    void At(int32_t tick, std::function<void()> action) {
        script_.emplace(tick, std::move(action));
    }

private:
    ManualClock& clock_;
    ManualTimer& timer_;
    int32_t stepMs_;
    std::multimap<int32_t, std::function<void()>> script_;
};

class RecordingSound final : public EngineSound {
public:
    struct Start {
        int32_t tick; // when it was asked for
        int slot;
        int32_t channel;
        double due;          // when it was due (see StartSoundAt)
        bool key = false;    // a lane's key sound (StartKeySoundAt)
        bool atOnce = false; // asked for in the next mixed block
    };
    explicit RecordingSound(TickSource& ticks) : ticks_(ticks) { starts.reserve(1 << 16); }
    void StartSound(int slot, int32_t channel) override {
        StartSoundAt(slot, channel, ticks_.Ticks());
    }
    void StartSoundAt(int slot, int32_t channel, double dueTick) override {
        starts.push_back({ticks_.Ticks(), slot, channel, dueTick});
    }
    void StartKeySoundAt(int slot, int32_t lane, double pressTick, bool atOnce) override {
        starts.push_back({ticks_.Ticks(), slot, lane, pressTick, true, atOnce});
    }
    void StopSound(int) override {}
    void SetSoundPosition(int, int32_t) override {}
    int32_t SoundPosition(int) override { return 0; }
    bool SetSoundFrequency(int, int32_t) override { return true; }

    std::vector<Start> starts;

private:
    TickSource& ticks_;
};

// Draws nothing and counts the frames; its field is `height` rows high.
class HeadlessDisplay final : public FrameDrawer {
public:
    void DrawFrame(int32_t) override { ++frames; }
    int32_t FieldHeight() override { return height; }
    void ComposeBga() override {}
    void DrawSoundMonitor(const PlayingSound*, int) override {}
    int32_t height = 480;
    int frames = 0;
};

class HeadlessWindow final : public PlayWindow {
public:
    void SetSeekBar(int16_t value) override { seekBar = value; }
    void SetCaption(const std::string& text) override { caption = text; }
    void SetStatusLine(const std::string& text) override { statusLine = text; }
    void SetRecordControlsEnabled(bool enabled) override { recordControlsEnabled = enabled; }
    void EndRecording() override { ++recordingsEnded; }

    int16_t seekBar = 0;
    std::string caption;
    std::string statusLine;
    bool recordControlsEnabled = true;
    int recordingsEnded = 0;
};

class CollectingScoreLog final : public ScoreLog {
public:
    void Append(const std::vector<std::string>& newLines) override {
        lines.insert(lines.end(), newLines.begin(), newLines.end());
    }
    std::vector<std::string> lines;
};

// Appends to a file, each line ending in CR LF, in Shift-JIS when it fits and UTF-8 otherwise.
// A file that cannot be opened leaves the lines unwritten.
class FileScoreLog final : public ScoreLog {
public:
    explicit FileScoreLog(std::string path) : path_(std::move(path)) {}
    void Append(const std::vector<std::string>& lines) override;

private:
    std::string path_;
};

} // namespace zeltra
