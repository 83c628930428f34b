// Surface copies and fills at the sizes a frame uses: note sprites onto the 640 x 480 back
// surface, the lane background and BGA copies, and the frame clear.

#include "render/rgb_colour.h"
#include "render/surface.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <cstdlib>
#include <memory>

namespace {

using zeltra::Rgb;
using zeltra::Surface;
using zeltra::SurfaceRect;

constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 480;

// A 64 x 32 skin sheet holding a 32 x 8 note sprite with black (keyed) corners at (16, 8).
Surface MakeSkin() {
    Surface skin(64, 32);
    skin.ColorFill({16, 8, 48, 16}, Rgb(230, 230, 255));
    skin.ColorFill({18, 10, 46, 14}, Rgb(90, 90, 255));
    skin.ColorFill({16, 8, 18, 10}, 0);
    skin.ColorFill({46, 14, 48, 16}, 0);
    return skin;
}

Surface MakeFrame(int32_t colour) {
    Surface frame(kFrameWidth, kFrameHeight);
    frame.ColorFill(frame.Bounds(), colour);
    return frame;
}

void BM_KeyedSpriteCopy(benchmark::State& state) {
    const Surface skin = MakeSkin();
    Surface back = MakeFrame(Rgb(0, 0, 40));
    int y = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(back.BltFast(300, y, &skin, {16, 8, 48, 16}, true));
        y = (y + 7) % (kFrameHeight - 8);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_KeyedSpriteCopy);

// A note widened by the measure pulse: 32 x 8 onto 36 x 8.
void BM_KeyedScaledSpriteCopy(benchmark::State& state) {
    const Surface skin = MakeSkin();
    Surface back = MakeFrame(Rgb(0, 0, 40));
    int y = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(back.Blt({298, y, 334, y + 8}, &skin, {16, 8, 48, 16}, true));
        y = (y + 7) % (kFrameHeight - 8);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_KeyedScaledSpriteCopy);

void BM_FullFramePlainCopy(benchmark::State& state) {
    const Surface canvas = MakeFrame(Rgb(20, 60, 90));
    Surface back = MakeFrame(0);
    for (auto _ : state)
        benchmark::DoNotOptimize(back.BltFast(0, 0, &canvas, canvas.Bounds(), false));
    state.SetBytesProcessed(state.iterations() * kFrameWidth * kFrameHeight * 4);
}
BENCHMARK(BM_FullFramePlainCopy);

// The lane background is copied keyed over the whole frame every frame.
void BM_FullFrameKeyedCopy(benchmark::State& state) {
    Surface lanes = MakeFrame(0);
    for (int x = 0; x < kFrameWidth; x += 40)
        lanes.ColorFill({x, 0, x + 30, kFrameHeight}, 77);
    Surface back = MakeFrame(Rgb(0, 0, 40));
    for (auto _ : state)
        benchmark::DoNotOptimize(back.BltFast(0, 0, &lanes, lanes.Bounds(), true));
    state.SetBytesProcessed(state.iterations() * kFrameWidth * kFrameHeight * 4);
}
BENCHMARK(BM_FullFrameKeyedCopy);

void BM_FullFrameColorFill(benchmark::State& state) {
    Surface back = MakeFrame(0);
    for (auto _ : state)
        benchmark::DoNotOptimize(back.ColorFill(back.Bounds(), 0));
    state.SetBytesProcessed(state.iterations() * kFrameWidth * kFrameHeight * 4);
}
BENCHMARK(BM_FullFrameColorFill);

// The BGA square scaled over a 640 x 480 canvas.
void BM_BgaScaledCopy(benchmark::State& state) {
    Surface picture(256, 256);
    for (int y = 0; y < 256; y += 2)
        picture.ColorFill({0, y, 256, y + 1}, Rgb(y, 255 - y, 9));
    Surface canvas = MakeFrame(0);
    for (auto _ : state)
        benchmark::DoNotOptimize(canvas.Blt(canvas.Bounds(), &picture, {0, 0, 256, 256}, false));
    state.SetBytesProcessed(state.iterations() * kFrameWidth * kFrameHeight * 4);
}
BENCHMARK(BM_BgaScaledCopy);

// A recorded press is drawn as a box outline through QPainter.
void BM_BoxOutline(benchmark::State& state) {
    Surface back = MakeFrame(0);
    back.SetForeColor(Rgb(255, 0, 0));
    back.SetFillStyle(zeltra::kFillNone);
    int y = 0;
    for (auto _ : state) {
        back.DrawBox(300, y, 332, y + 8);
        y = (y + 7) % (kFrameHeight - 8);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BoxOutline);

// The debug text line, opaque black on white.
void BM_DebugText(benchmark::State& state) {
    if (qGuiApp == nullptr) {
        if (std::getenv("QT_QPA_PLATFORM") == nullptr)
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "bench";
        static char* argv[] = {name, nullptr};
        static auto* app = new QGuiApplication(argc, argv); // lives until the program ends
        benchmark::DoNotOptimize(app);
    }
    Surface back = MakeFrame(0);
    back.SetForeColor(0);
    back.SetFontTransparency(false);
    back.SetFontBackColor(Rgb(255, 255, 255));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            back.DrawText(0, 0, "60fps/FSc: False W:640 H:480   01234.50t p/s:320 BPM:150 z:0"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DebugText);

} // namespace
