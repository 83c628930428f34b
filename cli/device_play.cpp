/*
 * Runs a chart in demo mode through PlayLoop, either into a WAV file or live on the sound device.
 * Both commands parse their arguments, build a PlaySession on a set of ports, load the chart into
 * it and enter the loop; the ports make the difference. For a render the event pump itself moves
 * the clock and mixes the audio, so the bounce does not depend on real time. For a live play the
 * ticks are real, and the pump serves the timer and passes on Ctrl+C as a stop request.
 */
#include "cli/device_play.h"

#include "cli/ln_mode_option.h"
#include "cli/random_option.h"

#include "audio/sound_device.h"
#include "chart/chart_loader.h"
#include "chart/numbers.h"
#include "cli/random_option.h"
#include "engine/headless_ports.h"
#include "engine/play_clock.h"
#include "engine/play_loop.h"
#include "engine/realtime_ports.h"
#include "render/device_chart_resources.h"

#include <sndfile.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace zeltra::cli {

namespace {

// Used for the offline device, the WAV header and the frame count of each millisecond. These have
// to agree, or the file would play at the wrong pitch and length.
constexpr int kRenderRate = 44100;

struct DevicePlayArgs {
    std::string chart;
    std::string output;
    float speed = 1.0f;
    RandomChoice random{};
    int32_t longNoteMode = kLongNoteModeLn;
};

// Serves both commands: with wantOutput two names are needed, the chart and the WAV file,
// otherwise the chart alone. Options may stand before, between or after the names.
bool ParseArgs(const std::vector<std::string>& args, bool wantOutput, DevicePlayArgs& out) {
    std::vector<std::string> positional;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--speed") {
            const auto number = i + 1 < args.size() ? ParseFloat(args[++i]) : std::nullopt;
            // Written as !(x > 0) so that a NaN, for which every comparison is false, is refused
            // along with 0 and negative numbers.
            if (!number || !(*number > 0.0f) || *number > 100.0f) {
                std::fprintf(stderr, "zeltra-cli: --speed needs a number above 0\n");
                return false;
            }
            out.speed = *number;
        } else if (args[i] == "--random") {
            const auto choice = ParseRandomOption(i + 1 < args.size() ? args[++i] : "");
            if (!choice)
                return false;
            out.random = *choice;
        } else if (args[i] == "--ln-mode") {
            const auto mode = ParseLongNoteModeOption(i + 1 < args.size() ? args[++i] : "");
            if (!mode)
                return false;
            out.longNoteMode = *mode;
        } else if (!args[i].empty() && args[i][0] == '-') {
            // A file name that begins with a dash ends up here as well; it has to be given with a
            // folder, as ./-name.
            std::fprintf(stderr, "zeltra-cli: unknown option '%s'\n", args[i].c_str());
            return false;
        } else {
            positional.push_back(args[i]);
        }
    }
    if (positional.size() != (wantOutput ? 2u : 1u)) {
        std::fprintf(stderr,
                     wantOutput
                         ? "usage: zeltra-cli render CHART OUT.wav [--speed S] [--random K|max] "
                           "[--ln-mode ln|cn|hcn]\n"
                         : "usage: zeltra-cli play CHART [--speed S] [--random K|max]\n");
        return false;
    }
    out.chart = positional[0];
    if (wantOutput)
        out.output = positional[1];
    return true;
}

// The settings both commands share; each then sets Sleep and LongNoteMode itself. NoBGA goes with
// LoadForPlay, which hands the chart resources a null display.
PlayOptions DemoOptions(float speed) {
    PlayOptions options;
    options.DEMOMode = true;
    options.UserPlay = true;
    options.PlaySound = true;
    options.PlayKeySound = true;
    options.NoBGA = true;
    options.RealHiSpeed = speed;
    return options;
}

// Loads the chart into the session with its sounds on `sound`; prints why it cannot.
bool LoadForPlay(PlaySession& session, Log& log, SoundDevice& sound, const DevicePlayArgs& a) {
    // The resources are built on the pool, so the pool is declared first and destroyed last.
    FileLoadPool pool;
    DeviceChartResources resources(nullptr, sound, pool);
    const PlayOptions& o = session.options;
    ChartLoadContext load{
        session.chart, log, resources, {o.NoWAV, o.NoBGA, o.RealHiSpeed, a.random}, &session};
    const std::string& path = a.chart;
    const int result = LoadChart(load, path);
    if (result < 0) {
        std::fprintf(stderr, "zeltra-cli: cannot read chart file '%s'\n", path.c_str());
        return false;
    }
    if (result == 0) {
        std::fprintf(stderr, "zeltra-cli: '%s' holds no objects\n", path.c_str());
        return false;
    }
    double start = 0;
    // Both callers enter PlayLoop right after a successful load, so the session is put at position
    // 0 here.
    Seek(session, start, true);
    return true;
}

// Each pass of the play loop is one millisecond of the bounce: the clock advances by 1 ms and
// that much audio is mixed into the file. The mix stays kMixLagMs behind the clock, so that a
// start the next step finds due within the millisecond just passed is still ahead of it and
// lands on its own sample.
class BounceEvents final : public EventPump {
public:
    BounceEvents(ManualClock& clock, ManualTimer& timer, SoundDevice& sound, SNDFILE* file)
        : clock_(clock), timer_(timer), sound_(sound), file_(file) {
        // Room for 64 stereo frames. A millisecond at 44100 Hz takes 44 or 45, but a rate above
        // 64000 would need larger blocks.
        floatBlock_.resize(2 * 64);
        pcmBlock_.resize(2 * 64);
    }
    void PumpEvents() override {
        // The clock moves first, so on the first pass it reads 1 and the lag leaves nothing to mix
        // yet. The second pass mixes the first millisecond.
        clock_.now += 1;
        MixUntil(clock_.now - kMixLagMs);
        timer_.Serve(clock_.now);
    }
    // The audio that the lag still holds back.
    void Finish() { MixUntil(clock_.now); }
    bool failed = false;

private:
    static constexpr int32_t kMixLagMs = 1;
    // Frames are counted from the start and rounded down, and MixUntil takes differences of these
    // totals, so the rounding never adds up. The first nine milliseconds give 44 frames each and
    // the tenth 45, which makes the exact 441.
    static int64_t FramesBefore(int64_t ms) { return ms * kRenderRate / 1000; }
    // mixedMs_ only grows, so asking for a moment that is already mixed does nothing and no audio
    // is written twice.
    void MixUntil(int64_t ms) {
        for (; mixedMs_ < ms; ++mixedMs_) {
            const int frames =
                static_cast<int>(FramesBefore(mixedMs_ + 1) - FramesBefore(mixedMs_));
            sound_.MixOffline(floatBlock_.data(), frames);
            for (int i = 0; i < 2 * frames; ++i) {
                // Loud passages can sum to more than 1.0. Without the clamp a sample of 1.5 would
                // become 49150, which does not fit into a 16-bit short.
                const float v = std::clamp(floatBlock_[static_cast<size_t>(i)], -1.0f, 1.0f);
                pcmBlock_[static_cast<size_t>(i)] = static_cast<short>(std::lrint(v * 32767.0f));
            }
            // A short write is only noted here; the play runs on, and RunRender reports the
            // failure at the end.
            if (sf_writef_short(file_, pcmBlock_.data(), frames) != frames)
                failed = true;
        }
    }
    ManualClock& clock_;
    ManualTimer& timer_;
    SoundDevice& sound_;
    SNDFILE* file_;
    int64_t mixedMs_ = 0;
    std::vector<float> floatBlock_;
    std::vector<short> pcmBlock_;
};

// Device errors reach the terminal; progress lines do not.
class ErrorLinesToStderr final : public LogSink {
public:
    void AppendLine(const std::string& line) override {
        if (line.rfind("Err", 0) == 0)
            std::fprintf(stderr, "%s\n", line.c_str());
    }
};

// Set by the signal handler and read by the event pump and by RunPlay's exit code. The handler
// does nothing else, since very little may be done inside one.
std::atomic<bool> gInterrupted{false};

extern "C" void OnInterrupt(int) {
    gInterrupted = true;
}

// Real-time pump: the play timer on the real clock, and Ctrl+C as a stop request.
class TerminalEvents final : public EventPump {
public:
    TerminalEvents(TickSource& ticks, ManualTimer& timer) : ticks_(ticks), timer_(timer) {}
    void Attach(PlaySession* session) { session_ = session; }
    void PumpEvents() override {
        if (gInterrupted && session_)
            RequestStop(session_->flags);
        timer_.Serve(ticks_.Ticks());
    }

private:
    TickSource& ticks_;
    ManualTimer& timer_;
    // Null at first because the session is built with this pump as one of its ports, so the pump
    // has to exist before the session does. Attach closes the circle.
    PlaySession* session_ = nullptr;
};

// Shows the status line on one terminal line, at most once a second.
class TerminalWindow final : public PlayWindow {
public:
    explicit TerminalWindow(TickSource& ticks) : ticks_(ticks) {}
    void SetSeekBar(int16_t) override {}
    void SetCaption(const std::string&) override {}
    void SetStatusLine(const std::string& text) override {
        const int32_t now = ticks_.Ticks();
        // shown_ lets the first line through whatever the tick counter reads. After a line at tick
        // 5000, one at 5400 is dropped and one at 6000 is shown.
        if (shown_ && TicksSince(now, lastShown_) < 1000)
            return;
        shown_ = true;
        lastShown_ = now;
        // The carriage return goes back to the start of the line and the escape sequence clears
        // the rest of it, so a shorter text leaves no tail of a longer one.
        std::fprintf(stderr, "\r%s\033[K", text.c_str());
        std::fflush(stderr);
    }
    void SetRecordControlsEnabled(bool) override {}
    void EndRecording() override {}

private:
    TickSource& ticks_;
    int32_t lastShown_ = 0;
    bool shown_ = false;
};

} // namespace

int RunRender(const std::vector<std::string>& args) {
    DevicePlayArgs a;
    if (!ParseArgs(args, true, a))
        return 64;

    Log log;
    SoundDevice sound(log);
    sound.OpenOffline(kRenderRate);
    PlayOptions options = DemoOptions(a.speed);
    options.Sleep = 0;
    options.LongNoteMode = a.longNoteMode;
    ManualClock clock;
    ManualTimer timer;
    HeadlessDisplay display;
    HeadlessWindow window;
    CollectingScoreLog scoreLog;

    SF_INFO info{};
    info.samplerate = kRenderRate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    // Written beside the target and renamed when complete, so a failed bounce leaves no
    // half-written file behind.
    const std::string partial = a.output + ".partial";

    auto chart = std::make_unique<Chart>();
    // Opened before the chart is loaded, so an output that cannot be written is reported before
    // any sounds are read.
    SNDFILE* file = sf_open(partial.c_str(), SFM_WRITE, &info);
    if (!file) {
        std::fprintf(stderr, "zeltra-cli: cannot write '%s': %s\n", a.output.c_str(),
                     sf_strerror(nullptr));
        return 1;
    }
    BounceEvents bounce(clock, timer, sound, file);
    // The manual clock fills both the tick port and the sleeper port. RunPlay passes SteadyTicks
    // and a ThreadSleeper in these two places.
    PlaySession session(*chart, options,
                        {log, clock, clock, bounce, timer, sound, display, window, scoreLog});
    if (!LoadForPlay(session, log, sound, a)) {
        sf_close(file);
        std::remove(partial.c_str());
        return 1;
    }
    PlayLoop(session);
    // Has to come before the file is closed, as it writes the last millisecond that the lag held
    // back.
    bounce.Finish();
    const bool ok = !bounce.failed && sf_close(file) == 0;
    if (!ok || std::rename(partial.c_str(), a.output.c_str()) != 0) {
        std::fprintf(stderr, "zeltra-cli: cannot write '%s'\n", a.output.c_str());
        std::remove(partial.c_str());
        return 1;
    }
    // One millisecond of audio was mixed for each step of the clock, so its reading is the length:
    // 12345 prints as 12.345 s.
    std::fprintf(stderr, "%s: %.3f s of audio\n", a.output.c_str(), clock.now / 1000.0);
    return 0;
}

int RunPlay(const std::vector<std::string>& args) {
    DevicePlayArgs a;
    if (!ParseArgs(args, false, a))
        return 64;

    Log log;
    ErrorLinesToStderr errors;
    log.AddSink(&errors);
    SteadyTicks ticks;
    SoundDevice sound(log);
    // Due times of sound starts are on the play's tick counter.
    sound.SetTickClock([&ticks] { return ticks.Milliseconds(); });
    const bool audio = sound.OpenOutput();
    // Not an error: the play goes on without sound, and the exit code does not show it.
    if (!audio)
        std::fprintf(stderr, "zeltra-cli: no audio output; playing silently\n");

    PlayOptions options = DemoOptions(a.speed);
    options.Sleep = 1;
    options.LongNoteMode = a.longNoteMode;
    ThreadSleeper sleeper;
    ManualTimer timer;
    TerminalEvents events(ticks, timer);
    HeadlessDisplay display;
    TerminalWindow window(ticks);
    CollectingScoreLog scoreLog;
    auto chart = std::make_unique<Chart>();
    PlaySession session(*chart, options,
                        {log, ticks, sleeper, events, timer, sound, display, window, scoreLog});
    events.Attach(&session);
    if (!LoadForPlay(session, log, sound, a))
        return 1;

    // The handler is in place only during the play. While the chart loads, Ctrl+C has its default
    // effect and ends the program at once.
    std::signal(SIGINT, OnInterrupt);
    PlayLoop(session);
    std::signal(SIGINT, SIG_DFL);
    std::fprintf(stderr, "\r%s\033[K\n", session.statusText.c_str());
    sound.ReleaseSound();
    // 130 is 128 plus the number of SIGINT, the code shells use for a program ended by Ctrl+C.
    return gInterrupted ? 130 : 0;
}

} // namespace zeltra::cli
