// Frames per second of the player window playing a dense chart on an X server, and the share
// of one core the whole program takes, at a play-loop sleep of 0 and of 5 ms. Without a
// display it runs itself again under xvfb-run.

#include "app/application.h"
#include "bench/generated_chart.h"
#include "bench/own_x_server.h"

#include <QApplication>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using namespace zeltra;

// Counts the frames the window shows, passing each on to the drawing area.
class CountingPresenter final : public FramePresenter {
public:
    explicit CountingPresenter(FramePresenter& real) : real_(real) {}
    void Present(const Surface& back, const SurfaceRect& view) override {
        ++frames;
        real_.Present(back, view);
    }
    long frames = 0;

private:
    FramePresenter& real_;
};

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

constexpr int kSeconds = 6;

} // namespace

int main(int argc, char** argv) {
    bench::RunOnOwnXServer(argv);
    const auto chartPath = std::filesystem::temp_directory_path() /
                           ("zeltra-window-bench-" + std::to_string(getpid()) + ".bms");
    std::ofstream(chartPath, std::ios::binary) << bench::GenerateDenseChart();

    QApplication qt(argc, argv);
    std::printf("window_fps: dense chart (%s), %d s per run, 1x drawing area (256 x 256)\n",
                chartPath.filename().c_str(), kSeconds);
    for (const int sleep : {0, 5}) {
        Application app;
        app.Session().options.Sleep = sleep;
        app.Start(std::string());
        CountingPresenter counter(*app.Window().drawingArea);
        app.Devices().display.SetPresenter(&counter);
        app.Controller().RequestPlay(chartPath.string());
        // Measured once the chart is loaded and the play runs; the play loop pumps events, so
        // this timer fires in the middle of the play and stops it.
        long framesAtStart = 0;
        double cpuAtStart = 0;
        auto wallAtStart = std::chrono::steady_clock::now();
        QTimer::singleShot(1500, [&] {
            framesAtStart = counter.frames;
            cpuAtStart = CpuSeconds();
            wallAtStart = std::chrono::steady_clock::now();
            QTimer::singleShot(kSeconds * 1000, [&] {
                const double wall =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - wallAtStart)
                        .count();
                std::printf("  Sleep %d: %.0f frames/s, %.0f %% of one core\n", sleep,
                            double(counter.frames - framesAtStart) / wall,
                            100.0 * (CpuSeconds() - cpuAtStart) / wall);
                app.Controller().StopClicked();
                QTimer::singleShot(300, [] { QApplication::quit(); });
            });
        });
        QApplication::exec();
        app.Devices().display.SetPresenter(app.Window().drawingArea);
    }
    std::filesystem::remove(chartPath);
    return 0;
}
