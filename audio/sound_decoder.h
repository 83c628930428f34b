#pragma once
// Whole-file sound decoding with libsndfile. Chart sounds are decoded once at load time, so that
// playing one never touches a file or a codec. They are kept compact, since mixing many voices
// is bound by the memory it reads: 16-bit integers for files of 16 bits or less and for codecs
// without a bit depth, floats for deeper ones; one channel for a mono file, else two.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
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

// Leaves new elements uninitialised: a sample buffer is written whole by the decoder, and
// zero-filling it first would touch every page twice.
template <typename T> struct UninitialisedAllocator : std::allocator<T> {
    template <typename U> struct rebind { using other = UninitialisedAllocator<U>; };
    UninitialisedAllocator() = default;
    template <typename U> UninitialisedAllocator(const UninitialisedAllocator<U>&) {}
    template <typename U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <typename U, typename... Args> void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

// How a decoded sound stores its samples.
enum class SampleFormat : uint8_t {
    Int16, // full scale is 32768
    Float, // full scale is 1, limited to +-64
};

// A decoded sound: immutable once published, shared by the slot that owns it and the mixer.
struct DecodedSound {
    SoundHeader header;
    int64_t frames = 0; // frames actually decoded (at most header.Frames)
    int channels = 2;   // stored: 1 for a mono file, else its first two
    SampleFormat format = SampleFormat::Int16;
    // Interleaved, (frames + 1) x channels entries in the one that `format` names: the last
    // frame is silence, so interpolation may always read one frame ahead.
    std::vector<int16_t, UninitialisedAllocator<int16_t>> int16Samples;
    std::vector<float, UninitialisedAllocator<float>> floatSamples;

    // The stored layout for a file with this header.
    static SampleFormat FormatFor(const SoundHeader& header);
    static int ChannelsFor(const SoundHeader& header);

    const void* Data() const;
    int BytesPerStoredFrame() const;
    // One sample at full scale 1; side 0 is left, 1 right (the same for mono).
    float Sample(int64_t frame, int side) const;
};

class SoundDecoder {
public:
    // Bytes per sample of a libsndfile subtype, as the file stores it.
    static int BytesPerSampleOf(int format);

    // A sound with its buffer allocated for the header's frames, not yet decoded; null when
    // that much memory is not to be had.
    static std::shared_ptr<DecodedSound> Allocate(const SoundHeader& header);

    // Opens the file once and decodes it whole; null when it cannot be opened (it is missing,
    // for one), holds no frames or cannot be decoded, or when its buffer cannot be allocated.
    // Any thread.
    static std::shared_ptr<const DecodedSound> Decode(const std::string& path);
};

} // namespace zeltra
