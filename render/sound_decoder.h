#pragma once
// Whole-file sound decoding with libsndfile. Chart sounds are decoded once at load time into
// stereo float frames, so that playing one never touches a file or a codec.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zeltra {

// What a file's header says, in the file's own format.
struct SoundHeader {
    int64_t Frames = 0;
    int32_t Frequency = 0; // the file's sample rate
    int Channels = 0;
    int Format = 0;         // libsndfile SF_FORMAT_* (major | subtype)
    int BytesPerSample = 0; // of the file's subtype; 2 for codecs without a bit depth

    int BytesPerFrame() const { return Channels * BytesPerSample; }
    // Data length in bytes of the file's own format; play cursors are measured in it.
    double Bytes() const { return static_cast<double>(Frames) * BytesPerFrame(); }
};

// A decoded sound: immutable once built, shared by the slot that owns it and the mixer.
struct DecodedSound {
    SoundHeader header;
    int64_t frames = 0; // stereo frames actually decoded (at most header.Frames)
    // Interleaved left/right, frames + 1 entries: the last is silence, so interpolation may
    // always read one frame ahead.
    std::vector<float> samples;
};

class SoundDecoder {
public:
    // Bytes per sample of a libsndfile subtype, as the file stores it.
    static int BytesPerSampleOf(int format);

    // Opens the file, reads its header and closes it again; nothing is decoded.
    // Empty when the file cannot be opened or holds no frames.
    static std::optional<SoundHeader> Probe(const std::string& path);

    // Decodes the whole file; null when it cannot be opened or decoded.
    static std::shared_ptr<const DecodedSound> Decode(const std::string& path);
};

} // namespace zeltra
