// zeltra-cli plays a chart of evenly timed clicks through SDL's disk writer, which stores the
// raw float output in a file: every click must lie on one straight line through all of them,
// whatever the buffer size. Starts taken at the next mix instead would scatter by up to a
// buffer plus a frame (up to 40 ms with 2048-frame buffers).
//
// The disk writer is no sound card: it paces itself by sleeping a buffer's length, and its
// pace wanders by a few milliseconds over seconds with short buffers (a sound card's crystal
// does not). A start placed by the real-time relation follows that wander, so short buffers
// get a little more room; each size gets three tries, since a busy machine makes it wander more.

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace zeltra {
namespace {

constexpr int kRate = 44100; // the disk writer's rate: it has no preferred one
constexpr int kClicks = 15;

void WriteClick(const std::string& path) {
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr);
    std::vector<short> samples(kRate * 2 / 1000, 20000); // 2 ms
    sf_writef_short(file, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(file);
}

// First frame of each click in a raw float32 stereo file.
std::vector<double> Onsets(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<float> samples;
    float frame[2];
    while (in.read(reinterpret_cast<char*>(frame), sizeof frame))
        samples.push_back(frame[0]);
    std::vector<double> onsets;
    bool loud = false;
    for (size_t i = 0; i < samples.size(); ++i) {
        const bool now = std::abs(samples[i]) > 0.05f;
        if (now && !loud)
            onsets.push_back(static_cast<double>(i));
        loud = now;
    }
    return onsets;
}

// The largest distance of an onset from the least-squares line through all of them, in ms.
double LargestDeviationMs(const std::vector<double>& onsets) {
    const double n = static_cast<double>(onsets.size());
    double meanX = 0, meanY = 0;
    for (size_t i = 0; i < onsets.size(); ++i) {
        meanX += static_cast<double>(i) / n;
        meanY += onsets[i] / n;
    }
    double xx = 0, xy = 0;
    for (size_t i = 0; i < onsets.size(); ++i) {
        xx += (static_cast<double>(i) - meanX) * (static_cast<double>(i) - meanX);
        xy += (static_cast<double>(i) - meanX) * (onsets[i] - meanY);
    }
    const double slope = xy / xx;
    double largest = 0;
    for (size_t i = 0; i < onsets.size(); ++i) {
        const double line = meanY + slope * (static_cast<double>(i) - meanX);
        largest = std::max(largest, std::abs(onsets[i] - line));
    }
    return 1000.0 * largest / kRate;
}

TEST(DiskOutputTiming, EvenlyTimedClicksStayOnAStraightLine) {
    test::TempDir dir;
    WriteClick((dir.path() / "click.wav").string());
    // 120 BPM eighths from measure 1 on: 15 clicks 250 ms apart, after 2 s to settle in.
    const std::string chart =
        dir.Write("clicks.bms", "#BPM 120\r\n#WAV01 click.wav\r\n#00101:0101010101010101\r\n"
                                "#00201:0101010101010100\r\n");
    const std::string output = (dir.path() / "out.raw").string();
    const struct {
        int frames;
        double allowedMs;
    } buffers[] = {{256, 2.0}, {512, 2.0}, {2048, 1.0}};
    for (const auto& buffer : buffers) {
        SCOPED_TRACE(std::to_string(buffer.frames) + " frames");
        double best = 1e9;
        for (int attempt = 0; attempt < 3 && best > buffer.allowedMs; ++attempt) {
            std::remove(output.c_str());
            const std::string command = "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + output +
                                        "' ZELTRA_AUDIO_BUFFER=" + std::to_string(buffer.frames) +
                                        " '" + ZELTRA_CLI + "' play '" + chart +
                                        "' >/dev/null 2>&1";
            ASSERT_EQ(std::system(command.c_str()), 0) << command;
            const std::vector<double> onsets = Onsets(output);
            ASSERT_EQ(onsets.size(), static_cast<size_t>(kClicks)) << "clicks heard";
            const double deviation = LargestDeviationMs(onsets);
            std::printf("%d frames, try %d: largest deviation %.3f ms\n", buffer.frames,
                        attempt + 1, deviation);
            best = std::min(best, deviation);
        }
        EXPECT_LE(best, buffer.allowedMs);
    }
}

} // namespace
} // namespace zeltra
