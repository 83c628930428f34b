// From a key press to its sound: the start is placed on the output frame of the press plus the
// key sounds' constant latency (one buffer and a margin: a press is handled as it arrives, so
// it needs no room for the frame sleep), so the time from the press to the moment the output mixes
// that frame should be the same for every press, wherever in the device's block it falls; the
// device then plays it through its own buffer. The window is offscreen and the audio device is
// SDL's, as a player would open it (ZELTRA_AUDIO_BUFFER sets its buffer); without a sound card
// it takes SDL's dummy driver, which keeps the same block timing.

#include "app/application.h"

#include <QApplication>
#include <QKeyEvent>

#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace zeltra;
using Clock = std::chrono::steady_clock;

void WriteTone(const std::string& path) {
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    std::vector<short> samples(4410, 8000);
    sf_writef_short(file, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(file);
}

double Percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(p * double(values.size() - 1))];
}

void Send(QWidget* to, QEvent::Type type) {
    QKeyEvent event(type, Qt::Key_Z, Qt::NoModifier);
    QApplication::sendEvent(to, &event);
}

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication qt(argc, argv);
    const auto folder =
        std::filesystem::temp_directory_path() / ("zeltra-latency-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    WriteTone((folder / "tone.wav").string());
    const std::string chart = (folder / "keys.bms").string();
    std::ofstream(chart, std::ios::binary) << "#BPM 6000\r\n#WAV01 tone.wav\r\n#00111:01\r\n";

    Application app;
    app.Session().options.DontWait = true;
    app.Start(std::string());
    // No sound card (a build machine, a container): SDL's dummy driver keeps the timing of
    // its blocks, which is what is measured here.
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    if (!app.Devices().sound.IsOpen() && !(driver && std::strcmp(driver, "dummy") == 0)) {
        std::printf("key_latency: no sound output (%s), SDL's dummy driver instead\n",
                    driver ? driver : "the default driver");
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        app.OpenDevices();
    }
    if (!app.Devices().sound.IsOpen()) {
        std::printf("key_latency: no sound output at all, nothing measured\n");
        std::filesystem::remove_all(folder);
        return 0;
    }
    app.Controller().RequestPlay(chart);
    for (int i = 0; i < 200 && app.Session().chart.header.ChartPath != chart; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    QApplication::processEvents(QEventLoop::AllEvents, 50);
    // Lane 11 sounds slot 1, the tone.
    app.Session().lanes.LaneKeySound[LaneIndex(11)] = 1;
    QWidget* draw = app.Window().drawingArea;
    app.Window().activateWindow();
    draw->setFocus();

    std::mt19937 random(7);
    std::vector<double> toSound, onUiThread;
    for (int press = 0; press < 300; ++press) {
        const int64_t before = app.Devices().sound.LastStartTaken();
        const double pressedMs =
            static_cast<SteadyTicks&>(app.Session().ports.ticks).Milliseconds();
        const auto sent = Clock::now();
        Send(draw, QEvent::KeyPress);
        const auto handled = Clock::now();
        const int64_t frame = app.Devices().sound.LastStartFrame();
        while (app.Devices().sound.LastStartTaken() == before &&
               Clock::now() - sent < std::chrono::milliseconds(500))
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        const int64_t taken = app.Devices().sound.LastStartTaken();
        Send(draw, QEvent::KeyRelease);
        const std::optional<double> sounds = app.Devices().sound.TickOfFrame(frame);
        if (taken != before && sounds) {
            toSound.push_back(*sounds - pressedMs);
            onUiThread.push_back(std::chrono::duration<double, std::micro>(handled - sent).count());
        }
        // Presses fall anywhere in the device's block.
        std::this_thread::sleep_for(std::chrono::microseconds(20000 + random() % 15000));
    }
    const int frames = app.Devices().sound.BufferFrames();
    const int rate = app.Devices().sound.OutputRate();
    const auto ms = [rate](int64_t f) { return rate > 0 ? 1000.0 * double(f) / rate : 0.0; };
    std::printf("key_latency: %zu presses, output %d Hz, buffer %d frames, latency %.2f ms, "
                "key sounds %.2f ms (one buffer and the margin)\n",
                toSound.size(), rate, frames, ms(app.Devices().sound.LatencyFrames()),
                ms(app.Devices().sound.KeyLatencyFrames()));
    if (!toSound.empty()) {
        std::printf("  key press -> the output mixes its sound: min %.2f ms, median %.2f ms, max "
                    "%.2f ms\n",
                    Percentile(toSound, 0.0), Percentile(toSound, 0.5), Percentile(toSound, 1.0));
        std::printf("  key handling on the UI thread: median %.0f us, max %.0f us\n",
                    Percentile(onUiThread, 0.5), Percentile(onUiThread, 1.0));
    }
    if (rate > 0)
        std::printf("  then through the device's buffer: %d frames, %.2f ms\n", frames,
                    1000.0 * frames / rate);
    std::filesystem::remove_all(folder);
    return 0;
}
