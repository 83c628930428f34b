/*
 * Writes sound files through libsndfile, decodes them and compares the result with what went in.
 * One parameterized test puts every listed format through the same checks and skips those the
 * installed library cannot write. The other tests cover extra channels, non-finite floats, exact
 * 16-bit values, unreadable files and the byte size of each subtype. A decoded sound carries the
 * file's own figures in its header and the samples in one of two arrays, with a silent guard frame
 * at the end.
 */
#include "audio/sound_decoder.h"

#include "tests/support/sound_file.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace zeltra {
namespace {

using test::kAmplitude;
using test::TempDir;
using test::WriteSoundFile;

// One row of the format table: what to write, and what the decoder must report about it.
struct FormatCase {
    const char* name;
    int format;
    int channels;
    int rate;
    // The figure expected in the header, which for the compressed formats is not the size on disk:
    // ADPCM, Vorbis and MP3 count as 2.
    int bytesPerSample;
    // Where exactFrames is false, this bounds the error of the RMS level instead of a single
    // sample.
    double tolerance; // of a decoded sample against what was written
    bool exactFrames; // block codecs may pad the last block
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FormatCase; without it a failure would show the struct as raw bytes.
void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << c.name;
}

class DecodeFormat : public testing::TestWithParam<FormatCase> {};

// Must stay above 3000, since the checks read frame 1234 and frames 1000 to 2999 of the written
// signal.
constexpr int64_t kFrames = 4410;

TEST_P(DecodeFormat, DecodesToStereoWithHeaderFigures) {
    const FormatCase& c = GetParam();
    SF_INFO check{};
    check.samplerate = c.rate;
    check.channels = c.channels;
    check.format = c.format;
    // Checks the whole combination of container, subtype, channels and rate, before any file is
    // created.
    if (!sf_format_check(&check))
        GTEST_SKIP() << "libsndfile here cannot write " << c.name;

    TempDir dir;
    const std::string path = (dir.path() / (std::string(c.name) + ".snd")).string();
    // A format may pass the check above and still fail to open or encode, so this is a skip too
    // and not a failure.
    if (!WriteSoundFile(path, c.format, c.channels, c.rate, kFrames))
        GTEST_SKIP() << "libsndfile here cannot write " << c.name;

    const std::shared_ptr<const DecodedSound> sound = SoundDecoder::Decode(path);
    ASSERT_TRUE(sound);

    const SoundHeader& h = sound->header;
    EXPECT_EQ(h.Frequency, c.rate);
    EXPECT_EQ(h.Channels, c.channels);
    EXPECT_EQ(h.BytesPerSample, c.bytesPerSample);
    EXPECT_EQ(h.BytesPerFrame(), c.channels * c.bytesPerSample);
    // For 16-bit stereo of 4410 frames this is 4410 * 2 * 2 = 17640 bytes; the guard frame is not
    // counted.
    EXPECT_EQ(h.Bytes(), static_cast<double>(h.Frames) * c.channels * c.bytesPerSample);
    if (c.exactFrames) {
        EXPECT_EQ(h.Frames, kFrames);
    } else {
        // Padding of the last block, or an encoder's delay, never more than a few blocks.
        EXPECT_GE(h.Frames, kFrames - 2048);
        EXPECT_LE(h.Frames, kFrames + 4096);
    }
    EXPECT_GT(sound->frames, 0);
    EXPECT_LE(sound->frames, h.Frames);
    // Kept compact: 16-bit integers up to 16 bits, floats beyond; mono stays one channel.
    EXPECT_EQ(sound->channels, c.channels);
    EXPECT_EQ(sound->format, c.bytesPerSample <= 2 ? SampleFormat::Int16 : SampleFormat::Float);
    // Array length in values, not frames, with one guard frame added: 4410 stereo frames give 4411
    // * 2 = 8822. It follows the header's frame count, which sound->frames may fall short of.
    const size_t stored = static_cast<size_t>(h.Frames + 1) * static_cast<size_t>(c.channels);
    if (sound->format == SampleFormat::Int16) {
        EXPECT_EQ(sound->int16Samples.size(), stored);
        EXPECT_TRUE(sound->floatSamples.empty());
    } else {
        EXPECT_EQ(sound->floatSamples.size(), stored);
        EXPECT_TRUE(sound->int16Samples.empty());
    }
    EXPECT_EQ(sound->BytesPerStoredFrame(),
              c.channels * (sound->format == SampleFormat::Int16 ? 2 : 4));

    // A frame in the middle, away from codec start-up; mono is heard on both sides.
    const int64_t frame = 1234;
    const double left = sound->Sample(frame, 0);
    const double right = sound->Sample(frame, 1);
    if (c.exactFrames) {
        EXPECT_NEAR(left, test::SampleValue(frame, 0), c.tolerance);
        EXPECT_NEAR(right, test::SampleValue(frame, c.channels == 1 ? 0 : 1), c.tolerance);
    } else {
        // An encoder delay shifts the signal: compare the loudness instead.
        double sum = 0;
        for (int64_t i = 1000; i < 3000; ++i)
            sum += sound->Sample(i, 0) * sound->Sample(i, 0);
        // A sine's RMS is its amplitude divided by the square root of 2 whatever its phase, so a
        // shifted signal still gives the same figure.
        EXPECT_NEAR(std::sqrt(sum / 2000), kAmplitude / std::numbers::sqrt2, c.tolerance);
    }
    // The guard frame behind the last one is silent.
    EXPECT_EQ(sound->Sample(h.Frames, 0), 0.0f);
    EXPECT_EQ(sound->Sample(h.Frames, 1), 0.0f);
}

// The tolerances follow the resolution: an 8-bit step is 1/128, about 0.008, so 0.01 is allowed; a
// 16-bit step is about 0.00003, so 1e-4 is. The names become part of the test names and of the
// file names, so they must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Formats, DecodeFormat,
    testing::Values(
        FormatCase{"wav_u8_mono", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1, 22050, 1, 0.01, true},
        FormatCase{"wav_u8_stereo", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 2, 11025, 1, 0.01, true},
        FormatCase{"wav_16_mono", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, 2, 1e-4, true},
        FormatCase{"wav_16_stereo", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 2, 1e-4, true},
        FormatCase{"wav_24_mono", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 1, 48000, 3, 1e-6, true},
        FormatCase{"wav_24_stereo", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 2, 44100, 3, 1e-6, true},
        FormatCase{"wav_32_mono", SF_FORMAT_WAV | SF_FORMAT_PCM_32, 1, 44100, 4, 1e-6, true},
        FormatCase{"wav_32_stereo", SF_FORMAT_WAV | SF_FORMAT_PCM_32, 2, 96000, 4, 1e-6, true},
        FormatCase{"wav_float_mono", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, 44100, 4, 1e-6, true},
        FormatCase{"wav_float_stereo", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 48000, 4, 1e-6, true},
        FormatCase{"wav_double_stereo", SF_FORMAT_WAV | SF_FORMAT_DOUBLE, 2, 44100, 8, 1e-6, true},
        FormatCase{"wav_ima_adpcm_mono", SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 1, 22050, 2, 0.05,
                   false},
        FormatCase{"wav_ms_adpcm_stereo", SF_FORMAT_WAV | SF_FORMAT_MS_ADPCM, 2, 44100, 2, 0.05,
                   false},
        FormatCase{"flac_16_stereo", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2, 44100, 2, 1e-4, true},
        FormatCase{"flac_24_mono", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 1, 96000, 3, 1e-6, true},
        FormatCase{"ogg_vorbis_stereo", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 44100, 2, 0.05, false},
        FormatCase{"mp3_stereo", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 2, 44100, 2, 0.05,
                   false}),
    [](const testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

TEST(SoundDecoder, TakesTheFirstTwoOfMoreChannels) {
    TempDir dir;
    const std::string path = (dir.path() / "quad.wav").string();
    ASSERT_TRUE(WriteSoundFile(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 4, 44100, 100));
    const auto sound = SoundDecoder::Decode(path);
    ASSERT_TRUE(sound);
    // The header keeps describing the file with its four channels, while the stored samples hold
    // two.
    EXPECT_EQ(sound->header.Channels, 4);
    EXPECT_EQ(sound->header.Bytes(), 100.0 * 4 * 2);
    EXPECT_EQ(sound->channels, 2);
    // 100 frames and the guard frame, two values each.
    EXPECT_EQ(sound->int16Samples.size(), 101u * 2);
    EXPECT_NEAR(sound->Sample(50, 0), test::SampleValue(50, 0), 1e-4);
    EXPECT_NEAR(sound->Sample(50, 1), test::SampleValue(50, 1), 1e-4);
}

TEST(SoundDecoder, NonFiniteFloatSamplesBecomeSilence) {
    TempDir dir;
    const std::string path = (dir.path() / "nan.wav").string();
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_TRUE(file);
    const float samples[] = {0.5f, NAN, INFINITY, -INFINITY, 1e30f, -0.25f};
    sf_writef_float(file, samples, 6);
    sf_close(file);

    const auto sound = SoundDecoder::Decode(path);
    ASSERT_TRUE(sound);
    ASSERT_EQ(sound->frames, 6);
    // Only NaN and the infinities turn to 0. A finite value that is far too large is limited
    // instead: 1e30 becomes 64.
    const float expected[] = {0.5f, 0.0f, 0.0f, 0.0f, 64.0f, -0.25f};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(sound->floatSamples[static_cast<size_t>(i)], expected[i]) << "frame " << i;
    }
}

// 16-bit samples are kept exactly as the file holds them, and read back at full scale 32768.
TEST(SoundDecoder, SixteenBitSamplesAreKeptExactly) {
    TempDir dir;
    const std::string path = (dir.path() / "exact.wav").string();
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_TRUE(file);
    // Includes both ends of the range, where scaling by 32767 instead of 32768 would show: -32768
    // must read back as exactly -1.
    const short samples[] = {0, 1, -1, 32767, -32768, 12345};
    sf_writef_short(file, samples, 6);
    sf_close(file);

    const auto sound = SoundDecoder::Decode(path);
    ASSERT_TRUE(sound);
    ASSERT_EQ(sound->format, SampleFormat::Int16);
    ASSERT_EQ(sound->channels, 1);
    ASSERT_EQ(sound->int16Samples.size(), 7u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(sound->int16Samples[static_cast<size_t>(i)], samples[i]) << "frame " << i;
        // Asks for the right side of a mono sound, which must give the only channel. Dividing a
        // 16-bit value by a power of two is exact in a float, so no tolerance is needed.
        EXPECT_EQ(sound->Sample(i, 1), static_cast<float>(samples[i]) / 32768.0f);
    }
    EXPECT_EQ(sound->int16Samples[6], 0);
}

TEST(SoundDecoder, UnreadableFilesGiveNothing) {
    TempDir dir;
    const std::string missing = (dir.path() / "missing.wav").string();
    const std::string garbage = dir.Write("garbage.wav", "RIFF....WAVEnot really a wave file");
    const std::string empty = (dir.path() / "empty.wav").string();
    // A well-formed file without a single frame counts as unreadable too, so a sound that was
    // decoded has something to play.
    ASSERT_TRUE(WriteSoundFile(empty, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 44100, 0));
    for (const std::string& path : {missing, garbage, empty}) {
        EXPECT_FALSE(SoundDecoder::Decode(path)) << path;
    }
}

TEST(SoundDecoder, BytesPerSampleFollowsTheStoredSubtype) {
    const std::pair<int, int> cases[] = {
        {SF_FORMAT_PCM_S8, 1}, {SF_FORMAT_PCM_U8, 1},         {SF_FORMAT_ULAW, 1},
        {SF_FORMAT_PCM_16, 2}, {SF_FORMAT_IMA_ADPCM, 2},      {SF_FORMAT_MS_ADPCM, 2},
        {SF_FORMAT_VORBIS, 2}, {SF_FORMAT_MPEG_LAYER_III, 2}, {SF_FORMAT_PCM_24, 3},
        {SF_FORMAT_PCM_32, 4}, {SF_FORMAT_FLOAT, 4},          {SF_FORMAT_DOUBLE, 8},
    };
    // The WAV container is the same in every case, even for subtypes not usually stored in it: the
    // result must depend on the subtype bits.
    for (const auto& [subtype, bytes] : cases)
        EXPECT_EQ(SoundDecoder::BytesPerSampleOf(SF_FORMAT_WAV | subtype), bytes) << subtype;
}

} // namespace
} // namespace zeltra
