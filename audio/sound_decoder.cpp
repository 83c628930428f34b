#include "audio/sound_decoder.h"

#include "base/regular_file.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <optional>

namespace zeltra {
namespace {

// Beyond this a "sound" is no keysound or background track but a broken header.
constexpr int64_t kMaxFrames = int64_t{1} << 28;
constexpr sf_count_t kChunkFrames = 4096;
// Far above full scale, far below anything that could overflow when every voice is summed.
constexpr float kSampleLimit = 64.0f;

class SndFile {
public:
    explicit SndFile(const std::string& path) {
        // libsndfile closes the checked descriptor, also when it cannot read the file.
        if (FileDescriptor fd = OpenRegularFile(path))
            file_ = sf_open_fd(fd.release(), SFM_READ, &info_, SF_TRUE);
    }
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

sf_count_t ReadSome(SNDFILE* file, float* out, sf_count_t frames) {
    return sf_readf_float(file, out, frames);
}

sf_count_t ReadSome(SNDFILE* file, int16_t* out, sf_count_t frames) {
    return sf_readf_short(file, out, frames);
}

// Reads up to `frames` frames, going on after short reads; returns how many were read.
template <typename T>
sf_count_t ReadFrames(SNDFILE* file, T* out, int channels, sf_count_t frames) {
    sf_count_t total = 0;
    while (total < frames) {
        const sf_count_t got = ReadSome(file, out + total * channels, frames - total);
        if (got <= 0)
            break;
        total += got;
    }
    return total;
}

// Reads mono and stereo files as they are, and the first two channels of any others.
template <typename T>
sf_count_t ReadStored(SNDFILE* file, int channels, sf_count_t frames, T* out) {
    if (channels <= 2)
        return ReadFrames(file, out, channels, frames);
    std::vector<T> chunk(static_cast<size_t>(kChunkFrames * channels));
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

size_t StoredSamples(const DecodedSound& sound) {
    return static_cast<size_t>(sound.header.Frames + 1) * static_cast<size_t>(sound.channels);
}

// Reads the whole of an open file into a buffer allocated for its header.
bool ReadInto(const SndFile& file, DecodedSound& sound) {
    const SoundHeader& header = sound.header;
    const size_t size = StoredSamples(sound);
    sf_count_t got = 0;
    size_t decoded = 0;
    if (sound.format == SampleFormat::Int16) {
        if (sound.int16Samples.size() != size)
            return false;
        // Lossy codecs decode to floats that may overshoot full scale: clip, do not wrap.
        sf_command(file.get(), SFC_SET_CLIPPING, nullptr, SF_TRUE);
        int16_t* out = sound.int16Samples.data();
        got = ReadStored(file.get(), header.Channels, header.Frames, out);
        decoded = static_cast<size_t>(std::max<sf_count_t>(got, 0)) * sound.channels;
        std::fill(out + decoded, out + size, int16_t{0});
    } else {
        if (sound.floatSamples.size() != size)
            return false;
        float* out = sound.floatSamples.data();
        got = ReadStored(file.get(), header.Channels, header.Frames, out);
        decoded = static_cast<size_t>(std::max<sf_count_t>(got, 0)) * sound.channels;
        // Float files may hold anything; the mixer's sums and differences must stay finite.
        for (size_t i = 0; i < decoded; ++i) {
            const float sample = out[i];
            out[i] = std::isfinite(sample) ? std::clamp(sample, -kSampleLimit, kSampleLimit) : 0.0f;
        }
        // Silence behind the last frame read: the guard frame, and whatever a short read left.
        std::fill(out + decoded, out + size, 0.0f);
    }
    if (got <= 0)
        return false;
    sound.frames = got;
    return true;
}

} // namespace

SampleFormat DecodedSound::FormatFor(const SoundHeader& header) {
    // Deeper samples keep their precision and any headroom above full scale.
    return header.BytesPerSample <= 2 ? SampleFormat::Int16 : SampleFormat::Float;
}

int DecodedSound::ChannelsFor(const SoundHeader& header) {
    return header.Channels == 1 ? 1 : 2;
}

const void* DecodedSound::Data() const {
    if (format == SampleFormat::Int16)
        return int16Samples.data();
    return floatSamples.data();
}

int DecodedSound::BytesPerStoredFrame() const {
    return channels * (format == SampleFormat::Int16 ? 2 : 4);
}

float DecodedSound::Sample(int64_t frame, int side) const {
    const size_t index = static_cast<size_t>(frame * channels + (channels == 2 ? side : 0));
    if (format == SampleFormat::Int16)
        return static_cast<float>(int16Samples[index]) * (1.0f / 32768.0f);
    return floatSamples[index];
}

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

std::shared_ptr<DecodedSound> SoundDecoder::Allocate(const SoundHeader& header) {
    auto sound = std::make_shared<DecodedSound>();
    sound->header = header;
    sound->channels = DecodedSound::ChannelsFor(header);
    sound->format = DecodedSound::FormatFor(header);
    try {
        if (sound->format == SampleFormat::Int16)
            sound->int16Samples.resize(StoredSamples(*sound));
        else
            sound->floatSamples.resize(StoredSamples(*sound));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return sound;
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
