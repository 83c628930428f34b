// Starts placed on their output sample: the mixer's PlayAt, the device's tick-to-frame
// relation, and timed starts on the device offline.

#include "audio/mixer.h"
#include "audio/sound_device.h"

#include "base/log_service.h"
#include "tests/support/sound_file.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace zeltra {
namespace {

constexpr int kRate = 44100;
constexpr int kBlock = 512;

// A 16-bit stereo ramp, so that every frame differs from its neighbours.
std::shared_ptr<const DecodedSound> Ramp(int64_t frames, int32_t rate) {
    SoundHeader header;
    header.Frames = frames;
    header.Frequency = rate;
    header.Channels = 2;
    header.BytesPerSample = 2;
    std::shared_ptr<DecodedSound> sound = SoundDecoder::Allocate(header);
    sound->frames = frames;
    sound->int16Samples.assign(static_cast<size_t>(frames + 1) * 2, 0);
    for (int64_t i = 0; i < frames; ++i) {
        sound->int16Samples[static_cast<size_t>(2 * i)] = static_cast<int16_t>(100 + i % 20000);
        sound->int16Samples[static_cast<size_t>(2 * i + 1)] = static_cast<int16_t>(-100 - i % 9000);
    }
    return sound;
}

std::vector<float> Mix(Mixer& mixer, int frames) {
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    mixer.Mix(out.data(), frames);
    return out;
}

// The sound as plain Play gives it from a block's first frame: what a timed start must match
// from its frame on.
std::vector<float> Reference(const std::shared_ptr<const DecodedSound>& sound, int frames,
                             int32_t hz = 0) {
    Mixer mixer(kRate);
    mixer.SetSound(0, sound);
    if (hz)
        mixer.SetFrequency(0, hz);
    mixer.Play(0);
    return Mix(mixer, frames);
}

// Frames [from, from + count) of `out` are silent.
void ExpectSilent(const std::vector<float>& out, int from, int count) {
    for (int i = from; i < from + count; ++i) {
        ASSERT_EQ(out[static_cast<size_t>(2 * i)], 0.0f) << "frame " << i;
        ASSERT_EQ(out[static_cast<size_t>(2 * i + 1)], 0.0f) << "frame " << i;
    }
}

// `out` from frame `at` on is `reference` from its start.
void ExpectStartsAt(const std::vector<float>& out, int at, const std::vector<float>& reference) {
    const int frames = static_cast<int>(out.size() / 2);
    ASSERT_GT(reference.size() / 2, static_cast<size_t>(frames - at));
    ASSERT_NE(reference[1], 0.0f) << "the reference sounds from its first frame";
    for (int i = at; i < frames; ++i) {
        ASSERT_EQ(out[static_cast<size_t>(2 * i)], reference[static_cast<size_t>(2 * (i - at))])
            << "frame " << i;
        ASSERT_EQ(out[static_cast<size_t>(2 * i + 1)],
                  reference[static_cast<size_t>(2 * (i - at) + 1)])
            << "frame " << i;
    }
}

TEST(MixerPlayAt, TheOutputFrameCountsEveryMixedFrame) {
    Mixer mixer(kRate);
    EXPECT_EQ(mixer.OutputFrame(), 0u);
    Mix(mixer, kBlock);
    Mix(mixer, 100);
    EXPECT_EQ(mixer.OutputFrame(), static_cast<uint64_t>(kBlock + 100));
}

TEST(MixerPlayAt, AStartInsideTheBlockSoundsFromItsFrame) {
    // Resampled, so that the cursor's fraction matters too.
    const auto sound = Ramp(4000, 22050);
    Mixer mixer(kRate);
    mixer.SetSound(3, sound);
    mixer.SetFrequency(3, 30000);
    Mix(mixer, kBlock);
    mixer.PlayAt(3, kBlock + 137);
    EXPECT_TRUE(mixer.IsPlaying(3));
    std::vector<float> out = Mix(mixer, kBlock);
    const std::vector<float> next = Mix(mixer, kBlock);
    out.insert(out.end(), next.begin(), next.end());
    ExpectSilent(out, 0, 137);
    ExpectStartsAt(out, 137, Reference(sound, 2 * kBlock, 30000));
}

TEST(MixerPlayAt, AStartBeyondTheBlockWaitsSilentlyAsPlaying) {
    const auto sound = Ramp(4000, kRate);
    Mixer mixer(kRate);
    mixer.SetSound(0, sound);
    mixer.PlayAt(0, kBlock + 40);
    const std::vector<float> first = Mix(mixer, kBlock);
    ExpectSilent(first, 0, kBlock);
    EXPECT_TRUE(mixer.IsPlaying(0));
    EXPECT_EQ(mixer.Position(0), 0);
    const std::vector<float> second = Mix(mixer, kBlock);
    ExpectSilent(second, 0, 40);
    ExpectStartsAt(second, 40, Reference(sound, kBlock));
    EXPECT_EQ(mixer.Position(0), kBlock - 40);
}

TEST(MixerPlayAt, AStartAlreadyPastSoundsAtOnceAsPlayDoes) {
    const auto sound = Ramp(4000, kRate);
    Mixer mixer(kRate);
    mixer.SetSound(0, sound);
    Mix(mixer, 3 * kBlock);
    mixer.PlayAt(0, 100);
    EXPECT_EQ(Mix(mixer, kBlock), Reference(sound, kBlock));
}

TEST(MixerPlayAt, LaterCommandsReplaceAPendingStart) {
    const auto sound = Ramp(4000, kRate);
    const std::vector<float> atOnce = Reference(sound, kBlock);
    Mixer mixer(kRate);
    mixer.SetSound(0, sound);

    // A stop before the block takes the start.
    mixer.PlayAt(0, 100);
    mixer.Stop(0);
    EXPECT_FALSE(mixer.IsPlaying(0));
    ExpectSilent(Mix(mixer, kBlock), 0, kBlock);

    // A stop while the start waits.
    mixer.PlayAt(0, static_cast<int64_t>(mixer.OutputFrame()) + 3 * kBlock);
    ExpectSilent(Mix(mixer, kBlock), 0, kBlock);
    mixer.Stop(0);
    for (int block = 0; block < 4; ++block)
        ExpectSilent(Mix(mixer, kBlock), 0, kBlock);
    EXPECT_FALSE(mixer.IsPlaying(0));

    // A plain Play starts at once.
    mixer.PlayAt(0, static_cast<int64_t>(mixer.OutputFrame()) + 300);
    mixer.Play(0);
    EXPECT_EQ(Mix(mixer, kBlock), atOnce);

    // The latest PlayAt wins, also over a waiting one.
    mixer.Stop(0);
    mixer.SetPosition(0, 0);
    Mix(mixer, kBlock);
    const auto now = static_cast<int64_t>(mixer.OutputFrame());
    mixer.PlayAt(0, now + 2 * kBlock);
    Mix(mixer, kBlock);
    mixer.PlayAt(0, now + kBlock + 50);
    const std::vector<float> out = Mix(mixer, kBlock);
    ExpectSilent(out, 0, 50);
    ExpectStartsAt(out, 50, atOnce);
}

TEST(MixerPlayAt, ARestartOnItsFrameLetsTheSoundingOneGoOnUntilThen) {
    const auto sound = Ramp(4000, kRate);
    const std::vector<float> whole = Reference(sound, 4 * kBlock);
    Mixer mixer(kRate);
    mixer.SetSound(0, sound);
    mixer.Play(0);
    Mix(mixer, kBlock);
    // Restarted from 0 at 300 frames into the block after next.
    mixer.Stop(0);
    mixer.SetPosition(0, 0);
    mixer.PlayAt(0, 2 * kBlock + 300);
    EXPECT_EQ(mixer.Position(0), 0);
    std::vector<float> out = Mix(mixer, kBlock);
    EXPECT_TRUE(mixer.IsPlaying(0));
    EXPECT_EQ(mixer.Position(0), 2 * kBlock) << "the sounding one's cursor until the restart";
    for (const std::vector<float>& block : {Mix(mixer, kBlock), Mix(mixer, kBlock)})
        out.insert(out.end(), block.begin(), block.end());
    const std::vector<float> carried(whole.begin() + 2 * kBlock,
                                     whole.begin() + 2 * (kBlock + kBlock + 300));
    EXPECT_EQ(std::vector<float>(out.begin(), out.begin() + 2 * (kBlock + 300)), carried);
    ExpectStartsAt(out, kBlock + 300, whole);
    EXPECT_EQ(mixer.Position(0), 4 * kBlock - (2 * kBlock + 300));

    // A sound that ends before its restart leaves silence until it.
    const auto tick = Ramp(100, kRate);
    mixer.SetSound(1, tick);
    mixer.Play(1);
    mixer.Stop(0);
    Mix(mixer, 10);
    mixer.SetPosition(1, 0);
    mixer.PlayAt(1, static_cast<int64_t>(mixer.OutputFrame()) + 400);
    const std::vector<float> ends = Mix(mixer, kBlock);
    const std::vector<float> once = Reference(tick, kBlock);
    EXPECT_EQ(std::vector<float>(ends.begin(), ends.begin() + 2 * 90),
              std::vector<float>(once.begin() + 2 * 10, once.begin() + 2 * 100));
    ExpectSilent(ends, 90, 400 - 90);
    ExpectStartsAt(std::vector<float>(ends.begin(), ends.begin() + 2 * 500), 400, once);
    ExpectSilent(ends, 500, kBlock - 500);
}

TEST(MixerPlayAt, StartsInOneBlockKeepTheirDistanceAndSumInVoiceOrder) {
    const auto low = Ramp(4000, kRate);
    const auto high = Ramp(3000, 48000);
    Mixer timed(kRate);
    timed.SetSound(7, low);
    timed.SetSound(9, high);
    timed.PlayAt(9, 10);
    timed.PlayAt(7, 54);
    const std::vector<float> out = Mix(timed, kBlock);
    const std::vector<float> a = Reference(low, kBlock);
    const std::vector<float> b = Reference(high, kBlock);
    for (int i = 0; i < kBlock; ++i) {
        for (int c = 0; c < 2; ++c) {
            const float fromLow = i >= 54 ? a[static_cast<size_t>(2 * (i - 54) + c)] : 0.0f;
            const float fromHigh = i >= 10 ? b[static_cast<size_t>(2 * (i - 10) + c)] : 0.0f;
            ASSERT_EQ(out[static_cast<size_t>(2 * i + c)],
                      std::clamp(0.0f + fromLow + fromHigh, -1.0f, 1.0f))
                << "frame " << i;
        }
    }
}

// The tick-to-frame relation of a device whose buffer is 512 frames and its margin 88 (2 ms).
constexpr int64_t kLatency = kBlock + 88;
constexpr double kBlockMs = 1000.0 * kBlock / kRate;

// Callbacks of a device: block k begins at frame k x 512 and its callback runs at `tick(k)`.
template <typename TickOfBlock>
void RunCallbacks(OutputClock& clock, int from, int to, TickOfBlock tick) {
    for (int k = from; k < to; ++k)
        clock.Record(tick(k), int64_t{k} * kBlock);
}

TEST(OutputClock, MapsTickTimesThroughTheCallbacks) {
    OutputClock clock;
    clock.Reset(kRate);
    EXPECT_EQ(clock.FrameFor(1000.0, kLatency, 77), 77) << "no callback yet: at once";

    clock.Record(1000.0, 0);
    EXPECT_EQ(clock.FrameFor(1000.0, kLatency, kBlock), kLatency);
    EXPECT_EQ(clock.FrameFor(1005.0, kLatency, kBlock), 221 + kLatency); // 220.5
    EXPECT_EQ(clock.FrameFor(1006.0, kLatency, kBlock), 265 + kLatency); // 264.6

    // Callbacks on time for two seconds: the same relation, whichever callback came last.
    RunCallbacks(clock, 1, 173, [](int k) { return 1000.0 + k * kBlockMs; });
    EXPECT_EQ(clock.FrameFor(1006.0 + 171 * kBlockMs, kLatency, 172 * kBlock),
              171 * kBlock + 265 + kLatency);
    EXPECT_EQ(clock.FrameFor(4000.0, kLatency, 172 * kBlock), 132300 + kLatency);
    // Due before the block the output is mixing: at once instead.
    EXPECT_EQ(clock.FrameFor(2900.0, kLatency, 172 * kBlock), 172 * kBlock);
}

TEST(OutputClock, ACallbackThatComesLateMovesNothing) {
    const auto onTime = [](int k) { return 500.0 + k * kBlockMs; };
    OutputClock steady;
    steady.Reset(kRate);
    RunCallbacks(steady, 0, 60, onTime);
    OutputClock late;
    late.Reset(kRate);
    RunCallbacks(late, 0, 60, [&](int k) { return onTime(k) + (k == 59 ? 6.0 : 0.0); });
    // Between the late callback and the next one, and on past it: the late block is mixed in
    // time all the same (the device had it buffered), so what follows keeps its place (the
    // fitted rate moves by a frame at most).
    for (const double due : {onTime(59) + 1.0, onTime(59) + 7.5, onTime(60) + 3.0})
        EXPECT_NEAR(late.FrameFor(due, kLatency, 60 * kBlock),
                    steady.FrameFor(due, kLatency, 60 * kBlock), 1)
            << due;
    RunCallbacks(late, 60, 200, onTime);
    RunCallbacks(steady, 60, 200, onTime);
    // Still in the fit, it tilts the line by a few frames (0.1 ms) at most.
    EXPECT_NEAR(late.FrameFor(onTime(199) + 2.0, kLatency, 200 * kBlock),
                steady.FrameFor(onTime(199) + 2.0, kLatency, 200 * kBlock), 4);
}

TEST(OutputClock, FollowsTheRateTheDeviceReallyRunsAt) {
    // 12 % fast, about as SDL's disk writer runs with 256-frame buffers, and each callback
    // late by up to 2 ms; the frames of starts 100 ms apart stay on one straight line.
    const double realBlockMs = kBlockMs / 1.12;
    uint32_t seed = 7;
    const auto lateness = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return 2.0 * (seed >> 8) / double(1u << 24);
    };
    OutputClock clock;
    clock.Reset(kRate);
    std::vector<double> frames;
    int k = 0;
    for (int start = 0; start < 40; ++start) {
        const double due = 100.0 * start + 300.0;
        for (; k * realBlockMs < due; ++k)
            clock.Record(k * realBlockMs + lateness(), int64_t{k} * kBlock);
        frames.push_back(static_cast<double>(clock.FrameFor(due, kLatency, int64_t{k} * kBlock)));
    }
    // From the second second on the fit holds: 100 ms apart is 4939 frames at the real rate.
    for (size_t i = 11; i < frames.size(); ++i)
        EXPECT_NEAR(frames[i] - frames[i - 1], 4939.2, 44.1 / 4) << "start " << i;
}

TEST(OutputClock, AStalledOutputStartsANewRelation) {
    OutputClock clock;
    clock.Reset(kRate);
    RunCallbacks(clock, 0, 100, [](int k) { return k * kBlockMs; });
    // The output stopped for half a second (the machine was busy); its frames go on from
    // where they were, so each frame now sounds 500 ms later than before.
    RunCallbacks(clock, 100, 102, [](int k) { return k * kBlockMs + 500.0; });
    const double due = 101 * kBlockMs + 500.0 + 3.0;
    EXPECT_EQ(clock.FrameFor(due, kLatency, 102 * kBlock), 101 * kBlock + 132 + kLatency);

    clock.Reset(kRate);
    EXPECT_EQ(clock.FrameFor(due, kLatency, 5), 5);
}

// The audio callback's steps done by hand: record the tick time, then mix.
TEST(OutputClock, AStartDueInTheNextBufferLandsOnItsSample) {
    const auto sound = Ramp(4000, kRate);
    Mixer mixer(kRate);
    mixer.SetSound(0, sound);
    mixer.SetSound(1, sound);
    OutputClock clock;
    clock.Reset(kRate);
    double tick = 5000.0;
    std::vector<float> out;
    const auto callback = [&] {
        clock.Record(tick, static_cast<int64_t>(mixer.OutputFrame()));
        const std::vector<float> block = Mix(mixer, kBlock);
        out.insert(out.end(), block.begin(), block.end());
        tick += 1000.0 * kBlock / kRate;
    };
    callback();
    callback();
    // The UI thread, between the second callback and the third: keys due 3 and 4 ms after the
    // second, which the third block holds.
    const int64_t now = static_cast<int64_t>(mixer.OutputFrame());
    const double second = tick - 1000.0 * kBlock / kRate;
    const int64_t first = clock.FrameFor(second + 3.0, kLatency, now);
    const int64_t later = clock.FrameFor(second + 4.0, kLatency, now);
    EXPECT_EQ(first, kBlock + 132 + kLatency);
    EXPECT_LT(first, now + kBlock);
    EXPECT_EQ(later - first, 44) << "1 ms apart: 44.1 frames";
    mixer.PlayAt(0, first);
    mixer.PlayAt(1, later);
    for (int block = 0; block < 3; ++block)
        callback();
    const auto start = static_cast<int>(first);
    const auto join = static_cast<int>(later);
    ExpectSilent(out, 0, start);
    const std::vector<float> a = Reference(sound, 3 * kBlock);
    for (int i = start; i < static_cast<int>(out.size() / 2); ++i) {
        for (int c = 0; c < 2; ++c) {
            const float second = i >= join ? a[static_cast<size_t>(2 * (i - join) + c)] : 0.0f;
            ASSERT_EQ(out[static_cast<size_t>(2 * i + c)],
                      0.0f + a[static_cast<size_t>(2 * (i - start) + c)] + second)
                << "frame " << i;
        }
    }
}

class DeviceDueTimes : public testing::Test {
protected:
    DeviceDueTimes() {
        const std::string a = (dir.path() / "a.wav").string();
        const std::string b = (dir.path() / "b.wav").string();
        EXPECT_TRUE(test::WriteSoundFile(a, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, kRate, 8000));
        EXPECT_TRUE(test::WriteSoundFile(b, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 22050, 4000));
        EXPECT_TRUE(device.OpenOffline(kRate));
        EXPECT_TRUE(device.LoadSlot(0x11, a, 1.0f).Buffer);
        EXPECT_TRUE(device.LoadSlot(0x12, b, 1.0f).Buffer);
        EXPECT_TRUE(reference.OpenOffline(kRate));
        EXPECT_TRUE(reference.LoadSlot(0x11, a, 1.0f).Buffer);
        EXPECT_TRUE(reference.LoadSlot(0x12, b, 1.0f).Buffer);
    }

    static std::vector<float> Mix(SoundDevice& from, int frames) {
        std::vector<float> out(static_cast<size_t>(frames) * 2);
        for (int done = 0; done < frames; done += kBlock)
            from.MixOffline(out.data() + 2 * done, std::min(kBlock, frames - done));
        return out;
    }

    // The slot's sound started at a block's first frame.
    std::vector<float> Alone(int slot, int frames) {
        reference.StopSound(0x11);
        reference.StopSound(0x12);
        Mix(reference, kBlock);
        reference.StartSound(slot, 0);
        return Mix(reference, frames);
    }

    test::TempDir dir;
    Log log;
    SoundDevice device{log};
    SoundDevice reference{log};
};

TEST_F(DeviceDueTimes, OfflineTheClockIsTheOutputItself) {
    EXPECT_EQ(device.LatencyFrames(), 0);
    EXPECT_EQ(device.FrameForTick(0.0), 0);
    EXPECT_EQ(device.FrameForTick(10.0), 441);
    EXPECT_EQ(device.FrameForTick(5.0), 221);
    Mix(device, 1000);
    EXPECT_EQ(device.OutputFrame(), 1000);
    EXPECT_EQ(device.FrameForTick(100.0), 4410);
    EXPECT_EQ(device.FrameForTick(10.0), 1000) << "past: the next frame mixed";

    // Reopened, the render counts from its new start.
    ASSERT_TRUE(device.OpenOffline(48000));
    EXPECT_EQ(device.OutputFrame(), 0);
    EXPECT_EQ(device.FrameForTick(10.0), 480);
}

TEST_F(DeviceDueTimes, OfflineStartsLandOnTheirSampleAndKeepTheirDistance) {
    device.StartSoundAt(0x11, 11, 10.0); // frame 441
    device.StartSoundAt(0x12, 12, 11.0); // frame 485.1: 44.1 frames on
    const int frames = 3 * kBlock;
    const std::vector<float> out = Mix(device, frames);
    const std::vector<float> a = Alone(0x11, frames);
    const std::vector<float> b = Alone(0x12, frames);
    ExpectSilent(out, 0, 441);
    for (int i = 441; i < frames; ++i) {
        for (int c = 0; c < 2; ++c) {
            const float fromA = a[static_cast<size_t>(2 * (i - 441) + c)];
            const float fromB = i >= 485 ? b[static_cast<size_t>(2 * (i - 485) + c)] : 0.0f;
            ASSERT_EQ(out[static_cast<size_t>(2 * i + c)],
                      std::clamp(0.0f + fromA + fromB, -1.0f, 1.0f))
                << "frame " << i;
        }
    }
    ASSERT_NE(b[1], 0.0f);
}

TEST_F(DeviceDueTimes, AnOfflineStartAlreadyPastSoundsAtOnce) {
    Mix(device, 2 * kBlock);
    device.StartSoundAt(0x11, 11, 3.0);
    EXPECT_TRUE(device.SoundPlaying(0x11));
    EXPECT_EQ(Mix(device, 2 * kBlock), Alone(0x11, 2 * kBlock));
}

TEST_F(DeviceDueTimes, ARenderIsTheSameWhateverTheBlockSize) {
    // Starts every 7.3 ms, each issued just before the block that holds its frame; the same
    // slot is restarted while it still sounds, never twice in one block.
    const auto render = [&](int block) {
        EXPECT_TRUE(device.OpenOffline(kRate));
        device.StopSound(0x11);
        device.StopSound(0x12);
        constexpr int kFrames = 8192;
        std::vector<float> out(2 * kFrames);
        int next = 0;
        for (int at = 0; at < kFrames; at += block) {
            for (; next * 7.3 * kRate / 1000 < at + block; ++next)
                device.StartSoundAt(next % 3 ? 0x12 : 0x11, 11, next * 7.3);
            device.MixOffline(out.data() + 2 * at, block);
        }
        return out;
    };
    const std::vector<float> fine = render(64);
    EXPECT_EQ(fine, render(128));
    EXPECT_EQ(fine, render(256));
}

} // namespace
} // namespace zeltra
