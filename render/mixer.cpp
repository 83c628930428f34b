#include "render/mixer.h"

#include "render/mixer_kernels.h"

#include <algorithm>
#include <cstring>
#include <thread>

namespace zeltra {
namespace {

// Mailbox word: the latest requested value of each field since the audio thread last looked.
// Merging field by field keeps e.g. "stop, position 0, play" one restart however the calls fall
// between two audio blocks.
constexpr uint64_t kPending = uint64_t{1} << 63;
constexpr uint64_t kHasPlay = uint64_t{1} << 62;
constexpr uint64_t kPlayOn = uint64_t{1} << 61;
constexpr uint64_t kHasPos = uint64_t{1} << 60;
constexpr uint64_t kPosMask = (uint64_t{1} << 48) - 1;

// Published word: playing bit and the whole frame of the cursor.
constexpr uint64_t kPublishedPlaying = uint64_t{1} << 63;

// More retries than a UI thread can post commands within one block; what is left over is
// taken up by the next block.
constexpr int kMailboxRetries = 8;

constexpr int kChunkFrames = 4096;

uint64_t Merge(uint64_t old, uint64_t command) {
    uint64_t merged = kPending | old;
    if (command & kHasPlay)
        merged = (merged & ~kPlayOn) | (command & (kHasPlay | kPlayOn));
    if (command & kHasPos)
        merged = (merged & ~kPosMask) | (command & (kHasPos | kPosMask));
    return merged;
}

uint64_t PublishedWord(uint32_t playing, uint64_t cursor) {
    return (playing ? kPublishedPlaying : 0) | (cursor >> 32);
}

bool ValidVoice(int voice) {
    return voice >= 0 && voice < Mixer::kVoiceCount;
}

int32_t ClampFrequency(int32_t hz) {
    return std::clamp(hz, Mixer::kMinFrequency, Mixer::kMaxFrequency);
}

// One voice's frames from a source stored as T.
template <typename T, typename Samples>
void AddVoice(float* out, const Samples& samples, int channels, uint64_t cursor, uint64_t step,
              int count) {
    const T* src = samples.data();
    if (step == (uint64_t{1} << 32) && static_cast<uint32_t>(cursor) == 0) {
        AddFrames(out, src + channels * static_cast<int64_t>(cursor >> 32), channels, count);
    } else {
        const auto srcFrames = static_cast<int64_t>(samples.size() / static_cast<size_t>(channels));
        AddResampled(out, src, srcFrames, channels, cursor, step, count);
    }
}

} // namespace

Mixer::Mixer(int outputRate) : outputRate_(std::max(1, outputRate)) {}

Mixer::~Mixer() = default;

void Mixer::SetOutputRate(int outputRate) {
    outputRate_.store(std::max(1, outputRate), std::memory_order_relaxed);
}

void Mixer::WaitForMixToPass() const {
    // Sequentially consistent with the pointer exchange before it and with Mix(): either this
    // sees the Mix() running, or that Mix() sees the pointer already cleared.
    const uint64_t epoch = mixEpoch_.load(std::memory_order_seq_cst);
    if ((epoch & 1) == 0)
        return;
    // One block of mixing: well under a millisecond.
    while (mixEpoch_.load(std::memory_order_acquire) == epoch)
        std::this_thread::yield();
}

void Mixer::Reset(Voice& v, const DecodedSound* sound) {
    v.mailbox.store(0, std::memory_order_relaxed);
    v.published.store(0, std::memory_order_relaxed);
    v.cursor = 0;
    v.playing = 0;
    v.frequency.store(sound ? ClampFrequency(sound->header.Frequency) : 44100,
                      std::memory_order_relaxed);
}

void Mixer::SetSound(int voice, std::shared_ptr<const DecodedSound> sound) {
    if (!ValidVoice(voice))
        return;
    Voice& v = voices_[static_cast<size_t>(voice)];
    if (v.sound.exchange(nullptr, std::memory_order_seq_cst))
        WaitForMixToPass();
    // The voice is ours now: the audio thread skips it while its sound is null.
    Reset(v, sound.get());
    v.sound.store(sound.get(), std::memory_order_release);
    owners_[static_cast<size_t>(voice)] = std::move(sound);
}

void Mixer::ClearAll() {
    bool anyPublished = false;
    for (Voice& v : voices_)
        anyPublished |= v.sound.exchange(nullptr, std::memory_order_seq_cst) != nullptr;
    if (anyPublished)
        WaitForMixToPass();
    for (size_t i = 0; i < voices_.size(); ++i) {
        Reset(voices_[i], nullptr);
        owners_[i].reset();
    }
}

const DecodedSound* Mixer::Sound(int voice) const {
    return ValidVoice(voice) ? owners_[static_cast<size_t>(voice)].get() : nullptr;
}

void Mixer::Post(int voice, uint64_t command) {
    std::atomic<uint64_t>& mailbox = voices_[static_cast<size_t>(voice)].mailbox;
    uint64_t old = mailbox.load(std::memory_order_relaxed);
    while (!mailbox.compare_exchange_weak(old, Merge(old, command), std::memory_order_release,
                                          std::memory_order_relaxed)) {
    }
}

void Mixer::Play(int voice) {
    if (Sound(voice))
        Post(voice, kHasPlay | kPlayOn);
}

void Mixer::Stop(int voice) {
    if (Sound(voice))
        Post(voice, kHasPlay);
}

void Mixer::SetPosition(int voice, int64_t frame) {
    const DecodedSound* sound = Sound(voice);
    if (!sound)
        return;
    const int64_t clamped = std::clamp<int64_t>(frame, 0, sound->frames);
    Post(voice, kHasPos | static_cast<uint64_t>(clamped));
}

bool Mixer::SetFrequency(int voice, int32_t hz) {
    if (!Sound(voice))
        return false;
    voices_[static_cast<size_t>(voice)].frequency.store(ClampFrequency(hz),
                                                        std::memory_order_relaxed);
    return true;
}

int64_t Mixer::Position(int voice) const {
    if (!Sound(voice))
        return 0;
    const Voice& v = voices_[static_cast<size_t>(voice)];
    // The audio thread publishes before it clears the mailbox, so one of the two is current.
    const uint64_t pending = v.mailbox.load(std::memory_order_acquire);
    if (pending & kHasPos)
        return static_cast<int64_t>(pending & kPosMask);
    return static_cast<int64_t>(v.published.load(std::memory_order_acquire) & ~kPublishedPlaying);
}

int32_t Mixer::Frequency(int voice) const {
    if (!Sound(voice))
        return 0;
    return voices_[static_cast<size_t>(voice)].frequency.load(std::memory_order_relaxed);
}

bool Mixer::IsPlaying(int voice) const {
    if (!Sound(voice))
        return false;
    const Voice& v = voices_[static_cast<size_t>(voice)];
    const uint64_t pending = v.mailbox.load(std::memory_order_acquire);
    if (pending & kHasPlay)
        return (pending & kPlayOn) != 0;
    return (v.published.load(std::memory_order_acquire) & kPublishedPlaying) != 0;
}

bool Mixer::AnyPlaying() const {
    for (int voice = 0; voice < kVoiceCount; ++voice) {
        if (IsPlaying(voice))
            return true;
    }
    return false;
}

void Mixer::Mix(float* interleavedStereo, int frames) {
    if (frames <= 0)
        return;
    // Sequentially consistent, like the sound loads below: see WaitForMixToPass.
    mixEpoch_.fetch_add(1, std::memory_order_seq_cst);

    std::memset(interleavedStereo, 0, sizeof(float) * 2 * static_cast<size_t>(frames));
    const int outputRate = outputRate_.load(std::memory_order_relaxed);
    int playingCount = 0;
    for (Voice& v : voices_) {
        const DecodedSound* sound = v.sound.load(std::memory_order_seq_cst);
        if (!sound)
            continue;
        TakeCommands(v);
        if (v.playing)
            playing_[static_cast<size_t>(playingCount++)] = {&v, sound};
    }
    for (int k = 0; k < playingCount; ++k) {
        // Each voice reads a few kilobytes that no prefetcher has seen coming: ask for the next
        // voice's frames while this one is mixed.
        if (k + 1 < playingCount)
            PrefetchBlock(playing_[static_cast<size_t>(k + 1)], frames, outputRate);
        auto [v, sound] = playing_[static_cast<size_t>(k)];
        // In chunks, so that step x frames cannot overflow the 64-bit cursor.
        for (int done = 0; done < frames && v->playing; done += kChunkFrames) {
            MixVoice(*v, *sound, interleavedStereo + 2 * done,
                     std::min(kChunkFrames, frames - done), outputRate);
        }
        v->published.store(PublishedWord(v->playing, v->cursor), std::memory_order_release);
    }

    Saturate(interleavedStereo, 2 * frames);
    mixEpoch_.fetch_add(1, std::memory_order_release);
}

void Mixer::TakeCommands(Voice& v) {
    uint64_t command = v.mailbox.load(std::memory_order_acquire);
    for (int attempt = 0; command != 0 && attempt < kMailboxRetries; ++attempt) {
        // Applying a merged word again is harmless: it holds the latest value of each field.
        if (command & kHasPos)
            v.cursor = (command & kPosMask) << 32;
        if (command & kHasPlay)
            v.playing = (command & kPlayOn) ? 1 : 0;
        v.published.store(PublishedWord(v.playing, v.cursor), std::memory_order_release);
        if (v.mailbox.compare_exchange_strong(command, 0, std::memory_order_acq_rel))
            break;
    }
}

void Mixer::PrefetchBlock(const PlayingVoice& next, int frames, int outputRate) {
    const Voice& v = *next.first;
    const double ratio = static_cast<double>(v.frequency.load(std::memory_order_relaxed)) /
                         static_cast<double>(outputRate);
    const DecodedSound& sound = *next.second;
    const int64_t first = static_cast<int64_t>(v.cursor >> 32);
    const int64_t count =
        std::min<int64_t>(static_cast<int64_t>(ratio * frames) + 2, sound.frames - first + 1);
    const int bytesPerFrame = sound.BytesPerStoredFrame();
    Prefetch(static_cast<const char*>(sound.Data()) + first * bytesPerFrame, count * bytesPerFrame);
}

void Mixer::MixVoice(Voice& v, const DecodedSound& sound, float* out, int frames, int outputRate) {
    const int32_t hz = v.frequency.load(std::memory_order_relaxed);
    if (hz != v.stepFrequency || outputRate != v.stepOutputRate) {
        // A 64-bit division per change, not per block.
        v.step = (static_cast<uint64_t>(hz) << 32) / static_cast<uint64_t>(outputRate);
        v.stepFrequency = hz;
        v.stepOutputRate = outputRate;
    }
    const uint64_t step = v.step;
    const uint64_t end = static_cast<uint64_t>(sound.frames) << 32;
    if (step == 0 || v.cursor >= end) {
        v.cursor = 0;
        v.playing = 0;
        return;
    }
    // Output frames until the cursor reaches the end; only worked out near the end.
    int count = frames;
    bool ends = false;
    if (v.cursor + step * static_cast<uint64_t>(frames) >= end) {
        const uint64_t remaining = (end - v.cursor + step - 1) / step;
        if (remaining <= static_cast<uint64_t>(frames)) {
            count = static_cast<int>(remaining);
            ends = true;
        }
    }
    if (sound.format == SampleFormat::Int16)
        AddVoice<int16_t>(out, sound.int16Samples, sound.channels, v.cursor, step, count);
    else
        AddVoice<float>(out, sound.floatSamples, sound.channels, v.cursor, step, count);
    if (ends) {
        // Played to its end: a once-only buffer rests at 0, not playing.
        v.cursor = 0;
        v.playing = 0;
    } else {
        v.cursor += step * static_cast<uint64_t>(count);
    }
}

} // namespace zeltra
