/*
 * Turns due times into output frames and queues slot sounds there on one mixer, which is run by an
 * SDL callback or pulled by the caller offline. The callback pairs each block's first frame with
 * the tick clock; a start reads that relation, adds a constant latency and goes to the mixer.
 * Frames in the public calls count from the opening, while the mixer and the output clock use the
 * mixer's own count, so origin_ is added or taken off where the two meet. Opening sets rate,
 * origin and clock before the callback can run, and closing stops it before they change.
 */
#include "audio/sound_device.h"

#include "base/log_service.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace zeltra {
namespace {

constexpr int kMinBufferFrames = 64;
constexpr int kMaxBufferFrames = 8192;
// When the driver cannot tell its preferred rate.
constexpr int kFallbackRate = 44100;

double SteadyMs() {
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Asks about the default playback device; only the rate is used, so no device name is requested.
int PreferredRate() {
    SDL_AudioSpec spec{};
    if (SDL_GetDefaultAudioInfo(nullptr, &spec, 0) == 0 && spec.freq > 0)
        return spec.freq;
    return kFallbackRate;
}

} // namespace

SoundDevice::SoundDevice(Log& log) : log_(log), tickClock_(SteadyMs) {}

// audio thread
void SoundDevice::AudioCallback(void* self, uint8_t* stream, int len) {
    auto& device = *static_cast<SoundDevice*>(self);
    // SDL gives the length in bytes and a stereo float frame takes 8, so 4096 bytes are 512
    // frames.
    const int frames = len / static_cast<int>(2 * sizeof(float));
    // Recorded before mixing, while OutputFrame still names the first frame of this block.
    device.outputClock_.Record(device.tickClock_(),
                               static_cast<int64_t>(device.mixer_.OutputFrame()));
    device.mixer_.Mix(reinterpret_cast<float*>(stream), frames);
}

void SoundDevice::SetTickClock(std::function<double()> nowMs) {
    // An empty function falls back to the steady clock, since calling an empty std::function from
    // the callback would throw.
    tickClock_ = nowMs ? std::move(nowMs) : std::function<double()>(SteadyMs);
}

int64_t SoundDevice::OutputFrame() const {
    return open_ ? static_cast<int64_t>(mixer_.OutputFrame()) - origin_ : 0;
}

int64_t SoundDevice::FrameForTick(double dueMs) const {
    return FrameForTick(dueMs, latencyFrames_);
}

int64_t SoundDevice::FrameForTick(double dueMs, int64_t latencyFrames) const {
    if (!open_)
        return 0;
    const int64_t now = OutputFrame();
    // The latency argument plays no part offline: at 44100 Hz a due time of 250 ms is frame 11025,
    // or the next unmixed frame if that is later.
    if (offline_)
        return std::max(RoundFrames(dueMs * OutputRate() / 1000.0), now);
    // The tick counter wraps every 2^32 ms; the tick clock does not.
    const double nowMs = tickClock_();
    // With the clock at 2^32 + 10 and a due tick of 15, the distance is 5 and the due time becomes
    // 2^32 + 15.
    const double due = nowMs + TickDistance(dueMs, nowMs);
    return outputClock_.FrameFor(due, latencyFrames, now + origin_) - origin_;
}

std::optional<double> SoundDevice::TickOfFrame(int64_t frame) const {
    OutputClock::Line line;
    // TickAt divides by framesPerMs, so a line without a positive rate gives no answer.
    if (!open_ || offline_ || !outputClock_.Current(line) || !(line.framesPerMs > 0))
        return std::nullopt;
    return line.TickAt(static_cast<double>(frame + origin_));
}

SoundDevice::~SoundDevice() {
    ReleaseSound();
}

int SoundDevice::BufferFramesFrom(const char* value) {
    if (!value || !*value)
        return kDefaultBufferFrames;
    char* end = nullptr;
    const long frames = std::strtol(value, &end, 10);
    // A power of two shares no bit with the number below it: 512 & 511 is 0, while 500 & 499 is
    // 496.
    const bool powerOfTwo = frames > 0 && (frames & (frames - 1)) == 0;
    // Text after the digits, or no digits at all, leaves `end` short of the terminator; a number
    // too large for long comes back as LONG_MAX or LONG_MIN, which fails the other tests.
    if (*end != '\0' || !powerOfTwo || frames < kMinBufferFrames || frames > kMaxBufferFrames)
        return kDefaultBufferFrames;
    return static_cast<int>(frames);
}

int32_t SoundDevice::ScaledFrequency(int32_t frequency, float realHiSpeed) {
    // nearbyint rounds half to even in the default rounding mode.
    const double rate = std::nearbyint(static_cast<double>(frequency) * realHiSpeed);
    // Negated so that NaN, which fails every comparison, gives 0 just as a negative rate does.
    if (!(rate >= 0))
        return 0;
    // Compared as a double before the cast, because converting an out-of-range value to int32_t is
    // undefined. In range, 11025 x 0.5 = 5512.5 becomes 5512.
    return rate >= std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                       : static_cast<int32_t>(rate);
}

bool SoundDevice::OpenOutput() {
    log_.WriteLog("initializing directsound...");
    // Stops any running callback first, since the mixer's rate and the output clock are about to
    // be reset.
    CloseOutput();
    open_ = false;
    offline_ = false;

    // The program decides what Ctrl+C and a terminate request do, not the audio library.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        sdlAudio_ = true;
        SDL_AudioSpec want{};
        want.freq = PreferredRate();
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = static_cast<Uint16>(BufferFramesFrom(std::getenv("ZELTRA_AUDIO_BUFFER")));
        want.callback = AudioCallback;
        want.userdata = this;
        SDL_AudioSpec have{};
        // Only the rate may differ from the request; SDL converts format and channel count itself,
        // so the callback can rely on float stereo.
        deviceId_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        if (deviceId_ != 0) {
            // Opened paused: the callback cannot run before the rate is set.
            mixer_.SetOutputRate(have.freq);
            bufferFrames_ = have.samples;
            origin_ = static_cast<int64_t>(mixer_.OutputFrame());
            outputClock_.Reset(have.freq);
            // Needs the rate and bufferFrames_ set above. Announced even if the figure is
            // unchanged, so each successful opening logs it.
            UpdateLatency(true);
            SDL_PauseAudioDevice(deviceId_, 0);
            open_ = true;
            return true;
        }
        // The subsystem did start, so its SDL_InitSubSystem still has to be balanced by a quit.
        CloseOutput();
    }
    log_.WriteLog("Err:DirectSound Initializing");
    return false;
}

bool SoundDevice::OpenOffline(int sampleRate) {
    CloseOutput();
    mixer_.SetOutputRate(sampleRate);
    origin_ = static_cast<int64_t>(mixer_.OutputFrame());
    open_ = sampleRate > 0;
    offline_ = open_;
    return open_;
}

// Leaves open_, offline_ and the slots alone; callers set the flags themselves. sdlAudio_ makes
// sure that each successful subsystem start is matched by one quit, however often this runs.
void SoundDevice::CloseOutput() {
    if (deviceId_ != 0) {
        // Returns only after the callback has finished its last block.
        SDL_CloseAudioDevice(deviceId_);
        deviceId_ = 0;
    }
    if (sdlAudio_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        sdlAudio_ = false;
    }
    // A zero here also keeps UpdateLatency from computing anything until the next device opens.
    bufferFrames_ = 0;
    latencyFrames_ = 0;
    keyLatencyFrames_ = 0;
    // No callback runs any more: the next output starts a new relation.
    outputClock_.Reset(0);
}

void SoundDevice::ReleaseSound() {
    ClearSlots();
    CloseOutput();
    open_ = false;
    offline_ = false;
}

void SoundDevice::MixOffline(float* interleavedStereo, int frames) {
    if (!offline_) {
        // A negative count is raised to 0 before it can become a huge size_t.
        std::fill_n(interleavedStereo, 2 * static_cast<size_t>(std::max(frames, 0)), 0.0f);
        return;
    }
    mixer_.Mix(interleavedStereo, frames);
}

// Does no range check: the caller must have checked `slot` already.
void SoundDevice::EmptySlot(int slot) {
    mixer_.SetSound(slot, nullptr);
    slots_[static_cast<size_t>(slot)] = Slot{};
}

LoadedSound SoundDevice::SetSlotSound(int slot, std::shared_ptr<const DecodedSound> sound,
                                      float realHiSpeed) {
    if (!open_ || slot < 0 || slot >= kSlotCount)
        return {};
    // Emptied before the null test, so a failed load leaves silence rather than the previous
    // sound.
    EmptySlot(slot);
    if (!sound)
        return {};
    const SoundHeader& header = sound->header;
    Slot& s = slots_[static_cast<size_t>(slot)];
    s.handle = std::make_shared<SoundBuffer>(slot, header);
    s.bytesPerFrame = header.BytesPerFrame();
    LoadedSound loaded;
    loaded.Buffer = s.handle;
    loaded.Bytes = static_cast<float>(header.Bytes());
    // The caller gets the file's own rate; realHiSpeed affects only the rate given to the mixer
    // below.
    loaded.Frequency = header.Frequency;
    // `header` refers into the sound that is moved away here, so the next line takes the rate from
    // `loaded`.
    mixer_.SetSound(slot, std::move(sound));
    mixer_.SetFrequency(slot, ScaledFrequency(loaded.Frequency, realHiSpeed));
    return loaded;
}

LoadedSound SoundDevice::LoadSlot(int slot, const std::string& path, float realHiSpeed) {
    // Checked here as well as in SetSlotSound, so that a call that cannot succeed does not decode
    // a file first.
    if (!open_ || slot < 0 || slot >= kSlotCount)
        return {};
    return SetSlotSound(slot, SoundDecoder::Decode(path), realHiSpeed);
}

void SoundDevice::ClearSlots() {
    mixer_.ClearAll();
    slots_.fill(Slot{});
}

const DecodedSound* SoundDevice::SlotSound(int slot) const {
    return open_ && slot >= 0 && slot < kSlotCount ? mixer_.Sound(slot) : nullptr;
}

// The range test must come before the mixer is asked for the slot's sound; the playback calls
// below rely on this one guard.
bool SoundDevice::Usable(int slot) const {
    return open_ && slot >= 0 && slot < kSlotCount && mixer_.Sound(slot) != nullptr;
}

void SoundDevice::StartSound(int slot, int32_t) {
    // Due at the moment of the call: offline, the next frame the output mixes.
    if (open_)
        StartAtFrame(slot, offline_ ? OutputFrame() : FrameForTick(tickClock_()));
}

void SoundDevice::StartSoundAt(int slot, int32_t, double dueTick) {
    if (open_)
        StartAtFrame(slot, FrameForTick(dueTick));
}

void SoundDevice::StartKeySoundAt(int slot, int32_t, double pressTick, bool atOnce) {
    // `atOnce` skips the clock and the latency and takes the next block's first frame; otherwise
    // the shorter key latency applies, without the frame sleep.
    if (open_)
        StartAtFrame(slot, atOnce ? OutputFrame() : FrameForTick(pressTick, keyLatencyFrames_));
}

void SoundDevice::StartAtFrame(int slot, int64_t frame) {
    if (!Usable(slot))
        return;
    // Stopped and rewound before it is queued, so a slot that is still sounding starts over
    // instead of going on from its old cursor.
    mixer_.Stop(slot);
    mixer_.SetPosition(slot, 0);
    lastStartFrame_ = frame;
    mixer_.PlayAt(slot, frame + origin_);
}

void SoundDevice::SetFrameSleep(int32_t ms) {
    // Kept even while no output is open; the next OpenOutput works it into its latency.
    frameSleepMs_ = std::clamp(ms, 0, kLongestFrameSleepMs);
    UpdateLatency(false);
}

void SoundDevice::UpdateLatency(bool announce) {
    // No output device open (or none at all): no latency to speak of.
    if (offline_ || bufferFrames_ == 0)
        return;
    const int rate = OutputRate();
    // With 512 buffer frames at 48000 Hz and a 10 ms frame sleep, key sounds get 512 + 96 = 608
    // frames and other starts 512 + 576 = 1088, logged as 23 ms.
    keyLatencyFrames_ = bufferFrames_ + RoundFrames(kLatencyMarginMs * rate / 1000.0);
    const int64_t frames =
        bufferFrames_ + RoundFrames((kLatencyMarginMs + frameSleepMs_) * rate / 1000.0);
    if (!announce && frames == latencyFrames_)
        return;
    latencyFrames_ = frames;
    const int64_t ms = RoundFrames(1000.0 * static_cast<double>(frames) / rate);
    log_.WriteLog("  audio latency: " + std::to_string(ms) + " ms");
    if (latencyListener_)
        latencyListener_(static_cast<int32_t>(ms));
}

void SoundDevice::SetLatencyListener(std::function<void(int32_t ms)> listener) {
    latencyListener_ = std::move(listener);
}

void SoundDevice::StopSound(int slot) {
    if (Usable(slot))
        mixer_.Stop(slot);
}

void SoundDevice::SetSoundPosition(int slot, int32_t bytes) {
    if (!Usable(slot))
        return;
    const int bytesPerFrame = slots_[static_cast<size_t>(slot)].bytesPerFrame;
    // Bytes are those of the file's own format and round down to a whole frame: at 4 bytes per
    // frame, 10 gives frame 2. Negative positions become 0.
    mixer_.SetPosition(slot, bytesPerFrame > 0 ? std::max(bytes, 0) / bytesPerFrame : 0);
}

int32_t SoundDevice::SoundPosition(int slot) {
    if (!Usable(slot))
        return 0;
    const int64_t bytes = mixer_.Position(slot) * slots_[static_cast<size_t>(slot)].bytesPerFrame;
    // Held at the largest int32_t, so a very long sound's position cannot wrap to a negative
    // number.
    return static_cast<int32_t>(std::min<int64_t>(bytes, std::numeric_limits<int32_t>::max()));
}

bool SoundDevice::SoundPlaying(int slot) {
    return Usable(slot) && mixer_.IsPlaying(slot);
}

bool SoundDevice::SetSoundFrequency(int slot, int32_t hz) {
    return Usable(slot) && mixer_.SetFrequency(slot, hz);
}

bool SoundDevice::HasSound(int slot) const {
    return Usable(slot);
}

int32_t SoundDevice::SlotFrequency(int slot) const {
    return Usable(slot) ? mixer_.Frequency(slot) : 0;
}

bool SoundDevice::AnyPlaying() const {
    return open_ && mixer_.AnyPlaying();
}

} // namespace zeltra
