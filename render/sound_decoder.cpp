#include "render/sound_decoder.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <new>

namespace zeltra {
namespace {

// Beyond this a "sound" is no keysound or background track but a broken header.
constexpr int64_t kMaxFrames = int64_t{1} << 28;
constexpr sf_count_t kChunkFrames = 4096;
// Far above full scale, far below anything that could overflow when 256 voices are summed.
constexpr float kSampleLimit = 64.0f;

class SndFile {
public:
    explicit SndFile(const std::string& path) { file_ = sf_open(path.c_str(), SFM_READ, &info_); }
    ~SndFile() {
        if (file_)
            sf_close(file_);
    }
    SndFile(const SndFile&) = delete;
    SndFile& operator=(const SndFile&) = delete;

    SNDFILE* get() const { return file_; }
    const SF_INFO& info() const { return info_; }

private:
    SF_INFO info_{};
    SNDFILE* file_ = nullptr;
};

std::optional<SoundHeader> HeaderOf(const SndFile& file) {
    if (!file.get())
        return std::nullopt;
    const SF_INFO& info = file.info();
    if (info.frames <= 0 || info.frames > kMaxFrames || info.channels <= 0 || info.samplerate <= 0)
        return std::nullopt;
    SoundHeader header;
    header.Frames = info.frames;
    header.Frequency = info.samplerate;
    header.Channels = info.channels;
    header.Format = info.format;
    header.BytesPerSample = SoundDecoder::BytesPerSampleOf(info.format);
    return header;
}

// Reads up to `frames` frames, going on after short reads; returns how many were read.
sf_count_t ReadFrames(SNDFILE* file, float* out, int channels, sf_count_t frames) {
    sf_count_t total = 0;
    while (total < frames) {
        const sf_count_t got = sf_readf_float(file, out + total * channels, frames - total);
        if (got <= 0)
            break;
        total += got;
    }
    return total;
}

sf_count_t ReadAsStereo(SNDFILE* file, int channels, sf_count_t frames, float* out) {
    if (channels == 2)
        return ReadFrames(file, out, 2, frames);
    if (channels == 1) {
        // Read into the front half, then spread backwards so nothing is overwritten unread.
        const sf_count_t got = ReadFrames(file, out, 1, frames);
        for (sf_count_t i = got; i-- > 0;) {
            out[2 * i + 1] = out[i];
            out[2 * i] = out[i];
        }
        return got;
    }
    std::vector<float> chunk(static_cast<size_t>(kChunkFrames * channels));
    sf_count_t total = 0;
    while (total < frames) {
        const sf_count_t want = std::min(kChunkFrames, frames - total);
        const sf_count_t got = ReadFrames(file, chunk.data(), channels, want);
        for (sf_count_t i = 0; i < got; ++i) {
            out[2 * (total + i)] = chunk[static_cast<size_t>(i * channels)];
            out[2 * (total + i) + 1] = chunk[static_cast<size_t>(i * channels + 1)];
        }
        total += got;
        if (got < want)
            break;
    }
    return total;
}

// Reads the whole of an open file into a buffer allocated for its header.
bool ReadInto(const SndFile& file, DecodedSound& sound) {
    const SoundHeader& header = sound.header;
    if (sound.samples.size() != static_cast<size_t>(header.Frames + 1) * 2)
        return false;
    float* out = sound.samples.data();
    const sf_count_t got = ReadAsStereo(file.get(), header.Channels, header.Frames, out);
    if (got <= 0)
        return false;
    sound.frames = got;
    // Float files may hold anything; the mixer's sums and differences must stay finite.
    const size_t decoded = static_cast<size_t>(got) * 2;
    for (size_t i = 0; i < decoded; ++i) {
        const float sample = out[i];
        out[i] = std::isfinite(sample) ? std::clamp(sample, -kSampleLimit, kSampleLimit) : 0.0f;
    }
    // Silence behind the last frame read: the guard frame, and whatever a short read left.
    std::fill(out + decoded, out + sound.samples.size(), 0.0f);
    return true;
}

} // namespace

int SoundDecoder::BytesPerSampleOf(int format) {
    switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_ULAW:
    case SF_FORMAT_ALAW:
    case SF_FORMAT_DPCM_8:
        return 1;
    case SF_FORMAT_PCM_24:
    case SF_FORMAT_DWVW_24:
    case SF_FORMAT_ALAC_20:
    case SF_FORMAT_ALAC_24:
        return 3;
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT:
    case SF_FORMAT_ALAC_32:
        return 4;
    case SF_FORMAT_DOUBLE:
        return 8;
    default:
        // 16-bit PCM and every codec that has no bit depth of its own (ADPCM, Vorbis, MPEG).
        return 2;
    }
}

std::optional<SoundHeader> SoundDecoder::Probe(const std::string& path) {
    const SndFile file(path);
    return HeaderOf(file);
}

std::shared_ptr<DecodedSound> SoundDecoder::Allocate(const SoundHeader& header) {
    auto sound = std::make_shared<DecodedSound>();
    sound->header = header;
    try {
        sound->samples.resize(static_cast<size_t>(header.Frames + 1) * 2);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return sound;
}

bool SoundDecoder::DecodeInto(const std::string& path, DecodedSound& sound) {
    const SndFile file(path);
    const std::optional<SoundHeader> header = HeaderOf(file);
    const SoundHeader& expected = sound.header;
    if (!header || header->Frames != expected.Frames || header->Channels != expected.Channels)
        return false;
    return ReadInto(file, sound);
}

std::shared_ptr<const DecodedSound> SoundDecoder::Decode(const std::string& path) {
    const SndFile file(path);
    const std::optional<SoundHeader> header = HeaderOf(file);
    if (!header)
        return nullptr;
    std::shared_ptr<DecodedSound> sound = Allocate(*header);
    if (!sound || !ReadInto(file, *sound))
        return nullptr;
    return sound;
}

} // namespace zeltra
