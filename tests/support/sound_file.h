#pragma once
// Sound files for the sound tests: a known signal in any format libsndfile writes.

#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

namespace zeltra::test {

// The fixture signal: a sine of 100 frames per period, a different phase and level per channel.
inline constexpr double kAmplitude = 0.5;

inline double SampleValue(int64_t frame, int channel) {
    const double phase = 2 * std::numbers::pi * static_cast<double>(frame) / 100.0;
    return kAmplitude / (1 + channel) * std::sin(phase + channel);
}

// Writes `frames` of the fixture signal in `format` (libsndfile's); false when it could not.
inline bool WriteSoundFile(const std::string& path, int format, int channels, int rate,
                           int64_t frames) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file)
        return false;
    std::vector<double> samples(static_cast<size_t>(frames * channels));
    for (int64_t i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c)
            samples[static_cast<size_t>(i * channels + c)] = SampleValue(i, c);
    }
    const sf_count_t written = sf_writef_double(file, samples.data(), frames);
    return sf_close(file) == 0 && written == frames;
}

} // namespace zeltra::test
