// Movie BGA: what a movie costs the UI thread per frame (its new frame copied in and the BGA
// composed and shown), the load of a chart with a movie against one with a picture, and a
// frame loop at sleep 0 with a 640 x 480 MPEG-1 movie playing at its frame rate against the
// same loop with a still picture. The movies are made here with FFmpeg's encoders.

#include "chart/chart_loader.h"
#include "chart/units.h"
#include "engine/headless_ports.h"
#include "engine/play_clock.h"
#include "engine/step_frame.h"
#include "render/device_chart_resources.h"
#include "render/frame_renderer.h"
#include "render/overlay_renderer.h"
#include "render/rect_loader.h"
#include "tests/support/test_movie.h"

#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <unistd.h>

namespace {

using namespace zeltra;
namespace fs = std::filesystem;

constexpr int kMovieFps = 25;
constexpr double kMovieFrameMs = 1000.0 / kMovieFps;

// A folder with a 640 x 480 MPEG-1 movie of 20 s, a picture of the same size, and charts
// that show one or the other from their start: notes on both sides (as the frame benchmarks
// draw them) for the frame loop.
// Removed at exit: the movie is some megabytes.
struct MadeFolder {
    fs::path path;
    ~MadeFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

const fs::path& Folder() {
    static const MadeFolder folder{[] {
        const fs::path dir =
            fs::temp_directory_path() / ("zeltra-bench-movie-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        test::TestMovie movie;
        movie.width = 640;
        movie.height = 480;
        movie.frames = 20 * kMovieFps;
        movie.textured = true;
        if (!test::WriteTestMovie((dir / "movie.mpg").string(), movie))
            std::fprintf(stderr, "cannot write the movie\n");
        QImage picture(640, 480, QImage::Format_RGB32);
        picture.fill(QColor(40, 90, 160));
        picture.save(QString::fromStdString((dir / "still.png").string()));
        for (const char* bga : {"movie.mpg", "still.png"}) {
            static const int kLanes[] = {11, 12, 13, 14, 15, 18, 19, 16,
                                         21, 22, 23, 24, 25, 28, 29, 26};
            std::string text =
                "#PLAYER 1\r\n#BPM 150\r\n#BMP01 " + std::string(bga) + "\r\n#00004:01\r\n";
            for (int m = 0; m < 40; ++m)
                for (int lane : kLanes) {
                    char line[64];
                    std::snprintf(line, sizeof line, "#%03d%02d:0101010101\r\n", m, lane);
                    text += line;
                }
            std::ofstream(dir / (std::string(bga) + ".bms"), std::ios::binary) << text;
        }
        return dir;
    }()};
    return folder.path;
}

std::string ChartOf(bool movie) {
    return (Folder() / (movie ? "movie.mpg.bms" : "still.png.bms")).string();
}

struct MovieRig {
    Log log;
    std::unique_ptr<Chart> chart = std::make_unique<Chart>();
    PlayOptions options;
    ManualClock clock;
    ManualTimer timer;
    ScriptedEvents events{clock, timer, 1};
    RecordingSound sound{clock};
    HeadlessWindow window;
    CollectingScoreLog scoreLog;
    SoundDevice soundDevice{log};
    DisplayDevice display{log, *chart};
    FileLoadPool pool{2};
    DeviceChartResources resources{&display, soundDevice, pool};
    RectLayout layout;
    KeyMessage message;
    SeededRandom random;
    HeadlessDisplay quiet;
    PlaySession session{
        *chart, options, {log, clock, clock, events, timer, sound, quiet, window, scoreLog}};
    FrameContext context{session, display, layout, sound, message, random};
    FrameRenderer renderer{context};

    explicit MovieRig(bool movie) {
        // Jukebox play: unplayed notes would be Poor, and the poor picture would take the BGA.
        options.ShowVLine = true;
        options.Sleep = 0;
        display.SetDrawingAreaSize(640, 480);
        display.CreateDisplay();
        RectLoadTarget rect{log, display, layout, *chart, {}};
        const std::string rectPath = ZELTRA_BINARY_DIR "/resources/default.zxr";
        LoadRect(rect, rectPath);
        ChartLoadContext load{*chart, log, resources, {}, &session};
        if (LoadChart(load, ChartOf(movie)) != 1)
            std::fprintf(stderr, "cannot load %s\n", ChartOf(movie).c_str());
        LoadRect(rect, rectPath);
        double start = 0;
        Seek(session, start, true);
    }
};

// One movie frame on: its pixels copied into the slot's surface, the BGA composed again and
// shown. Between iterations the decoder has 15 ms to get the next frame ready, as it has in
// a play, so what is timed is the UI thread's share alone.
void BM_MovieBgaPerFrame(benchmark::State& state) {
    MovieRig rig(true);
    rig.clock.now = 10;
    StepFrame(rig.session); // fires the BGA object
    double ms = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ms += kMovieFrameMs;
        rig.clock.now = static_cast<int32_t>(ms) + 10;
        ReadClock(rig.session);
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
        state.ResumeTiming();
        DrawBga(rig.context);
    }
}
BENCHMARK(BM_MovieBgaPerFrame)->Iterations(300)->Unit(benchmark::kMicrosecond);

// The same step with a still picture: the composed canvas is only shown.
void BM_StillBgaPerFrame(benchmark::State& state) {
    MovieRig rig(false);
    rig.clock.now = 10;
    StepFrame(rig.session);
    for (auto _ : state) {
        rig.clock.now += 40;
        ReadClock(rig.session);
        DrawBga(rig.context);
    }
}
BENCHMARK(BM_StillBgaPerFrame)->Unit(benchmark::kMicrosecond);

// The load of the chart, its files decoded: range(0) 1 with the movie, 0 with the picture.
void BM_LoadChartWithBga(benchmark::State& state) {
    for (auto _ : state)
        MovieRig rig(state.range(0) != 0);
}
BENCHMARK(BM_LoadChartWithBga)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

// A play's frame loop at sleep 0 for 3 s of real time: step and draw, as fast as they go.
// range(0) 1 with the movie playing at its frame rate, 0 with the still picture.
void BM_FrameLoopSleep0(benchmark::State& state) {
    const bool movie = state.range(0) != 0;
    double frames = 0, seconds = 0, changes = 0;
    for (auto _ : state) {
        MovieRig rig(movie);
        rig.session.flags.Playing = true;
        const auto start = std::chrono::steady_clock::now();
        auto elapsed = std::chrono::steady_clock::duration{};
        int32_t count = 0;
        int32_t shown = -1;
        while (elapsed < std::chrono::seconds(3)) {
            rig.clock.now = static_cast<int32_t>(
                std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
            StepFrame(rig.session);
            rig.renderer.DrawFrame(rig.session.clock.NextObject);
            ++count;
            // The movie's pattern moves every frame: a new pixel here is a new movie frame.
            const int32_t pixel = rig.display.BgaCanvas->Pixel(128, 128);
            changes += pixel != shown;
            shown = pixel;
            elapsed = std::chrono::steady_clock::now() - start;
        }
        frames += count;
        seconds += std::chrono::duration<double>(elapsed).count();
    }
    state.counters["fps"] = frames / seconds;
    state.counters["bga_changes_per_s"] = changes / seconds;
}
BENCHMARK(BM_FrameLoopSleep0)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
