// DrawFrame at a dense moment: about 200 notes on screen, the BGA, the gauge, a judgement and
// its combo, with the default skin, at 640 x 480 and 1024 x 1024 (and 256 x 256, the 1x drawing
// area drawn pixel for pixel). And a chart of 2000 long notes against one of the same notes as
// taps, half-way through. And the dense frame with a visual offset against without. And the
// dense 640 x 480 frame drawn and scaled to fit the 1x and 2x drawing areas.

#include "chart/chart_loader.h"
#include "chart/units.h"
#include "engine/headless_ports.h"
#include "engine/judgement.h"
#include "engine/play_clock.h"
#include "render/frame_fit.h"
#include "render/frame_renderer.h"
#include "render/rect_loader.h"

#include <QGuiApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace {

using namespace zeltra;

// Builds 24 measures in which each of 16 lanes gets five notes, so a measure holds 80. Five pairs
// split the 192 units of a measure into steps of 38.4, which round to offsets 0, 38, 77, 115 and
// 154. The #00004 line shows picture 01 from the start.
std::string DenseChartText() {
    static const int kLanes[] = {11, 12, 13, 14, 15, 18, 19, 16, 21, 22, 23, 24, 25, 28, 29, 26};
    std::string text = "#PLAYER 1\r\n#BPM 150\r\n#BMP01 bga.bmp\r\n#00004:01\r\n";
    for (int m = 0; m < 24; ++m)
        for (int lane : kLanes) {
            char line[64];
            std::snprintf(line, sizeof line, "#%03d%02d:0101010101\r\n", m, lane);
            text += line;
        }
    return text;
}

// 2000 long notes, 8 lanes x 250 measures, each from the first to the third quarter of its
// measure; as taps, the same starts on the lanes and nothing on the long-note channels.
std::string LongNoteChartText(bool longNotes) {
    static const int kLanes[] = {11, 12, 13, 14, 15, 18, 19, 16};
    std::string text = "#PLAYER 1\r\n#BPM 150\r\n#BMP01 bga.bmp\r\n#00004:01\r\n";
    for (int m = 0; m < 250; ++m)
        for (int lane : kLanes) {
            char line[64];
            std::snprintf(line, sizeof line, "#%03d%02d:%s\r\n", m, longNotes ? lane + 40 : lane,
                          longNotes ? "00010100" : "0001");
            text += line;
        }
    return text;
}

struct FrameRig {
    Log log;
    std::unique_ptr<Chart> chart = std::make_unique<Chart>();
    PlayOptions options;
    ManualClock clock;
    ManualTimer timer;
    ScriptedEvents events{clock, timer, 1};
    RecordingSound sound{clock};
    HeadlessWindow window;
    CollectingScoreLog scoreLog;
    DisplayDevice display{log, *chart};
    RectLayout layout;
    KeyMessage message;
    SeededRandom random;
    HeadlessDisplay quiet;
    PlaySession session{
        *chart, options, {log, clock, clock, events, timer, sound, quiet, window, scoreLog}};
    FrameContext context{session, display, layout, sound, message, random};
    FrameRenderer renderer{context};

    FrameRig(int width, int height, const std::string& chartText = DenseChartText(),
             double at = kUnitsPerMeasure * 8) {
        options.UserPlay = true;
        options.ShowVLine = true;
        display.SetDrawingAreaSize(width, height);
        display.CreateDisplay();
        const auto dir = std::filesystem::temp_directory_path() /
                         ("zeltra-bench-frame-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        QImage bga(256, 256, QImage::Format_RGB32);
        bga.fill(QColor(40, 90, 160));
        bga.save(QString::fromStdString((dir / "bga.bmp").string()));
        std::ofstream(dir / "dense.bms", std::ios::binary) << chartText;

        RectLoadTarget rect{log, display, layout, *chart, {}};
        const std::string rectPath = ZELTRA_BINARY_DIR "/resources/default.zxr";
        LoadRect(rect, rectPath);
        class Resources final : public ChartResources {
        public:
            explicit Resources(DisplayDevice& d) : display_(d) {}
            void RecreateSurfaces() override { display_.CreateSurfaces(); }
            int64_t FreeDisplayMemory() override { return 0; }
            void LoadSound(int, const std::string&, float) override {}
            void LoadPicture(int slot, const std::string& path, bool direct) override {
                files_.pictures.push_back({slot, display_.LoadPicture(path, direct)});
            }
            std::optional<LoadedFiles> FinishLoading() override { return std::move(files_); }
            void ReloadRect() override {}

        private:
            DisplayDevice& display_;
            LoadedFiles files_;
        } resources(display);
        ChartLoadContext load{*chart, log, resources, {}, &session};
        LoadChart(load, (dir / "dense.bms").string());
        LoadRect(rect, rectPath);

        Seek(session, at, true);
        session.clock.BgaBase = 1;
        session.flags.BgaChanged = true;
        // A judgement on show with a four-digit combo.
        session.scores[0].Combo = 1234;
        session.scores[0].ComboDigitCount = 3;
        session.scores[0].ComboDigits = {1, 2, 3, 4, 0};
        session.scores[0].JudgeShown = kFGreat;
        session.scores[0].Gauge = session.scores[0].GaugeShown = 76;
    }
};

void BM_DrawFrameDense(benchmark::State& state) {
    FrameRig rig(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    int notes = 0;
    for (int32_t k = 0; k < rig.chart->ObjectCount(); ++k) {
        const double ahead = rig.chart->Objects[k].Position - rig.session.clock.CurrentPosition;
        notes += IsNoteChannel(rig.chart->Objects[k].Channel) && ahead >= 0 &&
                 ahead < rig.display.state.DispHeight;
    }
    for (auto _ : state) {
        rig.clock.now += 1;
        rig.session.scores[0].JudgeTick = rig.clock.now; // keep the judgement on show
        rig.renderer.DrawFrame(rig.session.clock.NextObject);
    }
    state.counters["notes_on_screen"] = notes;
}
BENCHMARK(BM_DrawFrameDense)
    ->Args({256, 256})
    ->Args({640, 480})
    ->Args({1024, 1024})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// range(0): 1 long notes, 0 the same taps.
void BM_DrawFrameLongNotes(benchmark::State& state) {
    FrameRig rig(640, 480, LongNoteChartText(state.range(0) != 0), kUnitsPerMeasure * 125 + 60);
    for (auto _ : state) {
        rig.clock.now += 1;
        rig.session.scores[0].JudgeTick = rig.clock.now;
        rig.renderer.DrawFrame(rig.session.clock.NextObject);
    }
    state.counters["long_notes"] = static_cast<double>(rig.chart->LongNotes.size());
}
BENCHMARK(BM_DrawFrameLongNotes)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The dense frame with no visual offset (range(0) 0) against 50 ms, which finds the drawn
// position on the time line and the scan's start by a search of the objects.
void BM_DrawFrameVisualOffset(benchmark::State& state) {
    FrameRig rig(640, 480);
    rig.options.VisualOffsetMs = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        rig.clock.now += 1;
        rig.session.scores[0].JudgeTick = rig.clock.now;
        rig.renderer.DrawFrame(rig.session.clock.NextObject);
    }
}
BENCHMARK(BM_DrawFrameVisualOffset)
    ->Arg(0)
    ->Arg(50)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// What a window fitting frames adds to each: the 640 x 480 view scaled into its place in a
// square drawing area of range(0), as the drawing area's paint does.
void BM_DrawFrameFitted(benchmark::State& state) {
    FrameRig rig(640, 480);
    const int area = static_cast<int>(state.range(0));
    const QRect view(0, 0, 640, 480);
    const QRect target = FittedTarget(view.size(), QSize(area, area));
    QImage shown(area, area, QImage::Format_RGB32);
    for (auto _ : state) {
        rig.clock.now += 1;
        rig.session.scores[0].JudgeTick = rig.clock.now;
        rig.renderer.DrawFrame(rig.session.clock.NextObject);
        QPainter painter(&shown);
        DrawFittedFrame(painter, rig.display.BackSurface->image(), view, target);
    }
    benchmark::DoNotOptimize(shown.constBits());
}
BENCHMARK(BM_DrawFrameFitted)
    ->Arg(256)
    ->Arg(512)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    // Must be set before the application object is created, which reads it; a platform already
    // chosen in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
