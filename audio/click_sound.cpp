/*
 * Synthesizes a short decaying sine tone straight into a mono 16-bit sound buffer, and returns
 * null when that buffer cannot be allocated.
 */
#include "audio/click_sound.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zeltra {

std::shared_ptr<const DecodedSound> MakeClickSound(int rate) {
    // At least 1000 Hz means at least 10 frames, so the decay's division below cannot meet zero;
    // 44100 Hz gives 441.
    rate = std::max(rate, 1000);
    SoundHeader header;
    header.Frames = static_cast<int64_t>(std::lround(kClickMs * rate / 1000));
    header.Frequency = rate;
    header.Channels = 1;
    header.Format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    header.BytesPerSample = 2;
    std::shared_ptr<DecodedSound> sound = SoundDecoder::Allocate(header);
    if (!sound)
        return nullptr;
    sound->frames = header.Frames;
    // Down to about 1 % by the end.
    const double decayPerFrame = std::log(100.0) / static_cast<double>(header.Frames);
    for (int64_t frame = 0; frame < header.Frames; ++frame) {
        const double t = static_cast<double>(frame) / rate;
        const double level = 0.8 * std::exp(-decayPerFrame * static_cast<double>(frame));
        sound->int16Samples[static_cast<size_t>(frame)] = static_cast<int16_t>(
            std::lround(32767 * level * std::sin(2 * std::numbers::pi * kClickHz * t)));
    }
    // The guard frame behind the last playable one: interpolation that reads a neighbour past the
    // end finds silence.
    sound->int16Samples[static_cast<size_t>(header.Frames)] = 0;
    return sound;
}

} // namespace zeltra
