// One frame of a chart drawn to a PNG file, as a play would show it at a given position.

#include "cli/frame_command.h"

#include "base/shipped_folders.h"
#include "chart/chart_loader.h"
#include "chart/numbers.h"
#include "cli/ln_mode_option.h"
#include "cli/random_option.h"
#include "cli/tool_folder.h"
#include "engine/headless_ports.h"
#include "engine/play_clock.h"
#include "engine/play_loop.h"
#include "engine/step_frame.h"
#include "render/device_chart_resources.h"
#include "render/frame_fit.h"
#include "render/frame_renderer.h"
#include "render/rect_loader.h"

#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <unistd.h>

namespace zeltra::cli {

namespace {

namespace fs = std::filesystem;

struct FrameArgs {
    std::string chart;
    std::string output;
    // Has no default: it stays empty until --at is read, and ParseArgs refuses a command line that
    // leaves it so.
    std::optional<int32_t> at;
    int width = 640;
    int height = 480;
    // --fit: the frame at the layout's own size, fitted into a picture of this size, as a
    // window with "Fit frame to window" shows it.
    int fitWidth = 0;
    // Both stay 0 without --fit. ParseSize accepts nothing below 16, so RunFrame takes a width
    // above 0 as the sign that the option was given.
    int fitHeight = 0;
    std::string rect;
    float hiSpeed = 1.0f;
    float speed = 1.0f; // the play speed
    bool user = false;
    bool demo = false;
    bool vline = false;
    std::vector<std::string> modes;
    // Lanes whose key holds the long note under the position: its body is drawn lit.
    std::vector<int32_t> held;
    RandomChoice random{};
    int32_t longNoteMode = kLongNoteModeLn;
    int32_t visualOffsetMs = 0;
    // The judgement on show drawn as an early (-1, FAST) or late (1, SLOW) one.
    int32_t timing = 0;
};

// The result is false in every case, so that a parser can end with `return Fail(...)`. RunFrame
// needs an exit code instead and gets it with a comma, as in `return Fail(...), 1`.
bool Fail(const char* message, const std::string& detail = "") {
    std::fprintf(stderr, "zeltra-cli: %s%s\n", message, detail.c_str());
    return false;
}

// Width and height are written only when both numbers are good, so a refused text leaves the
// earlier values as they were.
bool ParseSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find('x');
    if (x == std::string::npos)
        return false;
    const auto w = ParseWhole(text.substr(0, x));
    const auto h = ParseWhole(text.substr(x + 1));
    if (!w || !h || *w < 16 || *h < 16 || *w > 8192 || *h > 8192)
        return false;
    width = *w;
    height = *h;
    return true;
}

bool ParseLanes(const std::string& list, std::vector<int32_t>& lanes) {
    size_t pos = 0;
    // For "11,16" the first pass reads 11 and moves pos to 3. The second finds no comma, so min
    // turns npos into the size, 5; it reads 16, and pos becomes 6, which ends the loop. With <= a
    // trailing comma leaves an empty last item for the checks to see, where < would drop it
    // unnoticed.
    while (pos <= list.size()) {
        const size_t comma = std::min(list.find(',', pos), list.size());
        const auto lane = ParseWhole(list.substr(pos, comma - pos));
        if (!lane || !IsNoteChannel(*lane))
            return false;
        lanes.push_back(*lane);
        pos = comma + 1;
    }
    return true;
}

// Each lane's long note that its start has reached and its end not yet passed.
void HoldLongNotes(PlaySession& session, const std::vector<int32_t>& lanes) {
    const Chart& chart = session.chart;
    const double pos = session.clock.CurrentPosition;
    for (size_t n = 0; n < chart.LongNotes.size(); ++n) {
        const ChartObject& start = chart.Objects[static_cast<size_t>(chart.LongNotes[n].Start)];
        const ChartObject& end = chart.Objects[static_cast<size_t>(chart.LongNotes[n].End)];
        // The start belongs to the note and the end does not. A note from 192 to 384 is held at
        // 192 and at 383, but no longer at 384. The value stored for the lane is the note's index
        // in LongNotes, not that of an object.
        if (start.Position <= pos && pos < end.Position &&
            std::find(lanes.begin(), lanes.end(), start.Channel) != lanes.end())
            session.lanes.HeldLongNote[LaneIndex(start.Channel)] = static_cast<int32_t>(n);
    }
}

// Goes through the arguments once. An option that takes a value steps i past it, so the value is
// not read again as an option or a name; what is left over must be exactly the chart and the
// picture. An option given twice takes its last value, except --held and --modes, whose lists add
// up.
bool ParseArgs(const std::vector<std::string>& args, FrameArgs& out) {
    std::vector<std::string> positional;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--at") {
            const auto value = hasValue ? ParseWhole(args[++i]) : std::nullopt;
            if (!value || *value < 0)
                return Fail("--at needs a position of 0 or more");
            out.at = *value;
        } else if (a == "--size") {
            if (!hasValue || !ParseSize(args[++i], out.width, out.height))
                return Fail("--size needs WIDTHxHEIGHT, each 16 to 8192");
        } else if (a == "--fit") {
            if (!hasValue || !ParseSize(args[++i], out.fitWidth, out.fitHeight))
                return Fail("--fit needs WIDTHxHEIGHT, each 16 to 8192");
        } else if (a == "--rect") {
            if (!hasValue)
                return Fail("--rect needs a file");
            out.rect = args[++i];
        } else if (a == "--hispeed") {
            const auto value = hasValue ? ParseFloat(args[++i]) : std::nullopt;
            // Phrased as !(x > 0) to refuse a NaN too, which a plain x <= 0 would let through.
            if (!value || !(*value > 0.0f) || *value > 64.0f)
                return Fail("--hispeed needs a number above 0");
            out.hiSpeed = *value;
        } else if (a == "--speed") {
            const auto value = hasValue ? ParseFloat(args[++i]) : std::nullopt;
            if (!value || !(*value > 0.0f) || *value > 64.0f)
                return Fail("--speed needs a number above 0");
            out.speed = *value;
        } else if (a == "--user") {
            out.user = true;
        } else if (a == "--demo") {
            out.demo = true;
        } else if (a == "--vline") {
            out.vline = true;
        } else if (a == "--held") {
            if (!hasValue || !ParseLanes(args[++i], out.held))
                return Fail("--held needs lanes 11 to 29, as 11,16");
        } else if (a == "--random") {
            const auto choice = ParseRandomOption(hasValue ? args[++i] : "");
            if (!choice)
                return false;
            out.random = *choice;
        } else if (a == "--ln-mode") {
            const auto mode = ParseLongNoteModeOption(hasValue ? args[++i] : "");
            if (!mode)
                return false;
            out.longNoteMode = *mode;
        } else if (a == "--visual-offset-ms") {
            const auto value = hasValue ? ParseWhole(args[++i]) : std::nullopt;
            if (!value || *value < -300 || *value > 300)
                return Fail("--visual-offset-ms needs a whole number of ms, -300 to 300");
            out.visualOffsetMs = *value;
        } else if (a == "--timing") {
            // A missing value becomes an empty text, which is neither word and so gets the same
            // message as a wrong one.
            const std::string value = hasValue ? args[++i] : "";
            if (value != "fast" && value != "slow")
                return Fail("--timing needs fast or slow");
            out.timing = value == "fast" ? -1 : 1;
        } else if (a == "--modes") {
            if (!hasValue)
                return Fail("--modes needs a list");
            std::string list = args[++i];
            size_t pos = 0;
            // Splits the list as ParseLanes does. An empty item, as after a trailing comma,
            // matches no mode and is refused.
            while (pos <= list.size()) {
                const size_t comma = std::min(list.find(',', pos), list.size());
                const std::string mode = list.substr(pos, comma - pos);
                if (mode != "hidden" && mode != "sudden" && mode != "stealth" &&
                    mode != "reverse" && mode != "accel" && mode != "nazo")
                    return Fail("unknown display mode: ", mode);
                out.modes.push_back(mode);
                pos = comma + 1;
            }
        } else if (!a.empty() && a[0] == '-') {
            return Fail("unknown option ", a);
        } else {
            positional.push_back(a);
        }
    }
    // A missing --at and a wrong number of names both end in the usage text, since neither has a
    // default.
    if (positional.size() != 2 || !out.at)
        return Fail(
            "usage: zeltra-cli frame CHART --at POS [--size WxH | --fit WxH] [--rect FILE] "
            "[--hispeed H] [--speed S] [--user] [--demo] [--vline] [--modes hidden,sudden,"
            "stealth,reverse,accel,nazo] [--held LANES] [--random K|max] [--ln-mode ln|cn|hcn] "
            "[--visual-offset-ms N] [--timing fast|slow] OUT.png");
    out.chart = positional[0];
    out.output = positional[1];
    return true;
}

// The options of a first run without a settings file.
PlayOptions FirstRunOptions(const FrameArgs& a) {
    PlayOptions o;
    o.Sleep = 5;
    o.HiSpeed = a.hiSpeed;
    o.RealHiSpeed = a.speed;
    // --demo switches on user play as well, just as DemoOptions sets both flags for the render and
    // play commands.
    o.UserPlay = a.user || a.demo;
    o.DEMOMode = a.demo;
    o.LongNoteMode = a.longNoteMode;
    o.ShowVLine = a.vline;
    o.VisualOffsetMs = a.visualOffsetMs;
    for (const std::string& mode : a.modes) {
        // Each pass compares one name with all six modes, so the flags are gathered with |=. With
        // a plain = the last name in the list would switch off those before it.
        o.Hidden |= mode == "hidden";
        o.Sudden |= mode == "sudden";
        o.Stealth |= mode == "stealth";
        o.Reverse |= mode == "reverse";
        o.Accel |= mode == "accel";
        o.Nazo |= mode == "nazo";
    }
    return o;
}

// Draws through the renderer only once asked to, so that catching up to the position costs
// next to nothing.
class SwitchedDrawer final : public FrameDrawer {
public:
    explicit SwitchedDrawer(FrameDrawer& quiet) : quiet_(quiet) {}
    void DrawFrame(int32_t start) override { Current().DrawFrame(start); }
    int32_t FieldHeight() override { return Current().FieldHeight(); }
    void ComposeBga() override { Current().ComposeBga(); }
    void DrawSoundMonitor(const PlayingSound* s, int n) override {
        Current().DrawSoundMonitor(s, n);
    }
    // Null while the play catches up, when calls go to the quiet drawer. It cannot be given to the
    // constructor: the renderer's context needs the session, and the session needs this drawer
    // among its ports.
    FrameDrawer* real = nullptr;

private:
    FrameDrawer& Current() { return real ? *real : quiet_; }
    FrameDrawer& quiet_;
};

} // namespace

std::string ShippedFile(const std::string& name) {
    return FindShipped(name, ShippedFoldersBeside(ToolFolder())).string();
}

// Gets to the position in two goes. A Seek to it first shows how many milliseconds of play lead
// there. Then the chart is run from the start for that long, one step per millisecond with a
// drawer that draws nothing, so that score, gauge and judgements are those of a real play. Only
// the last step goes through the renderer, and its picture is saved.
int RunFrame(const std::vector<std::string>& args) {
    FrameArgs a;
    if (!ParseArgs(args, a))
        return 64;
    // No window is needed: draw off screen unless a platform was chosen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication keeps referring to argc and argv for as long as it lives, so they are locals
    // declared before it. The name is a writable array because argv holds char pointers.
    int argc = 1;
    char name[] = "zeltra-cli";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);

    Log log;
    CollectingLogSink logLines;
    log.AddSink(&logLines);
    auto chart = std::make_unique<Chart>();
    PlayOptions options = FirstRunOptions(a);

    DisplayDevice display(log, *chart);
    const bool fit = a.fitWidth > 0;
    display.state.FitFrame = fit;
    if (fit)
        display.SetDrawingAreaSize(a.fitWidth, a.fitHeight);
    else
        display.SetDrawingAreaSize(a.width, a.height);
    // The drawing size and FitFrame are set before this, so that the display is created with them
    // already in place.
    display.CreateDisplay();
    display.CreateSurfaces();
    SoundDevice sound(log); // never opened: the frame needs no audio

    ManualClock clock;
    ManualTimer timer;
    ScriptedEvents events(clock, timer, 1);
    RecordingSound quietSound(clock);
    HeadlessDisplay quiet;
    // Read after the display is created, so the quiet drawer is given the height of the display
    // that later draws the frame.
    quiet.height = display.state.DispHeight;
    HeadlessWindow window;
    CollectingScoreLog scoreLog;
    RectLayout layout;
    KeyMessage message;
    SeededRandom random;
    SwitchedDrawer drawer(quiet);
    PlaySession session(*chart, options,
                        {log, clock, clock, events, timer, quietSound, drawer, window, scoreLog});
    FrameContext context{session, display, layout, sound, message, random};
    FrameRenderer renderer(context);

    const std::string rectPath = a.rect.empty() ? ShippedFile("default.zxr") : a.rect;
    RectLoadTarget rectTarget{log, display, layout, *chart, {}};
    // As at start-up: the layout first, so that the chart load makes the BGA canvas its size.
    LoadRect(rectTarget, rectPath);
    FileLoadPool pool;
    // The callback lets the resources load the same layout file again during the chart load, into
    // the same display and layout.
    DeviceChartResources resources(&display, sound, pool, [&] { LoadRect(rectTarget, rectPath); });
    ChartLoadContext load{*chart,
                          log,
                          resources,
                          {options.NoWAV, options.NoBGA, options.RealHiSpeed, a.random},
                          &session};
    const int result = LoadChart(load, a.chart);
    if (result < 0)
        return Fail("cannot read chart file ", a.chart), 1;
    if (result == 0)
        return Fail("the chart holds no objects: ", a.chart), 2;

    double target = *a.at;
    // Seek fails for a position the chart does not reach, so the mistake is reported before the
    // long run below begins.
    if (!Seek(session, target, true))
        return Fail("--at lies outside the chart: ", std::to_string(*a.at)), 1;
    // How long a play from the start takes to get there, then that play, one step per ms.
    const int32_t arrivalMs = TicksSince(clock.now, session.clock.AnchorTick);
    double start = 0;
    Seek(session, start, true);
    // The run from the start has to judge the notes itself, so marks left on objects and lanes by
    // the jump to the target are cleared first. -1 can be no object's index and so stands for no
    // pending note.
    for (auto& object : chart->Objects)
        object.Judged = kFalse;
    session.lanes.PendingNote.fill(-1);
    // The play timer's 10-ms procedure runs too: it eases the drawn gauge.
    session.flags.Playing = true;
    // Stops one step short, because the step at arrivalMs is the one that is drawn. For 2500 ms
    // this makes 2500 quiet steps, with the timer procedure run after ticks 9, 19 and so on up to
    // 2499, 250 times.
    for (int32_t t = 0; t < arrivalMs; ++t) {
        clock.now = t;
        StepFrame(session);
        if (t % 10 == 9)
            PlayTimerProcedure(session);
    }
    clock.now = arrivalMs;
    // Switched over after the quiet steps and before the last one, so that the renderer draws for
    // this step alone.
    drawer.real = &renderer;
    // Movies decode on their own threads: the one frame drawn waits for theirs.
    display.WaitForMovieFrames = true;
    StepFrame(session);
    // StepFrame has already drawn and may have changed the held notes or the timing, so the
    // requested values are set after it. With --held alone, the timing on show is reset to 0 for
    // both uses of the field, early and late.
    if (!a.held.empty() || a.timing != 0) {
        // Drawn again with the keys held and the judgement's timing as asked, whatever the
        // play's own step made of them.
        HoldLongNotes(session, a.held);
        for (PlayerScore& score : session.scores)
            score.TimingShown = a.timing;
        // The renderer is called directly, since another StepFrame would run the play's own logic
        // again over the values just set.
        renderer.DrawFrame(session.clock.NextObject);
    }

    const SurfaceRect view = display.state.ViewRect;
    const QRect shown(view.Left, view.Top, view.Width(), view.Height());
    const QImage& back = display.BackSurface->image();
    // Only the view is shown, not the whole back surface. Without --fit it is cut out at its own
    // size; with it, the same part is fitted into the requested picture.
    const QImage frame =
        fit ? FittedFrame(back, shown, QSize(a.fitWidth, a.fitHeight)) : back.copy(shown);
    // Saved beside the target and renamed once complete, so a failed save leaves an earlier
    // picture untouched. The remove below also covers a rename that fails after a good save.
    const std::string partial = a.output + ".partial.png";
    if (!frame.save(QString::fromStdString(partial), "PNG") ||
        std::rename(partial.c_str(), a.output.c_str()) != 0) {
        std::remove(partial.c_str());
        return Fail("cannot write ", a.output), 1;
    }
    return 0;
}

} // namespace zeltra::cli
