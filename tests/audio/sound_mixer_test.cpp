#include "audio/mixer.h"

#include "audio/mixer_kernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace zeltra {
namespace {

// How a sound built in memory is stored.
struct Layout {
    SampleFormat format;
    int channels;
};

constexpr Layout kInt16Stereo{SampleFormat::Int16, 2};
constexpr Layout kLayouts[] = {
    {SampleFormat::Int16, 1}, kInt16Stereo, {SampleFormat::Float, 1}, {SampleFormat::Float, 2}};

// A decoded sound built in memory: `frames` frames of value(frame) on both sides.
std::shared_ptr<const DecodedSound> MakeSound(int64_t frames, int32_t rate,
                                              const std::function<float(int64_t)>& value,
                                              Layout layout = kInt16Stereo) {
    SoundHeader header;
    header.Frames = frames;
    header.Frequency = rate;
    header.Channels = layout.channels;
    header.BytesPerSample = layout.format == SampleFormat::Int16 ? 2 : 4;
    std::shared_ptr<DecodedSound> sound = SoundDecoder::Allocate(header);
    sound->frames = frames;
    EXPECT_EQ(sound->format, layout.format);
    EXPECT_EQ(sound->channels, layout.channels);
    const size_t size = static_cast<size_t>(frames + 1) * static_cast<size_t>(layout.channels);
    if (layout.format == SampleFormat::Int16)
        sound->int16Samples.assign(size, 0);
    else
        sound->floatSamples.assign(size, 0.0f);
    for (int64_t i = 0; i < frames; ++i) {
        for (int c = 0; c < layout.channels; ++c) {
            const size_t index = static_cast<size_t>(i * layout.channels + c);
            if (layout.format == SampleFormat::Int16) {
                const float scaled = std::clamp(value(i) * 32768.0f, -32768.0f, 32767.0f);
                sound->int16Samples[index] = static_cast<int16_t>(std::lrint(scaled));
            } else {
                sound->floatSamples[index] = value(i);
            }
        }
    }
    return sound;
}

std::shared_ptr<const DecodedSound> Constant(int64_t frames, int32_t rate, float level,
                                             Layout layout = kInt16Stereo) {
    return MakeSound(
        frames, rate, [level](int64_t) { return level; }, layout);
}

// Mixes `frames` frames in blocks of `block` and returns them.
std::vector<float> MixFrames(Mixer& mixer, int frames, int block = 512) {
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    for (int done = 0; done < frames; done += block)
        mixer.Mix(out.data() + 2 * done, std::min(block, frames - done));
    return out;
}

struct RateCase {
    int32_t frequency; // playback rate of a 22050 Hz sound, mixed at 44100 Hz
    int framesToEnd;   // output frames until it has played 2205 frames
};

class MixerRate : public testing::TestWithParam<RateCase> {};

TEST_P(MixerRate, SoundEndsAfterItsLengthAtThePlaybackRate) {
    const RateCase c = GetParam();
    Mixer mixer(44100);
    mixer.SetSound(0, Constant(2205, 22050, 0.5f));
    ASSERT_TRUE(mixer.SetFrequency(0, c.frequency));
    mixer.Play(0);

    const std::vector<float> out = MixFrames(mixer, c.framesToEnd - 1, 100);
    EXPECT_TRUE(mixer.IsPlaying(0));
    // The cursor has advanced by the source frames played: output frames x rate ratio.
    const int64_t expected = static_cast<int64_t>(c.framesToEnd - 1) * c.frequency / 44100;
    EXPECT_NEAR(static_cast<double>(mixer.Position(0)), static_cast<double>(expected), 1.0);
    EXPECT_FLOAT_EQ(out[0], 0.5f);

    float last[2];
    mixer.Mix(last, 1);
    EXPECT_GT(last[0], 0.0f) << "the last frame still sounds";
    EXPECT_FALSE(mixer.IsPlaying(0));
    EXPECT_EQ(mixer.Position(0), 0);
    mixer.Mix(last, 1);
    EXPECT_EQ(last[0], 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Rates, MixerRate,
                         testing::Values(RateCase{22050, 4410}, RateCase{44100, 2205},
                                         RateCase{88200, 1103}, RateCase{11025, 8820}));

TEST(Mixer, InterpolatesLinearlyBetweenFrames) {
    for (const Layout layout : kLayouts) {
        Mixer mixer(44100);
        mixer.SetSound(
            3, MakeSound(
                   8, 22050, [](int64_t i) { return 0.125f * static_cast<float>(i); }, layout));
        mixer.Play(3);
        const std::vector<float> out = MixFrames(mixer, 8);
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(out[2 * i], 0.0625f * static_cast<float>(i)) << "frame " << i;
            EXPECT_EQ(out[2 * i + 1], 0.0625f * static_cast<float>(i)) << "frame " << i;
        }
    }
}

// A signal that 16 bits hold exactly mixes to the same samples however it is stored.
TEST(Mixer, EveryLayoutMixesTheSameSamples) {
    const auto value = [](int64_t i) {
        return std::round(20000.0f * std::sin(0.05f * static_cast<float>(i))) / 32768.0f;
    };
    std::vector<std::vector<float>> mixes;
    for (const Layout layout : kLayouts) {
        Mixer mixer(44100);
        const int32_t rates[] = {22050, 44100, 48000, 44100};
        for (int voice = 0; voice < 4; ++voice) {
            mixer.SetSound(voice, MakeSound(3000 + voice, rates[voice], value, layout));
            mixer.SetFrequency(voice, rates[voice] * (80 + 17 * voice) / 100);
            mixer.Play(voice);
        }
        // Voice 3 plays at the output rate from a whole frame: the unresampled path.
        mixer.SetFrequency(3, 44100);
        mixes.push_back(MixFrames(mixer, 4000, 333));
    }
    for (size_t k = 1; k < mixes.size(); ++k) {
        for (size_t i = 0; i < mixes[0].size(); ++i)
            ASSERT_EQ(mixes[k][i], mixes[0][i]) << "layout " << k << " sample " << i;
    }
}

TEST(Mixer, CursorReadsZeroOnceTheSoundHasEnded) {
    for (const int voice : {7, 255, 256, Mixer::kVoiceCount - 1}) {
        Mixer mixer(44100);
        mixer.SetSound(voice, Constant(1000, 44100, 0.25f));
        mixer.Play(voice);
        std::vector<float> out = MixFrames(mixer, 600);
        EXPECT_EQ(out[1198], 0.25f) << voice;
        EXPECT_EQ(mixer.Position(voice), 600) << voice;
        out = MixFrames(mixer, 600);
        EXPECT_EQ(out[798], 0.25f) << voice;
        EXPECT_EQ(out[800], 0.0f) << voice;
        EXPECT_EQ(mixer.Position(voice), 0) << voice;
        EXPECT_FALSE(mixer.IsPlaying(voice)) << voice;
        EXPECT_FALSE(mixer.AnyPlaying()) << voice;
        // Playing again after the end starts from the beginning.
        mixer.Play(voice);
        MixFrames(mixer, 10);
        EXPECT_EQ(mixer.Position(voice), 10) << voice;
    }
}

TEST(Mixer, RestartWhilePlayingGoesBackToZero) {
    Mixer mixer(44100);
    mixer.SetSound(1, Constant(5000, 44100, 0.25f));
    mixer.Play(1);
    MixFrames(mixer, 3000);
    ASSERT_EQ(mixer.Position(1), 3000);

    mixer.Stop(1);
    mixer.SetPosition(1, 0);
    mixer.Play(1);
    // Seen at once, before the audio thread has taken the commands up.
    EXPECT_EQ(mixer.Position(1), 0);
    EXPECT_TRUE(mixer.IsPlaying(1));
    const std::vector<float> out = MixFrames(mixer, 100);
    EXPECT_EQ(mixer.Position(1), 100);
    // One voice per slot: the restart replaces the sound, it does not add a second one.
    EXPECT_FLOAT_EQ(out[0], 0.25f);
}

TEST(Mixer, StopKeepsTheCursorAndPositionZeroThenStopRests) {
    Mixer mixer(44100);
    mixer.SetSound(2, Constant(5000, 44100, 0.25f));
    mixer.Play(2);
    MixFrames(mixer, 1000);
    mixer.Stop(2);
    MixFrames(mixer, 1000);
    EXPECT_EQ(mixer.Position(2), 1000);
    EXPECT_FALSE(mixer.IsPlaying(2));

    mixer.SetPosition(2, 0);
    mixer.Stop(2);
    const std::vector<float> out = MixFrames(mixer, 100);
    EXPECT_EQ(mixer.Position(2), 0);
    EXPECT_EQ(out[0], 0.0f);
}

TEST(Mixer, SetPositionMovesThePlayingCursor) {
    Mixer mixer(44100);
    mixer.SetSound(4, MakeSound(5000, 44100, [](int64_t i) { return i >= 4000 ? 0.5f : 0.0f; }));
    mixer.Play(4);
    MixFrames(mixer, 10);
    mixer.SetPosition(4, 4000);
    const std::vector<float> out = MixFrames(mixer, 10);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_EQ(mixer.Position(4), 4010);
    // Beyond the end it rests at the end, and playing on from there ends at once.
    mixer.SetPosition(4, 99999);
    EXPECT_EQ(mixer.Position(4), 5000);
    MixFrames(mixer, 1);
    EXPECT_EQ(mixer.Position(4), 0);
    EXPECT_FALSE(mixer.IsPlaying(4));
}

TEST(Mixer, FrequencyIsClampedToTheDeviceRange) {
    Mixer mixer(44100);
    EXPECT_FALSE(mixer.SetFrequency(5, 44100)) << "no sound in the voice";
    mixer.SetSound(5, Constant(10, 22050, 0.1f));
    EXPECT_EQ(mixer.Frequency(5), 22050);
    const std::pair<int32_t, int32_t> cases[] = {
        {0, 100}, {-5, 100}, {100, 100}, {48000, 48000}, {200000, 200000}, {900000, 200000}};
    for (const auto& [asked, kept] : cases) {
        EXPECT_TRUE(mixer.SetFrequency(5, asked));
        EXPECT_EQ(mixer.Frequency(5), kept) << asked;
    }
}

TEST(Mixer, FullScaleVoicesSaturateWithoutOverflow) {
    for (const float level : {1.0f, -1.0f, 64.0f}) {
        Mixer mixer(44100);
        // Above full scale only floats can go.
        const Layout layout =
            std::abs(level) > 1.0f ? Layout{SampleFormat::Float, 2} : kInt16Stereo;
        const std::shared_ptr<const DecodedSound> sounds[] = {Constant(5000, 22050, level, layout),
                                                              Constant(5000, 44100, level, layout),
                                                              Constant(5000, 48000, level, layout)};
        for (int voice = 0; voice < Mixer::kVoiceCount; ++voice) {
            mixer.SetSound(voice, sounds[voice % 3]);
            mixer.Play(voice);
        }
        const std::vector<float> out = MixFrames(mixer, 4096);
        const float expected = level > 0 ? 1.0f : -1.0f;
        for (size_t i = 0; i < out.size(); ++i) {
            ASSERT_TRUE(std::isfinite(out[i])) << i;
            ASSERT_EQ(out[i], expected) << i;
        }
    }
}

TEST(Mixer, EmptyVoicesIgnoreCommands) {
    Mixer mixer(44100);
    mixer.Play(9);
    mixer.SetPosition(9, 10);
    EXPECT_FALSE(mixer.IsPlaying(9));
    EXPECT_EQ(mixer.Position(9), 0);
    mixer.Play(-1);
    mixer.Play(Mixer::kVoiceCount);
    const std::vector<float> out = MixFrames(mixer, 64);
    for (const float sample : out)
        EXPECT_EQ(sample, 0.0f);
}

TEST(Mixer, NewSoundStartsStoppedAtZero) {
    Mixer mixer(44100);
    mixer.SetSound(6, Constant(5000, 44100, 0.5f));
    mixer.Play(6);
    MixFrames(mixer, 1000);
    mixer.SetSound(6, Constant(5000, 22050, 0.25f));
    EXPECT_FALSE(mixer.IsPlaying(6));
    EXPECT_EQ(mixer.Position(6), 0);
    EXPECT_EQ(mixer.Frequency(6), 22050);
    mixer.ClearAll();
    EXPECT_EQ(mixer.Sound(6), nullptr);
    EXPECT_FALSE(mixer.AnyPlaying());
}

// The mixer and a plain model of it side by side: constant float sounds at the output rate, so
// that each voice adds its level for each frame it plays. The model adds the levels in voice
// order, as the mixer must for the same commands to give the same samples: float sums of
// levels like these differ with their order.
class ModelledMixer {
public:
    enum class Op { Load, Play, Stop, Restart, Seek, ClearAll };
    struct Command {
        Op op;
        int voice = 0;
        int64_t arg = 0; // frames of a Load, the frame of a Seek
    };

    void Apply(const Command& c) {
        ModelVoice& m = model_[c.voice];
        switch (c.op) {
        case Op::Load: {
            const float level = 0.0051f * static_cast<float>(1 + (c.voice + c.arg) % 7);
            mixer_.SetSound(c.voice, Constant(c.arg, 44100, level, {SampleFormat::Float, 2}));
            m = {true, false, 0, c.arg, level};
            return;
        }
        case Op::Play:
            mixer_.Play(c.voice);
            m.playing = m.loaded;
            return;
        case Op::Stop:
            mixer_.Stop(c.voice);
            m.playing = false;
            return;
        case Op::Restart: // as the device starts a sound
            mixer_.Stop(c.voice);
            mixer_.SetPosition(c.voice, 0);
            mixer_.Play(c.voice);
            m.playing = m.loaded;
            m.cursor = 0;
            return;
        case Op::Seek:
            mixer_.SetPosition(c.voice, c.arg);
            if (m.loaded)
                m.cursor = std::clamp<int64_t>(c.arg, 0, m.frames);
            return;
        case Op::ClearAll:
            mixer_.ClearAll();
            for (auto& [voice, each] : model_)
                each = {};
            return;
        }
    }

    // One block of both, compared sample by sample and voice by voice; empty when they agree.
    std::string MixAndCompare(int frames) {
        std::vector<float> out(2 * static_cast<size_t>(frames));
        mixer_.Mix(out.data(), frames);
        for (int f = 0; f < frames; ++f) {
            float expected = 0.0f;
            for (auto& [voice, m] : model_) {
                if (!m.playing)
                    continue;
                if (m.cursor < m.frames)
                    expected += m.level;
                if (++m.cursor >= m.frames)
                    m = {true, false, 0, m.frames, m.level}; // played to its end
            }
            for (int side = 0; side < 2; ++side) {
                if (out[2 * static_cast<size_t>(f) + static_cast<size_t>(side)] != expected)
                    return "frame " + std::to_string(f) + " side " + std::to_string(side);
            }
        }
        bool anyPlaying = false;
        for (const auto& [voice, m] : model_) {
            anyPlaying |= m.playing;
            if (mixer_.IsPlaying(voice) != m.playing || mixer_.Position(voice) != m.cursor)
                return "voice " + std::to_string(voice) + " at " +
                       std::to_string(mixer_.Position(voice)) + ", expected " +
                       std::to_string(m.cursor);
        }
        return mixer_.AnyPlaying() == anyPlaying ? "" : "AnyPlaying";
    }

private:
    struct ModelVoice {
        bool loaded = false;
        bool playing = false;
        int64_t cursor = 0;
        int64_t frames = 0;
        float level = 0.0f;
    };

    Mixer mixer_{44100};
    std::map<int, ModelVoice> model_; // by voice
};

TEST(Mixer, VoicesStartedAndStoppedAcrossBlocksMixAsTheyShould) {
    using Op = ModelledMixer::Op;
    ModelledMixer mixer;
    const int last = Mixer::kVoiceCount - 1;
    // Blocks of 256 frames, each after its commands.
    const std::vector<std::vector<ModelledMixer::Command>> script = {
        {{Op::Load, 0, 300},
         {Op::Load, 33, 400},
         {Op::Load, 255, 1000},
         {Op::Load, 256, 1000},
         {Op::Load, 700, 600},
         {Op::Load, last, 2000},
         {Op::Play, 0},
         {Op::Play, 255},
         {Op::Play, 256},
         {Op::Restart, last}},
        // Play then Stop before the block: silent. Voice 0 ends in this block.
        {{Op::Play, 33}, {Op::Stop, 33}, {Op::Play, 700}},
        // A new sound for a playing voice; a stop; a jump that ends a voice mid-block.
        {{Op::Load, last, 700}, {Op::Stop, 256}, {Op::Seek, 255, 900}},
        // A restart of the voice that ended, the new sound from 0, a resume after a stop.
        {{Op::Restart, 0}, {Op::Play, last}, {Op::Play, 256}},
        // Stop then Play: plays on, no restart. Play after an end: from 0.
        {{Op::Stop, 0}, {Op::Play, 0}, {Op::Play, 255}},
        // Cleared while voices play; the cleared voices ignore commands.
        {{Op::ClearAll}, {Op::Load, 256, 500}, {Op::Play, 256}, {Op::Play, 0}},
        {{Op::Seek, 256, 499},
         {Op::Load, last, 300},
         {Op::Play, last},
         {Op::Stop, last},
         {Op::Play, last}},
        {},
    };
    for (size_t block = 0; block < script.size(); ++block) {
        for (const ModelledMixer::Command& c : script[block])
            mixer.Apply(c);
        ASSERT_EQ(mixer.MixAndCompare(256), "") << "block " << block;
    }

    // Then many voices over every slot, commands at random between blocks of any size.
    std::mt19937 random(1296);
    std::vector<int> voices = {0, 1, 33, 254, 255, 256, 257, 700, 1000, last - 2, last - 1, last};
    while (voices.size() < 24)
        voices.push_back(static_cast<int>(random() % Mixer::kVoiceCount));
    const Op ops[] = {Op::Play,    Op::Play,    Op::Play, Op::Stop, Op::Stop,
                      Op::Restart, Op::Restart, Op::Seek, Op::Load, Op::Load};
    for (int block = 0; block < 400; ++block) {
        const int commands = static_cast<int>(random() % 9);
        for (int k = 0; k < commands; ++k) {
            const int voice = voices[random() % voices.size()];
            const Op op = random() % 200 == 0 ? Op::ClearAll : ops[random() % std::size(ops)];
            mixer.Apply({op, voice, 1 + static_cast<int64_t>(random() % 3000)});
        }
        const int frames = 1 + static_cast<int>(random() % 700);
        ASSERT_EQ(mixer.MixAndCompare(frames), "") << "random block " << block;
    }
}

// One thread mixes without pause while the UI thread starts and stops voices at random; once
// both are done, one more block must follow the last command of every voice. Rounds over a few
// voices, whose blocks are short, alternate with rounds over every slot.
TEST(Mixer, NoCommandIsLostWhileTheAudioThreadMixes) {
    Mixer mixer(44100);
    // Mono at the output rate, and longer than a round can play: each playing voice adds
    // exactly 1/4096, a sum that stays exact and below full scale with every voice playing.
    constexpr int kBlock = 32;
    constexpr int kMostBlocks = 2000; // a round's, which bounds how far a cursor goes
    const std::shared_ptr<const DecodedSound> sound =
        Constant(kBlock * kMostBlocks + 2000, 44100, 1.0f / 4096, {SampleFormat::Int16, 1});
    for (int voice = 0; voice < Mixer::kVoiceCount; ++voice)
        mixer.SetSound(voice, sound);
    std::mt19937 random(7);
    std::vector<bool> playing(Mixer::kVoiceCount, false);
    for (int round = 0; round < 300; ++round) {
        const int spread = round % 2 ? Mixer::kVoiceCount / 8 : 1;
        for (int voice = 0; voice < Mixer::kVoiceCount; ++voice) {
            mixer.Stop(voice);
            mixer.SetPosition(voice, 0);
            playing[static_cast<size_t>(voice)] = false;
        }
        std::atomic<bool> posting{true};
        std::thread audio([&] {
            std::vector<float> block(2 * kBlock);
            for (int k = 0; k < kMostBlocks && posting.load(); ++k)
                mixer.Mix(block.data(), kBlock);
        });
        for (int k = 0; k < 1000; ++k) {
            const int voice = static_cast<int>(random() % (Mixer::kVoiceCount / spread)) * spread;
            const bool play = random() % 2 == 0;
            if (play && random() % 4 == 0)
                mixer.SetPosition(voice, random() % 1000);
            if (play)
                mixer.Play(voice);
            else
                mixer.Stop(voice);
            playing[static_cast<size_t>(voice)] = play;
        }
        posting.store(false);
        audio.join();

        std::vector<int64_t> before(Mixer::kVoiceCount);
        for (int voice = 0; voice < Mixer::kVoiceCount; ++voice)
            before[static_cast<size_t>(voice)] = mixer.Position(voice);
        const std::vector<float> out = MixFrames(mixer, 100);
        const auto count = std::count(playing.begin(), playing.end(), true);
        for (const float sample : out)
            ASSERT_EQ(sample, static_cast<float>(count) / 4096) << "round " << round;
        for (int voice = 0; voice < Mixer::kVoiceCount; ++voice) {
            const bool plays = playing[static_cast<size_t>(voice)];
            ASSERT_EQ(mixer.IsPlaying(voice), plays) << "round " << round << " voice " << voice;
            ASSERT_EQ(mixer.Position(voice), before[static_cast<size_t>(voice)] + (plays ? 100 : 0))
                << "round " << round << " voice " << voice;
        }
    }
}

// Holds the mixer's loops to one instruction set for as long as it lives.
class KernelLimit {
public:
    explicit KernelLimit(MixerKernel widest) { LimitMixerKernel(widest); }
    ~KernelLimit() { LimitMixerKernel(MixerKernel::Avx512); }
    KernelLimit(const KernelLimit&) = delete;
    KernelLimit& operator=(const KernelLimit&) = delete;
};

// Every kernel set, its vector loops and their scalar tail must give the same samples for any
// count, start, step and layout, and read no further than the source's readable frames (the
// sanitizer build checks the last: each source is exactly as long as it says).
TEST(MixerKernels, ResamplingMatchesPlainLinearInterpolation) {
    constexpr int kFrames = 96;
    // Values that 16 bits hold exactly, so that every layout has the same signal.
    std::vector<float> stereo(2 * kFrames + 2);
    for (size_t i = 0; i + 2 < stereo.size(); ++i)
        stereo[i] = std::round(30000.0f * std::sin(0.37f * static_cast<float>(i))) / 32768.0f;
    // Down to 0.5, up to the widest step the permuting loops take (2.0) and beyond it (3.0).
    const uint64_t steps[] = {uint64_t{1} << 31,       (uint64_t{48000} << 32) / 44100,
                              (uint64_t{3} << 32) / 7, (uint64_t{72000} << 32) / 44100,
                              uint64_t{2} << 32,       (uint64_t{2} << 32) + 1,
                              uint64_t{3} << 32};
    const MixerKernel kernels[] = {MixerKernel::Scalar, MixerKernel::Sse2, MixerKernel::Avx2,
                                   MixerKernel::Avx512};
    for (const MixerKernel kernel : kernels) {
        const KernelLimit limit(kernel);
        for (const int channels : {1, 2}) {
            // Mono takes the left side, and is heard on both.
            std::vector<float> asFloat(static_cast<size_t>(channels) * (kFrames + 1));
            std::vector<int16_t> asInt16(asFloat.size());
            std::vector<float> heard(stereo.size());
            for (size_t f = 0; f <= kFrames; ++f) {
                for (int side = 0; side < 2; ++side) {
                    const float sample =
                        stereo[2 * f + static_cast<size_t>(channels == 2 ? side : 0)];
                    heard[2 * f + static_cast<size_t>(side)] = sample;
                    if (side < channels) {
                        const size_t at =
                            static_cast<size_t>(channels) * f + static_cast<size_t>(side);
                        asFloat[at] = sample;
                        asInt16[at] = static_cast<int16_t>(sample * 32768.0f);
                    }
                }
            }
            for (const uint64_t step : steps) {
                const uint64_t start = (uint64_t{2} << 32) + 123456789;
                // As many frames as the source holds from the start, at this step.
                const int most = static_cast<int>(((uint64_t{kFrames} << 32) - start) / step);
                for (int count = 1; count <= most; ++count) {
                    std::vector<float> outFloat(2 * static_cast<size_t>(count), 0.25f);
                    std::vector<float> outInt16(outFloat);
                    AddResampled(outFloat.data(), asFloat.data(), kFrames + 1, channels, start,
                                 step, count);
                    AddResampled(outInt16.data(), asInt16.data(), kFrames + 1, channels, start,
                                 step, count);
                    for (int i = 0; i < count; ++i) {
                        const uint64_t cursor = start + static_cast<uint64_t>(i) * step;
                        const float* p = heard.data() + 2 * (cursor >> 32);
                        const float t =
                            static_cast<float>(static_cast<uint32_t>(cursor) >> 8) / 16777216.0f;
                        for (int side = 0; side < 2; ++side) {
                            const float expected = 0.25f + (p[side] + (p[side + 2] - p[side]) * t);
                            ASSERT_EQ(outFloat[2 * i + side], expected)
                                << "float kernel " << static_cast<int>(kernel) << " channels "
                                << channels << " step " << step << " count " << count << " frame "
                                << i;
                            ASSERT_EQ(outInt16[2 * i + side], expected)
                                << "int16 kernel " << static_cast<int>(kernel) << " channels "
                                << channels << " step " << step << " count " << count << " frame "
                                << i;
                        }
                    }
                }
            }
        }
    }
}

// Frames at the output rate are copied as they are, by every kernel set.
TEST(MixerKernels, PlainFramesMatchTheirSamples) {
    constexpr int kFrames = 75;
    std::vector<int16_t> samples(2 * kFrames);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(std::lround(32767.0 * std::sin(0.61 * i)));
    for (const MixerKernel kernel :
         {MixerKernel::Scalar, MixerKernel::Sse2, MixerKernel::Avx2, MixerKernel::Avx512}) {
        const KernelLimit limit(kernel);
        for (const int channels : {1, 2}) {
            const int frames = static_cast<int>(samples.size()) / channels;
            std::vector<float> out(2 * static_cast<size_t>(frames), -0.5f);
            AddFrames(out.data(), samples.data(), channels, frames);
            for (int f = 0; f < frames; ++f) {
                for (int side = 0; side < 2; ++side) {
                    const int16_t sample =
                        samples[static_cast<size_t>(channels * f + (channels == 2 ? side : 0))];
                    ASSERT_EQ(out[2 * f + side], -0.5f + static_cast<float>(sample) / 32768.0f)
                        << "kernel " << static_cast<int>(kernel) << " channels " << channels
                        << " frame " << f;
                }
            }
        }
    }
}

// A whole mix of voices at mixed rates, layouts and cursor positions, in blocks of odd sizes
// that end some voices mid-block, comes out bit for bit the same on every instruction set.
TEST(MixerKernels, EverySetMixesTheSameBlocks) {
    const int32_t rates[] = {22050, 44100, 48000, 11025};
    std::vector<std::shared_ptr<const DecodedSound>> sounds;
    for (int i = 0; i < 12; ++i) {
        const Layout layout = kLayouts[static_cast<size_t>(i) % std::size(kLayouts)];
        const float hz = 0.013f * static_cast<float>(i + 1);
        sounds.push_back(MakeSound(
            900 + 377 * i, rates[i % 4], [hz](int64_t f) { return 0.3f * std::sin(hz * f); },
            layout));
    }
    const auto mixAll = [&](MixerKernel kernel) {
        const KernelLimit limit(kernel);
        Mixer mixer(44100);
        for (int v = 0; v < static_cast<int>(sounds.size()); ++v) {
            mixer.SetSound(v, sounds[static_cast<size_t>(v)]);
            mixer.SetFrequency(v, rates[v % 4] * (60 + 23 * v) / 100); // 0.6x to 3.1x
            mixer.SetPosition(v, 17 * v);
            mixer.Play(v);
        }
        std::vector<float> all;
        std::vector<float> block(2 * 733);
        for (const int frames : {733, 1, 15, 16, 17, 512, 441, 700, 733}) {
            mixer.Mix(block.data(), frames);
            all.insert(all.end(), block.begin(), block.begin() + 2 * frames);
        }
        return all;
    };
    const std::vector<float> scalar = mixAll(MixerKernel::Scalar);
    for (const MixerKernel kernel : {MixerKernel::Sse2, MixerKernel::Avx2, MixerKernel::Avx512}) {
        const std::vector<float> wide = mixAll(kernel);
        ASSERT_EQ(wide.size(), scalar.size());
        for (size_t i = 0; i < wide.size(); ++i)
            ASSERT_EQ(wide[i], scalar[i])
                << "kernel " << static_cast<int>(kernel) << " sample " << i;
    }
}

// The audio thread mixes without pause while the UI thread loads, triggers and clears: the
// sanitizer build checks that no freed sound is read; here every block stays in range.
TEST(Mixer, LoadsAndClearsWhileTheAudioThreadMixes) {
    Mixer mixer(44100);
    std::atomic<bool> stop{false};
    std::atomic<bool> allInRange{true};
    std::thread audio([&] {
        std::vector<float> block(2 * 256);
        while (!stop.load()) {
            mixer.Mix(block.data(), 256);
            for (const float sample : block) {
                if (!(sample >= -1.0f && sample <= 1.0f))
                    allInRange.store(false);
            }
        }
    });
    for (int round = 0; round < 200; ++round) {
        // Spread over every slot, the highest among them.
        for (int voice = Mixer::kVoiceCount - 1; voice >= 0; voice -= Mixer::kVoiceCount / 16) {
            mixer.SetSound(voice, Constant(64 + voice % 16, 22050 + voice, 0.5f));
            mixer.Stop(voice);
            mixer.SetPosition(voice, 0);
            mixer.Play(voice);
            mixer.SetFrequency(voice, 44100 + round);
        }
        if (round % 2 == 0)
            mixer.ClearAll();
    }
    stop.store(true);
    audio.join();
    EXPECT_TRUE(allInRange.load());
    EXPECT_NE(mixer.Sound(Mixer::kVoiceCount - 1), nullptr);
}

} // namespace
} // namespace zeltra
