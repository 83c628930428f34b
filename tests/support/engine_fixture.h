#pragma once
// A play session on headless ports: a chart loaded from text, a manual clock, scripted events,
// a sound device that records what it was asked to do, and collecting logs.

#include "base/log_service.h"
#include "engine/headless_ports.h"
#include "engine/play_clock.h"
#include "engine/play_loop.h"
#include "engine/play_session.h"
#include "engine/step_frame.h"
#include "tests/support/chart_fixture.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zeltra::test {

// Forwards sound starts to a RecordingSound and keeps every other call, so tests can see
// frequencies, stops and rewinds; `playing` gives the play cursor each slot reports.
class SoundProbe final : public EngineSound {
public:
    explicit SoundProbe(RecordingSound& starts) : starts_(starts) {}

    void StartSound(int slot, int32_t channel) override { starts_.StartSound(slot, channel); }
    void StartSoundAt(int slot, int32_t channel, double dueTick) override {
        starts_.StartSoundAt(slot, channel, dueTick);
    }
    void StartKeySoundAt(int slot, int32_t lane, double pressTick, bool atOnce) override {
        starts_.StartKeySoundAt(slot, lane, pressTick, atOnce);
    }
    void StopSound(int slot) override { calls.push_back("stop " + std::to_string(slot)); }
    void SetSoundPosition(int slot, int32_t bytes) override {
        calls.push_back("position " + std::to_string(slot) + " " + std::to_string(bytes));
    }
    int32_t SoundPosition(int slot) override {
        const auto found = playing.find(slot);
        return found == playing.end() ? 0 : found->second;
    }
    bool SetSoundFrequency(int slot, int32_t hz) override {
        frequencies.emplace_back(slot, hz);
        return true;
    }

    std::map<int, int32_t> playing;
    std::vector<std::string> calls;
    std::vector<std::pair<int, int32_t>> frequencies;

private:
    RecordingSound& starts_;
};

// One session per test. The chart's own load log stays in `loaded.sink`; the play writes to
// `sink`.
struct EngineRig {
    explicit EngineRig(int32_t stepMs = 1) : events(clock, timer, stepMs) { log.AddSink(&sink); }

    // Writes the named sound files (so their slots get a buffer) and loads the chart text.
    void Load(std::string_view text, std::initializer_list<const char*> wavs = {}) {
        for (const char* name : wavs)
            loaded.dir.Write(name, "x");
        ASSERT_EQ(loaded.LoadText(text), 1) << "the fixture chart did not load";
    }

    // A demo play of the whole chart from tick 0 at `speed`, every slot sounding (a slot
    // without its file too), nothing waited for at the end.
    void PlayDemo(float speed = 1.0f) {
        options.Sleep = 0;
        options.DontWait = true;
        options.PlaySound = true;
        options.PlayKeySound = true;
        options.UserPlay = true;
        options.DEMOMode = true;
        options.RealHiSpeed = speed;
        for (WavSlot& slot : chart.Wav)
            slot.Buffer = std::make_shared<ChartSound>();
        SeekAt(0, 0);
        PlayLoop(session);
    }

    // Seeks by position at tick `tick`; the clock then runs from there.
    void SeekAt(int32_t tick, double position) {
        clock.now = tick;
        ASSERT_TRUE(Seek(session, position, true)) << "seek to " << position;
    }
    void StepAt(int32_t tick) {
        clock.now = tick;
        StepFrame(session);
    }

    // Index of the first object on `channel` at `position`, -1 when there is none.
    int32_t IndexOf(int32_t channel, int32_t position) const {
        for (int32_t k = 0; k < chart.ObjectCount(); ++k)
            if (chart.Objects[k].Channel == channel && chart.Objects[k].Position == position)
                return k;
        return -1;
    }

    // How many times `slot` was started (by any channel).
    int StartsOf(int slot) const {
        int n = 0;
        for (const RecordingSound::Start& start : sound.starts)
            n += start.slot == slot ? 1 : 0;
        return n;
    }

    PlayerScore& Player(int number) { return session.scores[static_cast<size_t>(number - 1)]; }
    int32_t& Pending(int32_t lane) { return session.lanes.PendingNote[LaneIndex(lane)]; }

    LoadedChart loaded;
    Chart& chart = *loaded.chart;
    PlayOptions options;
    Log log;
    CollectingLogSink sink;
    ManualClock clock;
    ManualTimer timer;
    ScriptedEvents events;
    RecordingSound sound{clock};
    SoundProbe probe{sound};
    HeadlessDisplay display;
    HeadlessWindow window;
    CollectingScoreLog scoreLog;
    PlaySession session{
        chart, options,
        EnginePorts{log, clock, clock, events, timer, probe, display, window, scoreLog}};
};

} // namespace zeltra::test
