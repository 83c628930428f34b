// The player window loading a real song with its sounds (the 14-key passion flower chart), and a
// song of 1291 sounds made from it: how long the UI thread goes at most without handling its
// events while the chart loads, and the memory the load takes against the size of the sounds it
// decodes. Without a display it runs itself again under xvfb-run; without the song it says so
// and ends.
//
// File opens are counted from outside: strace -f -e trace=openat -o LOG bench_window_load, then
// the lines of LOG that open a .ogg file. Before the loads this program opens the song's files
// itself to learn their decoded size: 189 of them for the song, 1291 for the big one.

#include "app/application.h"
#include "audio/sound_decoder.h"
#include "bench/own_x_server.h"

#include <QApplication>
#include <QTimer>

#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace zeltra;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr int kBigSongSounds = 1291;

// A field of /proc/self/status in bytes (VmRSS, VmHWM).
int64_t StatusBytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::atoll(line.c_str() + key.size()) * 1024;
    return 0;
}

// From here on VmHWM counts from the current resident size.
void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// What the decoder stores for the files, each counted once: (frames + 1) frames of one channel
// for mono files, two otherwise, 16-bit for 16-bit files and codecs, floats for deeper ones.
double DecodedBytes(const std::set<std::string>& files) {
    double total = 0;
    for (const std::string& path : files) {
        SF_INFO info{};
        SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
        if (!file)
            continue;
        sf_close(file);
        const int channels = info.channels == 1 ? 1 : 2;
        const int bytes = SoundDecoder::BytesPerSampleOf(info.format) <= 2 ? 2 : 4;
        total += double(info.frames + 1) * channels * bytes;
    }
    return total;
}

// The files the chart's #WAV lines name, as they are on disk (the lines say .wav, the song
// ships .ogg).
std::set<std::string> SoundFiles(const fs::path& chart) {
    std::set<std::string> files;
    std::ifstream in(chart, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (line.size() < 8 || (line.compare(0, 4, "#WAV") != 0 && line.compare(0, 4, "#wav") != 0))
            continue;
        std::string name = line.substr(7);
        while (!name.empty() && (name.back() == '\r' || name.back() == ' '))
            name.pop_back();
        fs::path path = chart.parent_path() / name;
        if (!fs::exists(path))
            path.replace_extension(".ogg");
        if (fs::exists(path))
            files.insert(fs::canonical(path).string());
    }
    return files;
}

const char kBase36[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// kBigSongSounds #WAV lines, each naming its own link to one of the song's sounds, and a
// background line per measure that plays them.
fs::path WriteBigSong(const fs::path& folder, const std::vector<std::string>& sounds) {
    fs::create_directories(folder);
    std::string text = "#PLAYER 1\r\n#TITLE Big\r\n#BPM 150\r\n";
    std::string measure;
    for (int i = 1; i <= kBigSongSounds; ++i) {
        const std::string slot{kBase36[i / 36], kBase36[i % 36]};
        const std::string name = "s" + std::to_string(i) + ".ogg";
        std::error_code ec;
        fs::create_symlink(sounds[static_cast<size_t>(i) % sounds.size()], folder / name, ec);
        text += "#WAV" + slot + " " + name + "\r\n";
        measure += slot;
        if (i % 8 == 0 || i == kBigSongSounds) {
            char head[16];
            std::snprintf(head, sizeof head, "#%03d01:", i / 8);
            text += head + measure + "\r\n";
            measure.clear();
        }
    }
    const fs::path chart = folder / "big.bms";
    std::ofstream(chart, std::ios::binary) << text;
    return chart;
}

struct LoadFigures {
    double longestStallMs = 0;
    double loadMs = 0;
    double peakBytes = 0;     // above the resident size before the load
    double retainedBytes = 0; // still resident once the play runs
    bool played = false;
};

// Requests the chart and measures until its play has begun; then stops it.
LoadFigures MeasureLoad(Application& app, const std::string& chart) {
    LoadFigures figures;
    ResetPeak();
    const int64_t before = StatusBytes("VmRSS");
    // A 1-ms timer: the gaps between its ticks are the times the UI thread handled no events.
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(1);
    const Clock::time_point start = Clock::now();
    Clock::time_point last = start;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const Clock::time_point now = Clock::now();
        figures.longestStallMs = std::max(
            figures.longestStallMs, std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
        if (app.Session().flags.Playing && !figures.played) {
            figures.played = true;
            figures.loadMs = std::chrono::duration<double, std::milli>(now - start).count();
            figures.peakBytes = double(StatusBytes("VmHWM") - before);
            figures.retainedBytes = double(StatusBytes("VmRSS") - before);
            app.Controller().StopClicked();
        }
    });
    probe.start();
    app.Controller().RequestPlay(chart);
    const Clock::time_point deadline = start + std::chrono::seconds(120);
    while (!figures.played && Clock::now() < deadline)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    probe.stop();
    // Whatever the play left to do once stopped.
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    return figures;
}

// `memory`: the figures of the first load of a process; later ones reuse what earlier ones freed.
void Report(const char* label, const LoadFigures& f, double decoded, size_t files, bool memory) {
    if (!f.played) {
        std::printf("  %s: the play did not begin within the deadline\n", label);
        return;
    }
    const double mb = 1024.0 * 1024.0;
    std::printf("  %s: %zu sound files, %.0f MB decoded; load %.0f ms, longest UI stall %.0f ms",
                label, files, decoded / mb, f.loadMs, f.longestStallMs);
    if (memory)
        std::printf("; peak memory %.0f MB (%.2f x decoded), kept %.0f MB", f.peakBytes / mb,
                    decoded > 0 ? f.peakBytes / decoded : 0.0, f.retainedBytes / mb);
    std::printf("\n");
}

struct Song {
    const char* label;
    std::string chart;
    double decoded = 0;
    size_t files = 0;
};

// The songs one after another in one window of a process of its own (memory freed by one
// process's loads is reused by its later ones): each load but the first also lets go of the
// sounds of the one before.
void MeasureInChild(int argc, char** argv, const std::vector<Song>& songs) {
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        QApplication qt(argc, argv);
        {
            Application app;
            app.Start(std::string());
            for (int i = 0; i < 50; ++i)
                QApplication::processEvents(QEventLoop::AllEvents, 10);
            for (const Song& song : songs)
                Report(song.label, MeasureLoad(app, song.chart), song.decoded, song.files,
                       &song == &songs.front());
            app.Window().close();
        }
        std::fflush(stdout);
        _exit(0);
    }
    int status = 0;
    if (child > 0)
        waitpid(child, &status, 0);
}

} // namespace

int main(int argc, char** argv) {
    bench::RunOnOwnXServer(argv);
    const fs::path song = fs::path(ZELTRA_SOURCE_DIR) / ".." / "shared" / "songs" / "passionflower";
    const fs::path chart = song / "passionflower_14a.bme";
    if (!fs::exists(chart)) {
        std::printf("window_load: no song at %s, nothing measured\n", song.c_str());
        return 0;
    }
    std::printf("window_load: the window loading a song until its play begins\n");

    const std::set<std::string> files = SoundFiles(chart);
    const Song flower{"passion flower 14a", chart.string(), DecodedBytes(files), files.size()};
    MeasureInChild(argc, argv, {flower});

    const fs::path folder =
        fs::temp_directory_path() / ("zeltra-load-bench-" + std::to_string(getpid()));
    const fs::path big = WriteBigSong(folder, {files.begin(), files.end()});
    // Each link is a file of its own to the player.
    double bigDecoded = 0;
    for (int i = 1; i <= kBigSongSounds; ++i)
        bigDecoded +=
            DecodedBytes({fs::canonical(folder / ("s" + std::to_string(i) + ".ogg")).string()});
    Song after = flower;
    after.label = "then passion flower 14a";
    MeasureInChild(argc, argv,
                   {{"1291-sound song", big.string(), bigDecoded, kBigSongSounds}, after});
    std::error_code ec;
    fs::remove_all(folder, ec);
    return 0;
}
