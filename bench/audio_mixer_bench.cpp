// Mixing cost of a full chart's worth of voices, and load time of a keysound-heavy chart with
// and without the background decode.

#include "audio/mixer.h"
#include "audio/mixer_kernels.h"
#include "audio/sound_device.h"
#include "base/log_service.h"
#include "render/device_chart_resources.h"

#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <unistd.h>
#include <vector>

namespace zeltra {
namespace {

constexpr int kOutputRate = 44100;
constexpr int kBlockFrames = 512;
constexpr int kLoadFiles = 1000;

// A 16-bit tone, stored as a decoded 16-bit file is: stereo, or mono as most keysounds are.
std::shared_ptr<const DecodedSound> Tone(int32_t rate, int64_t frames, double hz, int channels) {
    std::shared_ptr<DecodedSound> sound =
        SoundDecoder::Allocate({frames, rate, channels, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2});
    sound->frames = frames;
    std::fill(sound->int16Samples.begin(), sound->int16Samples.end(), int16_t{0});
    for (int64_t i = 0; i < frames; ++i) {
        const double v = 0.2 * 32767 * std::sin(2 * std::numbers::pi * hz * i / rate);
        for (int c = 0; c < channels; ++c)
            sound->int16Samples[static_cast<size_t>(channels * i + c)] =
                static_cast<int16_t>(c ? -std::lrint(v) : std::lrint(v));
    }
    return sound;
}

// One second of output with `voices` voices playing all the time. `seconds` is the length of
// each voice's sound: long ones stream from main memory, keysound-length ones are restarted
// as soon as they end, as a dense chart would.
// With `shared`, every voice plays one of three sounds, so the samples stay in the caches and
// what is left is the cost of the mixing itself.
// With `loaded` above `voices`, that many slots hold a sound and the playing voices are spread
// over them; the others rest loaded and silent, as most of a large chart's slots do.
// With `timed`, every start is placed with PlayAt on a frame inside the next block, spread over
// it as the keys of a chart fall.
void MixOneSecond(benchmark::State& state, bool mixedRates, double seconds, int voices = 256,
                  int channels = 2, bool shared = false, int loaded = 0, bool timed = false) {
    loaded = std::max(loaded, voices);
    Mixer mixer(kOutputRate);
    const int32_t rates[] = {22050, 44100, 48000};
    std::shared_ptr<const DecodedSound> common[3];
    std::vector<int> playing;
    playing.reserve(static_cast<size_t>(voices));
    for (int voice = 0; voice < voices; ++voice) {
        const int slot = static_cast<int>(static_cast<int64_t>(voice) * loaded / voices);
        playing.push_back(slot);
        const int32_t rate = mixedRates ? rates[voice % 3] : kOutputRate;
        const auto tone = [&] {
            return Tone(rate, static_cast<int64_t>(seconds * rate), 220.0 + voice, channels);
        };
        if (shared && !common[voice % 3])
            common[voice % 3] = tone();
        mixer.SetSound(slot, shared ? common[voice % 3] : tone());
        // Playback from 0.75x to 1.5x of the file's rate, as hi-speed settings give.
        if (mixedRates)
            mixer.SetFrequency(slot, rate * (75 + voice % 76) / 100);
    }
    if (loaded > voices) {
        const std::shared_ptr<const DecodedSound> resting =
            Tone(kOutputRate, kOutputRate / 4, 440.0, channels);
        for (int slot = 0; slot < loaded; ++slot) {
            if (!mixer.Sound(slot))
                mixer.SetSound(slot, resting);
        }
    }
    const auto start = [&](int slot) {
        if (timed)
            mixer.PlayAt(slot,
                         static_cast<int64_t>(mixer.OutputFrame()) + (slot * 97) % kBlockFrames);
        else
            mixer.Play(slot);
    };
    std::vector<float> block(2 * kBlockFrames);
    for (auto _ : state) {
        for (const int slot : playing) {
            mixer.Stop(slot);
            mixer.SetPosition(slot, 0);
            start(slot);
        }
        for (int done = 0; done < kOutputRate; done += kBlockFrames) {
            mixer.Mix(block.data(), std::min(kBlockFrames, kOutputRate - done));
            benchmark::DoNotOptimize(block.data());
            for (const int slot : playing) {
                if (!mixer.IsPlaying(slot))
                    start(slot);
            }
        }
    }
    state.counters["voices"] = voices;
    state.counters["slots"] = loaded;
    state.SetItemsProcessed(state.iterations() * kOutputRate);
    const char* kernelNames[] = {"scalar", "sse2", "avx2", "avx512"};
    state.SetLabel(kernelNames[static_cast<int>(ActiveMixerKernel())]);
}

void BM_Mix256VoicesMixedRates(benchmark::State& state) {
    MixOneSecond(state, true, 3.0);
}
// This machine shares its cores: the fastest repetition is the one with the least
// interference, the closest to what the mixing itself costs.
double Fastest(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}

BENCHMARK(BM_Mix256VoicesMixedRates)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", Fastest);

// The same with the loops held to SSE2, AVX2 and AVX-512 in turn.
void BM_Mix256VoicesMixedRatesByKernel(benchmark::State& state) {
    LimitMixerKernel(static_cast<MixerKernel>(state.range(0)));
    MixOneSecond(state, true, 3.0);
    LimitMixerKernel(MixerKernel::Avx512);
}
BENCHMARK(BM_Mix256VoicesMixedRatesByKernel)
    ->Arg(static_cast<int>(MixerKernel::Sse2))
    ->Arg(static_cast<int>(MixerKernel::Avx2))
    ->Arg(static_cast<int>(MixerKernel::Avx512))
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", Fastest);

void BM_Mix256KeysoundsMixedRates(benchmark::State& state) {
    MixOneSecond(state, true, 0.3);
}
BENCHMARK(BM_Mix256KeysoundsMixedRates)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", Fastest);

void BM_Mix256VoicesThreeSoundsMixedRates(benchmark::State& state) {
    MixOneSecond(state, true, 3.0, 256, 2, true);
}
BENCHMARK(BM_Mix256VoicesThreeSoundsMixedRates)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", Fastest);

void BM_Mix256MonoVoicesMixedRates(benchmark::State& state) {
    MixOneSecond(state, true, 3.0, 256, 1);
}
BENCHMARK(BM_Mix256MonoVoicesMixedRates)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", Fastest);

// The same with every start on its frame inside a block.
void BM_Mix256KeysoundsMixedRatesTimed(benchmark::State& state) {
    MixOneSecond(state, true, 0.3, 256, 2, false, 0, true);
}
BENCHMARK(BM_Mix256KeysoundsMixedRatesTimed)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", Fastest);

// A heavy chart's real polyphony.
void BM_Mix64KeysoundsMixedRates(benchmark::State& state) {
    MixOneSecond(state, true, 0.3, 64);
}
BENCHMARK(BM_Mix64KeysoundsMixedRates)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", Fastest);

void BM_Mix256VoicesOutputRate(benchmark::State& state) {
    MixOneSecond(state, false, 3.0);
}
BENCHMARK(BM_Mix256VoicesOutputRate)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", Fastest);

void BM_Mix64KeysoundsMixedRatesTimed(benchmark::State& state) {
    MixOneSecond(state, true, 0.3, 64, 2, false, 0, true);
}
BENCHMARK(BM_Mix64KeysoundsMixedRatesTimed)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", Fastest);

// A chart that keeps 600 keysounds sounding at once, over every slot.
void BM_Mix600KeysoundsMixedRatesAllSlots(benchmark::State& state) {
    MixOneSecond(state, true, 0.3, 600, 2, false, Mixer::kVoiceCount);
}
BENCHMARK(BM_Mix600KeysoundsMixedRatesAllSlots)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", Fastest);

// A quiet passage: 8 keysounds play while every slot holds a sound. A block costs the voices
// that play, not the slots loaded.
void BM_Mix8KeysoundsAllSlotsLoaded(benchmark::State& state) {
    MixOneSecond(state, true, 0.3, 8, 2, false, Mixer::kVoiceCount);
}
BENCHMARK(BM_Mix8KeysoundsAllSlotsLoaded)
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", Fastest);

// The same 8 keysounds with only their own slots loaded.
void BM_Mix8Keysounds(benchmark::State& state) {
    MixOneSecond(state, true, 0.3, 8);
}
BENCHMARK(BM_Mix8Keysounds)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);

// 1000 short keysounds, three in four WAV and one in four FLAC, written once per run.
class KeysoundFolder {
public:
    KeysoundFolder() {
        folder_ = std::filesystem::temp_directory_path() /
                  ("zeltra-mixer-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        const int rates[] = {22050, 44100, 48000};
        for (int i = 0; i < kLoadFiles; ++i) {
            const bool flac = i % 4 == 3;
            const std::string path =
                (folder_ / ("k" + std::to_string(i) + (flac ? ".flac" : ".wav"))).string();
            Write(path, flac ? SF_FORMAT_FLAC | SF_FORMAT_PCM_16 : SF_FORMAT_WAV | SF_FORMAT_PCM_16,
                  1 + i % 2, rates[i % 3]);
            paths_.push_back(path);
        }
    }
    ~KeysoundFolder() {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    const std::vector<std::string>& paths() const { return paths_; }

private:
    static void Write(const std::string& path, int format, int channels, int rate) {
        SF_INFO info{};
        info.samplerate = rate;
        info.channels = channels;
        info.format = format;
        SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
        if (!file)
            return;
        // A quarter of a second: a typical keysound.
        const int64_t frames = rate / 4;
        std::vector<float> samples(static_cast<size_t>(frames * channels));
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<float>(0.3 * std::sin(0.05 * static_cast<double>(i)));
        sf_writef_float(file, samples.data(), frames);
        sf_close(file);
    }

    std::filesystem::path folder_;
    std::vector<std::string> paths_;
};

const KeysoundFolder& Keysounds() {
    static const KeysoundFolder folder;
    return folder;
}

void LoadKeysounds(benchmark::State& state, bool batch) {
    const KeysoundFolder& files = Keysounds();
    Log log;
    SoundDevice device(log);
    device.OpenOffline(kOutputRate);
    FileLoadPool pool;
    for (auto _ : state) {
        device.ClearSlots();
        if (!batch) {
            for (int i = 0; i < kLoadFiles; ++i) {
                const LoadedSound loaded =
                    device.LoadSlot(i % SoundDevice::kSlotCount, files.paths()[i], 1.0f);
                benchmark::DoNotOptimize(loaded.Bytes);
            }
            continue;
        }
        // As a chart load does it: decoded on the pool's threads.
        DeviceChartResources resources(nullptr, device, pool);
        for (int i = 0; i < kLoadFiles; ++i)
            resources.LoadSound(i % SoundDevice::kSlotCount, files.paths()[i], 1.0f);
        benchmark::DoNotOptimize(resources.FinishLoading());
    }
    state.SetItemsProcessed(state.iterations() * kLoadFiles);
}

void BM_Load1000Keysounds(benchmark::State& state) {
    LoadKeysounds(state, false);
}
BENCHMARK(BM_Load1000Keysounds)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Load1000KeysoundsBatch(benchmark::State& state) {
    LoadKeysounds(state, true);
}
BENCHMARK(BM_Load1000KeysoundsBatch)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace zeltra
