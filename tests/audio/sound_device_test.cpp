/*
 * Drives a sound device through its slots, mostly offline: a test opens it at a chosen rate, loads
 * generated files, starts them and mixes a counted number of frames, so cursors and output can be
 * checked to the frame. The tests that open the real output also allow for a machine without one.
 * Slots may share one decoded sound, but each keeps its own cursor and rate. Positions are in
 * bytes of the file, whatever the playing speed. Log lines are collected, since some tests check
 * exactly what is logged and when.
 */
#include "audio/sound_device.h"

#include "audio/click_sound.h"
#include "chart/chart.h"

#include "base/log_service.h"
#include "tests/support/sound_file.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

namespace zeltra {
namespace {

using test::TempDir;
using test::WriteSoundFile;

constexpr int kWav16 = SF_FORMAT_WAV | SF_FORMAT_PCM_16;

class SoundDeviceTest : public testing::Test {
protected:
    SoundDeviceTest() { log.AddSink(&lines); }

    // Writes the fixture's signal and returns the path. The check is an EXPECT because ASSERT
    // cannot be used in a function that returns a value; after a failed write the path is returned
    // all the same.
    std::string Wav(const std::string& name, int channels, int rate, int64_t frames,
                    int format = kWav16) {
        const std::string path = (dir.path() / name).string();
        EXPECT_TRUE(WriteSoundFile(path, format, channels, rate, frames)) << path;
        return path;
    }

    // Mixes interleaved stereo, two floats per frame, and moves the cursors of the playing slots.
    // Tests that ignore the result call it just to let time pass.
    std::vector<float> Mix(int frames) {
        std::vector<float> out(static_cast<size_t>(frames) * 2);
        device.MixOffline(out.data(), frames);
        return out;
    }

    TempDir dir;
    Log log;
    CollectingLogSink lines;
    // Declared last and so destroyed first, while the log it was given still exists.
    SoundDevice device{log};
};

TEST_F(SoundDeviceTest, LoadReportsTheFileFiguresAndSetsTheScaledRate) {
    ASSERT_TRUE(device.OpenOffline(44100));
    const LoadedSound loaded = device.LoadSlot(0x1A, Wav("kick.wav", 1, 22050, 2205), 2.0f);
    ASSERT_TRUE(loaded.Buffer);
    EXPECT_EQ(loaded.Frequency, 22050);
    EXPECT_EQ(loaded.Bytes, 2205.0f * 2);
    // The slot runs at 22050 * 2.0 = 44100 Hz, while the figure returned by the load stays the
    // file's own 22050.
    EXPECT_EQ(device.SlotFrequency(0x1A), 44100);
    EXPECT_TRUE(device.HasSound(0x1A));
    const auto* buffer = dynamic_cast<const SoundBuffer*>(loaded.Buffer.get());
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->Slot(), 0x1A);
    EXPECT_TRUE(lines.lines.empty()) << "loading logs nothing";
}

TEST_F(SoundDeviceTest, DoubleSpeedPlaysInHalfTheTimeAndTheCursorCountsFileBytes) {
    ASSERT_TRUE(device.OpenOffline(44100));
    // 16-bit stereo: 4 bytes per frame of the file.
    const LoadedSound loaded = device.LoadSlot(5, Wav("snare.wav", 2, 22050, 2205), 2.0f);
    ASSERT_EQ(loaded.Bytes, 2205.0f * 4);
    device.StartSound(5, 11);
    EXPECT_EQ(device.SoundPosition(5), 0);
    Mix(1000);
    // At 44100 Hz on a 44100 Hz output each mixed frame uses up one file frame of 4 bytes.
    EXPECT_EQ(device.SoundPosition(5), 1000 * 4);
    EXPECT_TRUE(device.AnyPlaying());
    Mix(1204);
    // 1000 + 1204 = 2204 frames: the cursor stands on the last of the 2205 frames, and the sound
    // is still playing. One more frame ends it and puts the cursor back to 0.
    EXPECT_EQ(device.SoundPosition(5), 2204 * 4);
    Mix(1);
    EXPECT_EQ(device.SoundPosition(5), 0) << "played to its end";
    EXPECT_FALSE(device.AnyPlaying());

    // At normal speed the same sound lasts twice as long.
    ASSERT_TRUE(device.SetSoundFrequency(5, loaded.Frequency));
    device.StartSound(5, 11);
    Mix(2205);
    // At half the output rate 2205 mixed frames cover 1102.5 file frames; the position counts the
    // whole ones, 1102.
    EXPECT_EQ(device.SoundPosition(5), 1102 * 4);
    Mix(2205);
    EXPECT_EQ(device.SoundPosition(5), 0);
}

TEST_F(SoundDeviceTest, PositionsConvertBetweenBytesAndFrames) {
    ASSERT_TRUE(device.OpenOffline(48000));
    device.LoadSlot(1, Wav("stereo16.wav", 2, 44100, 1000), 1.0f);
    device.LoadSlot(2, Wav("mono24.wav", 1, 44100, 1000, SF_FORMAT_WAV | SF_FORMAT_PCM_24), 1.0f);
    // Positions round down to whole frames and are kept within the sound. With 4 bytes per frame
    // 1002 reads back as 1000, -8 as 0 and a huge value as the end, 1000 * 4 = 4000. With 3 bytes
    // per frame 301 becomes 300, 2 becomes 0 and 2999 becomes 999 * 3 = 2997.
    const struct {
        int slot;
        int32_t set;
        int32_t read;
    } cases[] = {{1, 1002, 1000}, {1, 4, 4}, {1, -8, 0},     {1, 1 << 30, 4000},
                 {2, 301, 300},   {2, 2, 0}, {2, 2999, 2997}};
    for (const auto& c : cases) {
        device.SetSoundPosition(c.slot, c.set);
        EXPECT_EQ(device.SoundPosition(c.slot), c.read) << c.slot << " " << c.set;
    }
}

TEST_F(SoundDeviceTest, RestartWhilePlayingStartsAgainFromZero) {
    ASSERT_TRUE(device.OpenOffline(44100));
    device.LoadSlot(3, Wav("long.wav", 1, 44100, 10000), 1.0f);
    device.StartSound(3, 0);
    Mix(5000);
    // 5000 mono frames of 2 bytes: about halfway, so the restart below really interrupts a playing
    // sound.
    ASSERT_EQ(device.SoundPosition(3), 10000);
    device.StartSound(3, 0);
    EXPECT_EQ(device.SoundPosition(3), 0);
    Mix(10);
    EXPECT_EQ(device.SoundPosition(3), 20);
}

TEST_F(SoundDeviceTest, ScaledFrequencyRoundsHalfToEven) {
    // The halves show the rounding: 1.5 gives 2, 2.5 gives 2 and 3.5 gives 4, where rounding half
    // up would turn 2.5 into 3. A speed of 0 gives a rate of 0.
    const struct {
        int32_t frequency;
        float speed;
        int32_t rate;
    } cases[] = {{22050, 1.0f, 22050}, {22050, 2.0f, 44100}, {44100, 1.5f, 66150},
                 {3, 0.5f, 2},         {5, 0.5f, 2},         {7, 0.5f, 4},
                 {44100, 1.1f, 48510}, {44100, 0.0f, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(SoundDevice::ScaledFrequency(c.frequency, c.speed), c.rate)
            << c.frequency << " x " << c.speed;
}

TEST_F(SoundDeviceTest, BufferSizeComesFromTheEnvironmentWhenSane) {
    // The accepted values are powers of two from 64 to 8192. Anything else falls back to 512: 100
    // lies in the range but is no power of two, and 128x has text behind its number.
    const struct {
        const char* value;
        int frames;
    } cases[] = {{nullptr, 512}, {"", 512},     {"64", 64},   {"256", 256},
                 {"8192", 8192}, {"32", 512},   {"100", 512}, {"16384", 512},
                 {"abc", 512},   {"128x", 512}, {"-256", 512}};
    for (const auto& c : cases)
        EXPECT_EQ(SoundDevice::BufferFramesFrom(c.value), c.frames)
            << (c.value ? c.value : "(unset)");
}

TEST_F(SoundDeviceTest, UnreadableFileLeavesTheSlotEmptyAndLogsNothing) {
    ASSERT_TRUE(device.OpenOffline(44100));
    // Fills the slot first, so that the failing load has to empty it and cannot leave the old
    // sound behind.
    device.LoadSlot(9, Wav("first.wav", 1, 44100, 100), 1.0f);
    const LoadedSound missing = device.LoadSlot(9, (dir.path() / "gone.wav").string(), 1.0f);
    EXPECT_FALSE(missing.Buffer);
    EXPECT_EQ(missing.Bytes, 0.0f);
    EXPECT_FALSE(device.HasSound(9));
    device.StartSound(9, 0);
    EXPECT_FALSE(device.AnyPlaying());
    EXPECT_TRUE(lines.lines.empty());
}

// Every call of a device that is not open, was never opened or has been released.
void ExpectIgnoresEverything(SoundDevice& device, const std::string& wav) {
    const LoadedSound loaded = device.LoadSlot(0, wav, 1.0f);
    EXPECT_FALSE(loaded.Buffer);
    // Decoding needs no device, so a real sound is offered here and it is the closed device that
    // turns it down.
    EXPECT_FALSE(device.SetSlotSound(1, SoundDecoder::Decode(wav), 1.0f).Buffer);
    EXPECT_EQ(device.SlotSound(1), nullptr);
    device.StartSound(0, 0);
    device.StopSound(0);
    device.SetSoundPosition(0, 100);
    EXPECT_EQ(device.SoundPosition(0), 0);
    EXPECT_FALSE(device.SetSoundFrequency(0, 44100));
    EXPECT_FALSE(device.HasSound(0));
    EXPECT_EQ(device.SlotFrequency(0), 0);
    EXPECT_FALSE(device.AnyPlaying());
    // Filled with ones, so the loop below proves that a closed device writes silence and does not
    // just leave the buffer alone. 64 floats are 32 stereo frames.
    std::vector<float> out(64, 1.0f);
    device.MixOffline(out.data(), 32);
    for (const float sample : out)
        EXPECT_EQ(sample, 0.0f);
    device.ClearSlots();
}

TEST_F(SoundDeviceTest, DeviceThatIsNotOpenIgnoresEveryCall) {
    const std::string wav = Wav("a.wav", 1, 44100, 100);
    ExpectIgnoresEverything(device, wav);

    ASSERT_TRUE(device.OpenOffline(44100));
    ASSERT_TRUE(device.LoadSlot(0, wav, 1.0f).Buffer);
    // The sound is playing when the device is released, so the second round also shows that no
    // slot, cursor or rate survives the release.
    device.StartSound(0, 0);
    device.ReleaseSound();
    EXPECT_FALSE(device.IsOpen());
    ExpectIgnoresEverything(device, wav);
}

TEST_F(SoundDeviceTest, OutputDeviceOpensOrFailsSoftly) {
    const std::string wav = Wav("a.wav", 2, 44100, 4410);
    // Whether this succeeds depends on the machine, so both results are accepted; the first log
    // line has to appear either way.
    const bool opened = device.OpenOutput();
    ASSERT_FALSE(lines.lines.empty());
    EXPECT_EQ(lines.lines.front(), "initializing directsound...");
    if (opened) {
        // One buffer and the margin.
        const int64_t latency = device.BufferFrames() + std::llround(SoundDevice::kLatencyMarginMs *
                                                                     device.OutputRate() / 1000.0);
        EXPECT_EQ(device.LatencyFrames(), latency);
        ASSERT_EQ(lines.lines.size(), 2u);
        EXPECT_EQ(lines.lines[1],
                  "  audio latency: " +
                      std::to_string(std::llround(1000.0 * latency / device.OutputRate())) + " ms");
        // A play that sleeps 5 ms between frames: the latency makes room for it, once.
        device.SetFrameSleep(5);
        // Setting the same sleep again must not log: the count below stays at three lines.
        device.SetFrameSleep(5);
        // The sleep is added in frames of the output: 5 ms are 240 frames at 48000 Hz.
        const int64_t slower = latency + std::llround(5.0 * device.OutputRate() / 1000.0);
        EXPECT_EQ(device.LatencyFrames(), slower);
        ASSERT_EQ(lines.lines.size(), 3u);
        EXPECT_EQ(lines.lines[2],
                  "  audio latency: " +
                      std::to_string(std::llround(1000.0 * slower / device.OutputRate())) + " ms");
        // Without a sleep the extra room goes away again, back to one buffer and the margin.
        device.SetFrameSleep(0);
        EXPECT_EQ(device.LatencyFrames(), latency);
        EXPECT_GT(device.OutputRate(), 0);
        EXPECT_GE(device.BufferFrames(), 64);
        EXPECT_FALSE(device.IsOffline());
        ASSERT_TRUE(device.LoadSlot(0, wav, 1.0f).Buffer);
        device.StartSound(0, 0);
        EXPECT_TRUE(device.SetSoundFrequency(0, 88200));
        // Opening again keeps the slots.
        EXPECT_TRUE(device.OpenOutput());
        EXPECT_TRUE(device.HasSound(0));
        device.StartSound(0, 0);
    } else {
        EXPECT_EQ(lines.lines.back(), "Err:DirectSound Initializing");
        ExpectIgnoresEverything(device, wav);
    }
    // Runs after both branches, so releasing must also work on a device that failed to open.
    device.ReleaseSound();
    EXPECT_FALSE(device.HasSound(0));
    ExpectIgnoresEverything(device, wav);
}

TEST_F(SoundDeviceTest, AKeySoundWaitsOneBufferAndTheMarginWhateverTheFrameSleep) {
    std::vector<int32_t> announced;
    // Set before the output opens, so that the latency announced by the opening is caught as well;
    // the second one comes from SetFrameSleep.
    device.SetLatencyListener([&](int32_t ms) { announced.push_back(ms); });
    const std::string wav = Wav("a.wav", 2, 44100, 44100);
    if (!device.OpenOutput())
        GTEST_SKIP() << "no output device";
    ASSERT_TRUE(device.LoadSlot(1, wav, 1.0f).Buffer);
    constexpr int32_t kSleep = 5;
    device.SetFrameSleep(kSleep);
    const int rate = device.OutputRate();
    const int64_t sleepFrames = std::llround(kSleep * rate / 1000.0);
    EXPECT_EQ(device.KeyLatencyFrames(), device.LatencyFrames() - sleepFrames);
    ASSERT_EQ(announced.size(), 2u) << "each latency the log names";
    EXPECT_EQ(announced[1], std::llround(1000.0 * device.LatencyFrames() / rate));

    // The output clock knows the device's pace once it has mixed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // TickOfFrame gives nothing until the clock has a pace to go by. The limit of 10 seconds makes
    // a stuck output fail the test instead of hanging it.
    while (!device.TickOfFrame(0) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(device.TickOfFrame(0));
    // Milliseconds of the steady clock, and the same moment for all three starts below, so that
    // they differ only in how each one is scheduled.
    const double pressed = std::chrono::duration<double, std::milli>(
                               std::chrono::steady_clock::now().time_since_epoch())
                               .count();
    device.StartSoundAt(1, 1, pressed);
    // Has to be read before the next start, which overwrites it.
    const int64_t asChartObject = device.LastStartFrame();
    device.StartKeySoundAt(1, 11, pressed, false);
    const int64_t asKey = device.LastStartFrame();
    // The chart object's start lies later by the frame sleep, 240 frames at 48000 Hz. The two
    // starts are placed by separate calls, so 1 ms of difference is allowed, 48 frames at that
    // rate.
    EXPECT_NEAR(static_cast<double>(asChartObject - asKey), static_cast<double>(sleepFrames),
                rate / 1000.0)
        << "a key sound does not wait for the frame sleep";
    // Taken before the immediate start, with OutputFrame read again after it: the start frame has
    // to lie between the two readings, since the output keeps running meanwhile.
    const int64_t next = device.OutputFrame();
    device.StartKeySoundAt(1, 11, pressed, true);
    EXPECT_GE(device.LastStartFrame(), next);
    EXPECT_LE(device.LastStartFrame(), device.OutputFrame()) << "at once: the next mixed block";
    EXPECT_LT(device.LastStartFrame(), asKey);
}

TEST_F(SoundDeviceTest, SlotsThatNameOneFileShareItsSoundAndPlayOnTheirOwn) {
    ASSERT_TRUE(device.OpenOffline(44100));
    // The test keeps its own reference, so the use count at the end tells whether the slots have
    // let go.
    std::shared_ptr<const DecodedSound> sound =
        SoundDecoder::Decode(Wav("shared.wav", 1, 22050, 4410));
    ASSERT_TRUE(sound);
    for (const int slot : {1, 2, 3}) {
        const LoadedSound loaded = device.SetSlotSound(slot, sound, slot == 3 ? 2.0f : 1.0f);
        ASSERT_TRUE(loaded.Buffer);
        EXPECT_EQ(loaded.Bytes, 4410.0f * 2);
        EXPECT_EQ(loaded.Frequency, 22050);
        EXPECT_EQ(device.SlotSound(slot), sound.get()) << "one buffer, not a copy";
    }
    EXPECT_EQ(device.SlotFrequency(3), 44100);
    EXPECT_EQ(device.SlotFrequency(1), 22050);

    // Each slot has its own cursor.
    device.StartSound(1, 0);
    Mix(1000);
    device.StartSound(2, 0);
    Mix(1000);
    // Slot 1 plays 22050 Hz on a 44100 Hz output, so 2000 mixed frames are 1000 file frames of 2
    // bytes. Slot 2 started 1000 frames later and is at 500.
    EXPECT_EQ(device.SoundPosition(1), 2 * 1000);
    EXPECT_EQ(device.SoundPosition(2), 2 * 500);
    // Emptying one slot leaves the others theirs.
    EXPECT_FALSE(device.SetSlotSound(2, nullptr, 1.0f).Buffer);
    EXPECT_FALSE(device.HasSound(2));
    EXPECT_TRUE(device.SoundPlaying(1));
    EXPECT_EQ(device.SlotSound(1), sound.get());

    // The last slot to let go frees it, here and not on the audio thread.
    device.ClearSlots();
    EXPECT_EQ(sound.use_count(), 1);
}

// The calibration's click plays in the device's own slot: every chart slot keeps its sound.
TEST_F(SoundDeviceTest, TheOwnSlotClicksOnItsDueFrameBesideEveryChartSlot) {
    ASSERT_TRUE(device.OpenOffline(44100));
    // The highest slot a chart can use, the one most easily hit if the device's own slot
    // overlapped the chart's range.
    const int lastChartSlot = kSlotCount - 1;
    device.LoadSlot(lastChartSlot, Wav("last.wav", 1, 44100, 100), 1.0f);
    const DecodedSound* chartSound = device.SlotSound(lastChartSlot);
    ASSERT_NE(chartSound, nullptr);
    const auto click = MakeClickSound(44100);
    ASSERT_TRUE(device.SetSlotSound(SoundDevice::kOwnSlot, click, 1.0f).Buffer);
    EXPECT_EQ(device.SlotSound(lastChartSlot), chartSound);

    device.StartSoundAt(SoundDevice::kOwnSlot, 0, 100.0); // frame 4410 offline
    // 4410 frames before the click, 441 for its 10 ms, and 10 more to catch a tail.
    const std::vector<float> out = Mix(4410 + 441 + 10);
    float before = 0, peak = 0, after = 0;
    int crossings = 0;
    for (size_t frame = 0; frame < out.size() / 2; ++frame) {
        const float sample = std::fabs(out[2 * frame]);
        if (frame < 4410)
            before = std::max(before, sample);
        else if (frame < 4410 + 441)
            peak = std::max(peak, sample);
        else
            after = std::max(after, sample);
        // Counts sign changes between neighbouring frames of the left channel. The click's first
        // frame is left out, so that both frames compared belong to the click.
        if (frame > 4410 && frame < 4410 + 441 && (out[2 * frame] < 0) != (out[2 * frame - 2] < 0))
            ++crossings;
    }
    EXPECT_EQ(before, 0.0f);
    EXPECT_GT(peak, 0.5f);
    EXPECT_EQ(after, 0.0f) << "10 ms and no more";
    // 2 kHz for 10 ms: two crossings a period.
    EXPECT_NEAR(crossings, 40, 2);
}

TEST_F(SoundDeviceTest, OfflineMixIsTheSumOfTheSlotsSaturated) {
    ASSERT_TRUE(device.OpenOffline(44100));
    const std::string wav = Wav("tone.wav", 1, 44100, 1000);
    // The same tone starts in every slot on the same frame, so the copies add up in phase and the
    // sum has to exceed full scale.
    for (int slot = 0; slot < SoundDevice::kSlotCount; ++slot) {
        device.LoadSlot(slot, wav, 1.0f);
        device.StartSound(slot, 0);
    }
    const std::vector<float> out = Mix(1000);
    bool clipped = false;
    for (const float sample : out) {
        ASSERT_TRUE(std::isfinite(sample));
        ASSERT_LE(std::fabs(sample), 1.0f);
        // An exact comparison works here because a limited sample is set to 1 itself and not to
        // something near it.
        clipped |= std::fabs(sample) == 1.0f;
    }
    EXPECT_TRUE(clipped);
    EXPECT_EQ(out[0], 0.0f) << "the fixture sine starts at 0";
    device.ClearSlots();
    EXPECT_FALSE(device.AnyPlaying());
    // Index 4 is the left side of the third frame; the very first frame would prove little, as the
    // sine is 0 there anyway.
    EXPECT_EQ(Mix(10)[4], 0.0f);
}

} // namespace
} // namespace zeltra

namespace zeltra {
namespace {

// The output mixes in blocks: a sound started since the last block still reads position 0, yet
// it plays, so the end of a play must wait for it.
TEST(SoundDeviceCursor, AFreshStartCountsAsPlayingBeforeItsCursorMoves) {
    Log log;
    SoundDevice device(log);
    ASSERT_TRUE(device.OpenOffline(44100));
    const auto dir = std::filesystem::temp_directory_path() / "zeltra-fresh-start";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "tone.wav").string();
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr);
    std::vector<short> samples(4410, 1000);
    sf_writef_short(file, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(file);
    ASSERT_NE(device.LoadSlot(3, path, 1.0f).Buffer, nullptr);

    // Loading alone does not count as playing.
    EXPECT_FALSE(device.SoundPlaying(3));
    device.StartSound(3, 1);
    EXPECT_EQ(device.SoundPosition(3), 0);
    EXPECT_TRUE(device.SoundPlaying(3));
    std::vector<float> out(2 * 441);
    device.MixOffline(out.data(), 441);
    EXPECT_GT(device.SoundPosition(3), 0);
    // With the block above this makes 11 * 441 = 4851 frames, more than the 4410 of the sound.
    for (int k = 0; k < 10; ++k)
        device.MixOffline(out.data(), 441);
    EXPECT_FALSE(device.SoundPlaying(3)); // played to its end
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace zeltra
