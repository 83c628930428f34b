#include "audio/mixer.h"

#include "audio/mixer_kernels.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include <utility>

namespace zeltra {
namespace {

// Mailbox word: the latest requested value of each field since the audio thread last looked.
// Merging field by field keeps e.g. "stop, position 0, play" one restart however the calls fall
// between two audio blocks.
constexpr uint64_t kPending = uint64_t{1} << 63;
constexpr uint64_t kHasPlay = uint64_t{1} << 62;
constexpr uint64_t kPlayOn = uint64_t{1} << 61;
constexpr uint64_t kHasPos = uint64_t{1} << 60;
// With kHasPlay: the start waits for the voice's `due` frame. Travels with the play field, so a
// later Play or Stop drops it.
constexpr uint64_t kPlayAtDue = uint64_t{1} << 59;
constexpr uint64_t kPosMask = (uint64_t{1} << 48) - 1;

// Published word: playing bit and the whole frame of the cursor.
constexpr uint64_t kPublishedPlaying = uint64_t{1} << 63;

// More retries than a UI thread can post commands within one block; what is left over is
// taken up by the next block.
constexpr int kMailboxRetries = 8;

// A voice is mixed in chunks, so that step x frames cannot overflow the 64-bit cursor.
constexpr int kChunkFrames = 4096;
// Bytes of the next voice asked for at once, before the loops spread out the rest.
constexpr int64_t kPrefetchLead = 4 * 64;

uint64_t Merge(uint64_t old, uint64_t command) {
    uint64_t merged = kPending | old;
    if (command & kHasPlay)
        merged = (merged & ~(kPlayOn | kPlayAtDue)) | (command & (kHasPlay | kPlayOn | kPlayAtDue));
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
template <typename T>
void AddVoice(float* out, const T* src, int64_t srcFrames, int channels, uint64_t cursor,
              uint64_t step, int count, PrefetchAhead& ahead) {
    if (step == (uint64_t{1} << 32) && static_cast<uint32_t>(cursor) == 0)
        AddFrames(out, src + channels * static_cast<int64_t>(cursor >> 32), channels, count,
                  &ahead);
    else
        AddResampled(out, src, srcFrames, channels, cursor, step, count, &ahead);
}

void PrefetchUpTo(PrefetchAhead& ahead, int64_t bytes) {
    const int64_t now = std::min(bytes, ahead.end - ahead.next);
    if (now <= 0)
        return;
    Prefetch(ahead.next, now);
    ahead.next += now;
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

// Leaves `queued` and `listed` alone: they say where the voice is named, which holds whatever
// sound the voice has, and rewriting them would lose or double a name.
void Mixer::Reset(Voice& v, const DecodedSound* sound) {
    v.layout = {};
    if (sound) {
        v.layout.samples = sound->Data();
        v.layout.frames = sound->frames;
        v.layout.channels = sound->channels;
        v.layout.bytesPerFrame = sound->BytesPerStoredFrame();
        v.layout.format = sound->format;
        const size_t stored = sound->format == SampleFormat::Int16 ? sound->int16Samples.size()
                                                                   : sound->floatSamples.size();
        v.layout.readableFrames =
            static_cast<int64_t>(stored / static_cast<size_t>(sound->channels));
    }
    v.mailbox.store(0, std::memory_order_relaxed);
    v.published.store(0, std::memory_order_relaxed);
    v.due.store(0, std::memory_order_relaxed);
    v.cursor = 0;
    v.playing = 0;
    v.startFrame = 0;
    v.startCursor = 0;
    v.carry = false;
    v.frequency.store(sound ? ClampFrequency(sound->header.Frequency) : 44100,
                      std::memory_order_relaxed);
}

void Mixer::SetSound(int voice, std::shared_ptr<const DecodedSound> sound) {
    if (!ValidVoice(voice))
        return;
    Voice& v = voices_[static_cast<size_t>(voice)];
    if (v.sound.exchange(nullptr, std::memory_order_seq_cst))
        WaitForMixToPass();
    // The voice is ours now: the audio thread skips it while its sound is null. It may still be
    // on the ring or the active list; that stays as it is, and the audio thread drops the voice
    // or finds it stopped.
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
    Voice& v = voices_[static_cast<size_t>(voice)];
    uint64_t old = v.mailbox.load(std::memory_order_relaxed);
    while (!v.mailbox.compare_exchange_weak(old, Merge(old, command), std::memory_order_release,
                                            std::memory_order_relaxed)) {
    }
    // Then the flag. The audio thread clears it as it takes the voice off the ring, and reads
    // the mailbox only after that. Every write of `queued` is an exchange, so all of them fall
    // in one order and each acquires what the ones before it released:
    // - ours before the clear of the entry on the ring (it returns true): that clear acquires
    //   it, and the mailbox read after the clear sees this command;
    // - ours after the clear (it returns false): that read may come too early, so the voice
    //   goes on the ring again and the next block takes the command.
    // No seq_cst needed: the two threads meet on this one atomic, not across two.
    if (v.queued.exchange(true, std::memory_order_acq_rel))
        return; // named already, and not yet taken off the ring
    // The ring cannot overflow: a voice goes on again only once the audio thread has read its
    // last entry (it clears the flag after that read, and our exchange acquired the clear), so
    // the entries not yet read belong to different voices, fewer than kRingSize of them.
    const uint32_t write = ringWrite_.load(std::memory_order_relaxed);
    ring_[write & (kRingSize - 1)] = static_cast<uint16_t>(voice);
    ringWrite_.store(write + 1, std::memory_order_release);
}

void Mixer::Play(int voice) {
    if (Sound(voice))
        Post(voice, kHasPlay | kPlayOn);
}

void Mixer::PlayAt(int voice, int64_t outputFrame) {
    if (!Sound(voice))
        return;
    // Relaxed: the release of the mailbox exchange in Post publishes it with the command. A
    // second PlayAt may overwrite it before the audio thread reads it; that one's command is
    // then still to come, so the voice ends up with the latest frame either way.
    voices_[static_cast<size_t>(voice)].due.store(
        static_cast<uint64_t>(std::max<int64_t>(outputFrame, 0)), std::memory_order_relaxed);
    Post(voice, kHasPlay | kPlayOn | kPlayAtDue);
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
    // Only this thread stores it.
    const uint64_t firstFrame = outputFrame_.load(std::memory_order_relaxed);
    TakeArrivals();
    bool startsTaken = false;
    // Only listed voices can play or have commands. The list keeps voice order, so the voices
    // are summed in the same order as always and the same commands give the same samples.
    int playingCount = 0;
    for (int k = 0; k < activeCount_; ++k) {
        Voice& v = *active_[static_cast<size_t>(k)];
        // Emptied or being given a new sound: the UI thread owns the voice. It is named again
        // on its next command.
        if (v.sound.load(std::memory_order_seq_cst)) {
            startsTaken |= TakeCommands(v, firstFrame);
            if (v.playing) {
                UpdateStep(v, outputRate);
                active_[static_cast<size_t>(playingCount++)] = &v;
                continue;
            }
        }
        // Stopped, or just played to its end: a later command names it again.
        v.listed = false;
    }
    activeCount_ = playingCount;
    if (startsTaken)
        lastStartTaken_.store(std::chrono::steady_clock::now().time_since_epoch().count(),
                              std::memory_order_relaxed);
    // Each voice reads a few kilobytes that no hardware prefetcher has seen coming: the next
    // voice's frames are asked for while this one is mixed.
    if (playingCount > 0) {
        PrefetchAhead first = BlockRange(*active_[0], frames);
        PrefetchUpTo(first, kPrefetchLead);
    }
    for (int k = 0; k < playingCount; ++k) {
        Voice& v = *active_[static_cast<size_t>(k)];
        PrefetchAhead ahead = k + 1 < playingCount
                                  ? BlockRange(*active_[static_cast<size_t>(k + 1)], frames)
                                  : PrefetchAhead{};
        PrefetchUpTo(ahead, kPrefetchLead);
        const int before = v.startFrame > firstFrame
                               ? MixBeforeStart(v, interleavedStereo, frames, firstFrame, ahead)
                               : 0;
        for (int done = before; done < frames && v.playing; done += kChunkFrames)
            MixVoice(v, interleavedStereo + 2 * done, std::min(kChunkFrames, frames - done), ahead);
        PrefetchUpTo(ahead, ahead.end - ahead.next);
        v.published.store(PublishedWord(v.playing, v.cursor), std::memory_order_release);
    }

    Saturate(interleavedStereo, 2 * frames);
    outputFrame_.store(firstFrame + static_cast<uint64_t>(frames), std::memory_order_release);
    mixEpoch_.fetch_add(1, std::memory_order_release);
}

void Mixer::TakeArrivals() {
    // Pairs with the UI thread's store after it wrote the entries.
    const uint32_t written = ringWrite_.load(std::memory_order_acquire);
    int count = 0;
    for (; ringRead_ != written; ++ringRead_) {
        Voice& v = voices_[ring_[ringRead_ & (kRingSize - 1)]];
        // Cleared before the mailbox is read (in Mix, after this): see Post.
        v.queued.exchange(false, std::memory_order_acq_rel);
        if (!v.listed) {
            v.listed = true;
            arrivals_[static_cast<size_t>(count++)] = &v;
        }
    }
    if (count == 0)
        return;
    // Merged from the back into the list, which is in voice order already: a sort of the
    // arrivals alone, not of every voice that plays.
    std::sort(arrivals_.begin(), arrivals_.begin() + count);
    int kept = activeCount_ - 1;
    int added = count - 1;
    for (int at = activeCount_ + count - 1; added >= 0; --at) {
        const bool keptLast =
            kept >= 0 && active_[static_cast<size_t>(kept)] > arrivals_[static_cast<size_t>(added)];
        active_[static_cast<size_t>(at)] = keptLast ? active_[static_cast<size_t>(kept--)]
                                                    : arrivals_[static_cast<size_t>(added--)];
    }
    activeCount_ += count;
}

bool Mixer::TakeCommands(Voice& v, uint64_t firstFrame) {
    uint64_t command = v.mailbox.load(std::memory_order_acquire);
    if (command == 0)
        return false;
    // The state before the commands. A merged word holds every field of the words before it,
    // so each attempt applies its word to this same state.
    const bool sounding = v.playing && (v.carry || v.startFrame <= firstFrame);
    const uint64_t soundingCursor = v.cursor;
    const uint64_t fromCursor = v.carry ? v.startCursor : v.cursor;
    const uint32_t wasPlaying = v.playing;
    const uint64_t wasStart = v.startFrame;
    bool started = false;
    for (int attempt = 0; command != 0 && attempt < kMailboxRetries; ++attempt) {
        uint64_t cursor = fromCursor;
        uint32_t playing = wasPlaying;
        uint64_t start = wasStart;
        if (command & kHasPos)
            cursor = (command & kPosMask) << 32;
        if (command & kHasPlay) {
            playing = (command & kPlayOn) ? 1 : 0;
            // The mailbox's acquire makes the `due` of this command visible (see PlayAt).
            start = (command & kPlayAtDue) ? v.due.load(std::memory_order_relaxed) : 0;
            started = started || playing;
        }
        // A restart on its frame: what sounds now goes on until then.
        v.carry = sounding && playing && start > firstFrame;
        v.cursor = v.carry ? soundingCursor : cursor;
        v.startCursor = cursor;
        v.playing = playing;
        v.startFrame = start;
        v.published.store(PublishedWord(v.playing, v.cursor), std::memory_order_release);
        if (v.mailbox.compare_exchange_strong(command, 0, std::memory_order_acq_rel))
            break;
    }
    return started;
}

int Mixer::MixBeforeStart(Voice& v, float* out, int frames, uint64_t firstFrame,
                          PrefetchAhead& ahead) {
    const uint64_t wait = v.startFrame - firstFrame;
    const int before = wait < static_cast<uint64_t>(frames) ? static_cast<int>(wait) : frames;
    if (!v.carry)
        return before; // silent until the start
    for (int done = 0; done < before && v.playing; done += kChunkFrames)
        MixVoice(v, out + 2 * done, std::min(kChunkFrames, before - done), ahead);
    // Its frame has come, or the sound before it has played out: the start takes over.
    if (!v.playing || before < frames) {
        v.cursor = v.startCursor;
        v.carry = false;
    }
    v.playing = 1;
    return before;
}

void Mixer::UpdateStep(Voice& v, int outputRate) {
    const int32_t hz = v.frequency.load(std::memory_order_relaxed);
    if (hz != v.stepFrequency || outputRate != v.stepOutputRate) {
        // A 64-bit division per change, not per block.
        v.step = (static_cast<uint64_t>(hz) << 32) / static_cast<uint64_t>(outputRate);
        v.stepFrequency = hz;
        v.stepOutputRate = outputRate;
    }
}

PrefetchAhead Mixer::BlockRange(const Voice& v, int frames) {
    const SoundLayout& layout = v.layout;
    const int64_t first = std::min(static_cast<int64_t>(v.cursor >> 32), layout.readableFrames);
    // The frames this block reads: step x frames, the interpolation's neighbour and a carry.
    const auto reach = static_cast<int64_t>((v.step >> 16) * static_cast<uint64_t>(frames) >> 16);
    const int64_t count = std::min(reach + 2, layout.readableFrames - first);
    const char* start = static_cast<const char*>(layout.samples) + first * layout.bytesPerFrame;
    return {start, start + count * layout.bytesPerFrame};
}

void Mixer::MixVoice(Voice& v, float* out, int frames, PrefetchAhead& ahead) {
    const SoundLayout& layout = v.layout;
    const uint64_t step = v.step;
    const uint64_t end = static_cast<uint64_t>(layout.frames) << 32;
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
    if (layout.format == SampleFormat::Int16)
        AddVoice(out, static_cast<const int16_t*>(layout.samples), layout.readableFrames,
                 layout.channels, v.cursor, step, count, ahead);
    else
        AddVoice(out, static_cast<const float*>(layout.samples), layout.readableFrames,
                 layout.channels, v.cursor, step, count, ahead);
    if (ends) {
        // Played to its end: a once-only buffer rests at 0, not playing.
        v.cursor = 0;
        v.playing = 0;
    } else {
        v.cursor += step * static_cast<uint64_t>(count);
    }
}

} // namespace zeltra
