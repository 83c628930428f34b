#pragma once
// The sound device: 1296 chart sound slots (00 to ZZ in base 36) and one of its own, each holding
// one decoded sound played by its own mixer voice, on the default SDL output device or pulled
// offline for a bounce.
//
// Threads: every member function is for the UI thread. The SDL audio callback (audio thread)
// reads the tick clock, records it in the OutputClock and runs Mixer::Mix. Sounds are decoded
// elsewhere (SoundDecoder, on any thread) and handed in by SetSlotSound.
//
// Until OpenOutput or OpenOffline succeeds, and after ReleaseSound, every call does
// nothing: loads return an empty sound, positions read 0.

#include "audio/mixer.h"
#include "audio/output_clock.h"
#include "audio/sound_decoder.h"
#include "chart/chart_resources.h"
#include "engine/engine_ports.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace zeltra {

class Log;

// The handle a chart's sound slot holds; the data itself stays with the device's slot.
class SoundBuffer final : public ChartSound {
public:
    SoundBuffer(int slot, const SoundHeader& header) : slot_(slot), header_(header) {}
    int Slot() const { return slot_; }
    const SoundHeader& Header() const { return header_; }

private:
    int slot_;
    SoundHeader header_;
};

class SoundDevice final : public EngineSound {
public:
    static constexpr int kSlotCount = Mixer::kVoiceCount;
    // The slot after the chart's: a sound of the program's own plays there without touching a
    // loaded chart's sounds. Emptied with the others (ClearSlots), so it is set before each use.
    static constexpr int kOwnSlot = kSlotCount - 1;
    static constexpr int kDefaultBufferFrames = 512;
    // Added to one buffer and the play loop's frame sleep for the constant output latency:
    // room for the frame's own work. Key sounds get one buffer and this alone.
    static constexpr double kLatencyMarginMs = 2.0;
    // Frame sleeps beyond this are not waited for: starts then sound late instead.
    static constexpr int32_t kLongestFrameSleepMs = 50;

    explicit SoundDevice(Log& log);
    ~SoundDevice() override;
    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;

    // Opens the default output device (float stereo at its preferred rate). On failure logs
    // "Err:DirectSound Initializing" and leaves the device off. Called again, it reopens the
    // output and keeps the loaded slots.
    bool OpenOutput();
    // No output device: the caller pulls every sample with MixOffline, deterministically.
    bool OpenOffline(int sampleRate);
    // Releases every slot's sound, then closes the device.
    void ReleaseSound();

    bool IsOpen() const { return open_; }
    bool IsOffline() const { return offline_; }
    int OutputRate() const { return mixer_.OutputRate(); }
    // Frames per callback of the output device; 0 when none is open.
    int BufferFrames() const { return bufferFrames_; }
    // What every timed start is delayed by, in output frames: one buffer, the frame sleep and
    // the margin. 0 offline, and while no output is open.
    int64_t LatencyFrames() const { return latencyFrames_; }
    // What a key sound's start is delayed by: one buffer and the margin (see StartKeySoundAt).
    int64_t KeyLatencyFrames() const { return keyLatencyFrames_; }
    // Called with the latency in ms each time "  audio latency: N ms" is logged.
    void SetLatencyListener(std::function<void(int32_t ms)> listener);

    // The tick clock that due times are given on: its milliseconds, with their fraction, the
    // engine's tick counter before it wraps. The steady clock unless set. Called from the
    // audio callback: set it only while no output device is open.
    void SetTickClock(std::function<double()> nowMs);
    // Output frames count from the device's opening. The one that sounds a start due at tick
    // `dueMs` (a wrapping 32-bit tick counter's time, taken at its nearest to the tick clock's
    // now), one constant latency later: never one already mixed. Offline the clock is the
    // output itself: `dueMs` is frame round(dueMs x rate / 1000), with no latency, the same on
    // every machine.
    int64_t FrameForTick(double dueMs) const;
    // The output frame the next block begins with.
    int64_t OutputFrame() const;
    // The output frame the latest start was placed on.
    int64_t LastStartFrame() const { return lastStartFrame_; }
    // When the output mixes `frame`, on the tick clock (the inverse of FrameForTick without
    // the latency); nothing offline or before the output's first block.
    std::optional<double> TickOfFrame(int64_t frame) const;
    // Offline only (silence otherwise): the next `frames` stereo frames of the mix.
    void MixOffline(float* interleavedStereo, int frames);

    // Gives `slot` a decoded sound and sets its rate to Frequency x realHiSpeed, rounded to
    // nearest (ties to even). Slots that name the same file share one sound: the mixer only
    // reads it, and the last slot to let go of it frees it, on this thread. Buffer is empty
    // when `sound` is null; the slot is then empty too.
    LoadedSound SetSlotSound(int slot, std::shared_ptr<const DecodedSound> sound,
                             float realHiSpeed);
    // Decodes the file here and now into `slot`, as SetSlotSound.
    LoadedSound LoadSlot(int slot, const std::string& path, float realHiSpeed);
    // Empties all slots.
    void ClearSlots();
    // The slot's decoded sound; null for an empty slot.
    const DecodedSound* SlotSound(int slot) const;

    // EngineSound. A start is placed on the output frame of its due time (see FrameForTick);
    // StartSound is due at the moment of the call.
    void StartSound(int slot, int32_t channel) override;
    void StartSoundAt(int slot, int32_t channel, double dueTick) override;
    void StartKeySoundAt(int slot, int32_t lane, double pressTick, bool atOnce) override;
    void StopSound(int slot) override;
    void SetSoundPosition(int slot, int32_t bytes) override;
    int32_t SoundPosition(int slot) override;
    bool SetSoundFrequency(int slot, int32_t hz) override;
    // Logs "  audio latency: N ms" when an open output's latency changes.
    void SetFrameSleep(int32_t ms) override;
    // Counts a sound started since the output last mixed, whose cursor still reads 0.
    bool SoundPlaying(int slot) override;

    // The slot has a decoded sound ready to play.
    bool HasSound(int slot) const;
    // The slot's current playback rate; 0 for an empty slot.
    int32_t SlotFrequency(int slot) const;
    bool AnyPlaying() const;
    // When the mixer last took up a start (steady-clock nanoseconds), for latency figures.
    int64_t LastStartTaken() const { return mixer_.LastStartTaken(); }

    // Rate of a sound loaded at `realHiSpeed`.
    static int32_t ScaledFrequency(int32_t frequency, float realHiSpeed);
    // ZELTRA_AUDIO_BUFFER's value when it is a power of two from 64 to 8192, else the default.
    static int BufferFramesFrom(const char* value);

private:
    struct Slot {
        std::shared_ptr<SoundBuffer> handle;
        int bytesPerFrame = 0;
    };

    // audio thread
    static void AudioCallback(void* self, uint8_t* stream, int len);
    void CloseOutput();
    int64_t FrameForTick(double dueMs, int64_t latencyFrames) const;
    void EmptySlot(int slot);
    // Restarts the slot's sound from output frame `frame` on.
    void StartAtFrame(int slot, int64_t frame);
    // One buffer, the frame sleep and the margin; logged when `announce` or when it changes.
    void UpdateLatency(bool announce);
    bool Usable(int slot) const;

    Log& log_;
    Mixer mixer_;
    std::function<double()> tickClock_;
    OutputClock outputClock_;
    int64_t origin_ = 0; // the mixer's output frame when the device opened
    int64_t latencyFrames_ = 0;
    int64_t keyLatencyFrames_ = 0;
    std::function<void(int32_t)> latencyListener_;
    int32_t frameSleepMs_ = 0;
    int64_t lastStartFrame_ = 0;
    std::array<Slot, kSlotCount> slots_;
    bool open_ = false;
    bool offline_ = false;
    bool sdlAudio_ = false;
    uint32_t deviceId_ = 0; // SDL_AudioDeviceID
    int bufferFrames_ = 0;
};

} // namespace zeltra
