#pragma once
// The software mixer behind the sound device: one voice per chart sound slot, each playing its
// decoded sound once at its own rate, resampled to the output rate and summed.
//
// Threads: Mix() runs on the audio thread (or on the caller's thread for an offline render).
// Every other call belongs to one controlling thread, the UI thread. The UI thread hands
// commands to the audio thread through one atomic mailbox word per voice, names each voice it
// posts to on a lock-free ring, and reads back a published cursor word. The audio thread keeps
// its own list of the voices that play or were named, so that a block costs those voices and
// not every slot; it never waits, allocates or frees.

#include "audio/mixer_kernels.h"
#include "audio/sound_decoder.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

namespace zeltra {

class Mixer {
public:
    // One voice per chart sound slot, 00 to ZZ in base 36, and one for the program's own sound
    // (the calibration's click), which no chart reaches.
    static constexpr int kVoiceCount = 36 * 36 + 1;
    static constexpr int32_t kMinFrequency = 100;
    static constexpr int32_t kMaxFrequency = 200000;

    explicit Mixer(int outputRate = 44100);
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // UI thread, only while no Mix() can run (the device is closed or paused).
    void SetOutputRate(int outputRate);
    int OutputRate() const { return outputRate_.load(std::memory_order_relaxed); }

    // UI thread. Gives the voice a new sound (null empties it), stopped at 0 and playing at the
    // sound's own rate. The previous sound is released only once no Mix() can still read it.
    void SetSound(int voice, std::shared_ptr<const DecodedSound> sound);
    // UI thread. Empties every voice; waits at most once for a Mix() in progress.
    void ClearAll();
    // UI thread.
    const DecodedSound* Sound(int voice) const;

    // UI thread. Voices without a sound ignore these.
    void Play(int voice); // once, from the current cursor (0 after a stop at 0 or an end)
    // Like Play, but the voice sounds from output frame `outputFrame` on (see OutputFrame); a
    // frame already mixed starts it at once. It counts as playing from the call. Until the frame
    // a voice that was sounding plays on where it is, and then restarts from the position given
    // with the start; one that was not waits silently. A later Play, Stop or PlayAt replaces it.
    void PlayAt(int voice, int64_t outputFrame);
    void Stop(int voice); // keeps the cursor where it is
    void SetPosition(int voice, int64_t frame);
    // Clamped to kMinFrequency..kMaxFrequency; false for a voice without a sound.
    bool SetFrequency(int voice, int32_t hz);

    // UI thread. The play cursor in frames of the sound: 0 at the start and again after the
    // sound has played to its end. Commands not yet taken up by the audio thread are counted.
    int64_t Position(int voice) const;
    int32_t Frequency(int voice) const;
    bool IsPlaying(int voice) const;
    bool AnyPlaying() const;

    // When a block last took up a start: steady-clock nanoseconds, 0 before the first. For the
    // latency figures: from a key's arrival to the voice the mixer plays.
    int64_t LastStartTaken() const { return lastStartTaken_.load(std::memory_order_relaxed); }

    // Frames mixed since the mixer was made: the output frame the next block begins with. Any
    // thread; read on the audio thread before Mix(), it is that block's first frame.
    uint64_t OutputFrame() const { return outputFrame_.load(std::memory_order_acquire); }

    // Audio thread. Writes `frames` interleaved stereo frames: the sum of the playing voices,
    // saturated to [-1, 1].
    void Mix(float* interleavedStereo, int frames);

private:
    // What the audio thread needs of a sound, copied into its voice before the sound is
    // published: mixing then reads only the voice and the samples, never the scattered sound
    // objects themselves.
    struct SoundLayout {
        const void* samples = nullptr;
        int64_t frames = 0;         // playable frames
        int64_t readableFrames = 0; // stored frames, the silent guard frame included
        int channels = 2;
        int bytesPerFrame = 4;
        SampleFormat format = SampleFormat::Int16;
    };

    struct Voice {
        std::atomic<const DecodedSound*> sound{nullptr};
        std::atomic<uint64_t> mailbox{0};   // pending commands, see mixer.cpp
        std::atomic<uint64_t> published{0}; // playing bit | cursor frame
        std::atomic<int32_t> frequency{44100};
        // The output frame of the latest PlayAt: written before its command is posted, so the
        // mailbox's release carries it to the audio thread.
        std::atomic<uint64_t> due{0};
        // The voice is named on the ring and not yet taken off it. Set by the UI thread, cleared
        // by the audio thread, only ever exchanged: see Post.
        std::atomic<bool> queued{false};
        // Audio thread only, whatever `sound` holds: the voice is on the active list.
        bool listed = false;
        // Owned by the audio thread, or by the UI thread while `sound` is null and no Mix() is
        // in progress.
        uint64_t cursor = 0; // 32.32 fixed-point frame position
        uint32_t playing = 0;
        // The output frame it starts sounding at; one at or before the block's first plays
        // from there.
        uint64_t startFrame = 0;
        // Until startFrame the voice plays on from `cursor`, then from startCursor.
        uint64_t startCursor = 0;
        bool carry = false;
        uint64_t step = 0; // cursor advance per output frame, for the rates below
        int32_t stepFrequency = 0;
        int stepOutputRate = 0;
        SoundLayout layout;
    };

    void Post(int voice, uint64_t command);
    // audio thread
    // Lists the voices named on the ring since the last block, keeping the list in voice order.
    void TakeArrivals();
    // True when the commands started the voice.
    static bool TakeCommands(Voice& v, uint64_t firstFrame);
    // The part of a block before a start that waits inside or beyond it; returns its frames.
    static int MixBeforeStart(Voice& v, float* out, int frames, uint64_t firstFrame,
                              PrefetchAhead& ahead);
    static void UpdateStep(Voice& v, int outputRate);
    // The samples the voice reads in a block of `frames`.
    static PrefetchAhead BlockRange(const Voice& v, int frames);
    // Returns once no Mix() that started before the call is still running.
    void WaitForMixToPass() const;
    static void Reset(Voice& v, const DecodedSound* sound);
    static void MixVoice(Voice& v, float* out, int frames, PrefetchAhead& ahead);

    // Never overflows: it holds at most one unread entry per voice (see Post).
    static constexpr uint32_t kRingSize = 2048;
    static_assert((kRingSize & (kRingSize - 1)) == 0 && kRingSize >= kVoiceCount);
    static_assert(kVoiceCount <= 65536, "ring entries are 16-bit voice numbers");

    std::array<Voice, kVoiceCount> voices_;
    std::array<std::shared_ptr<const DecodedSound>, kVoiceCount> owners_; // UI thread
    // Voice numbers from the UI thread (the one producer) to the audio thread (the one consumer).
    std::array<uint16_t, kRingSize> ring_{};
    alignas(64) std::atomic<uint32_t> ringWrite_{0}; // entries written; stored by the UI thread
    // Audio thread.
    alignas(64) uint32_t ringRead_ = 0; // entries taken
    // The listed voices in voice order; after the block's commands, the ones that play.
    std::array<Voice*, kVoiceCount> active_{};
    std::array<Voice*, kVoiceCount> arrivals_{}; // voices newly listed this block
    int activeCount_ = 0;
    std::atomic<int> outputRate_;
    std::atomic<int64_t> lastStartTaken_{0};
    // Stored by the audio thread only, at the end of each block.
    std::atomic<uint64_t> outputFrame_{0};
    // Odd while a Mix() runs; lets the UI thread know when a sound it unpublished is unused.
    std::atomic<uint64_t> mixEpoch_{0};
};

} // namespace zeltra
