/*
 * Checks that loading sounds on worker threads gives one result per submission, in submission
 * order, with a null sound where a load failed. Buffers are allocated by the caller from a header
 * probed earlier, so a file may no longer match its buffer when it is read. The calls run in a
 * fixed order: submit, wait for all, then take the results once.
 */
#include "render/sound_load_pool.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <sndfile.h>

namespace zeltra::test {
// Writes the fixture signal (see sound_decoder_test.cpp).
bool WriteSoundFile(const std::string& path, int format, int channels, int rate, int64_t frames);
} // namespace zeltra::test

namespace zeltra {
namespace {

constexpr int kWav16 = SF_FORMAT_WAV | SF_FORMAT_PCM_16;

TEST(SoundLoadPool, ResultsComeInSubmitOrderAndFailuresAreEmpty) {
    test::TempDir dir;
    const std::string good = (dir.path() / "good.wav").string();
    const std::string changed = (dir.path() / "changed.wav").string();
    ASSERT_TRUE(test::WriteSoundFile(good, kWav16, 1, 22050, 300));
    ASSERT_TRUE(test::WriteSoundFile(changed, kWav16, 1, 22050, 300));
    const SoundHeader header = *SoundDecoder::Probe(good);
    // The file is rewritten after its header was read: its buffer no longer fits.
    ASSERT_TRUE(test::WriteSoundFile(changed, kWav16, 2, 22050, 500));

    // With three workers, loads may finish out of order, so the slot check below also covers
    // reordering.
    for (const int workers : {1, 3}) {
        SoundLoadPool pool(workers);
        constexpr int kRounds = 40;
        for (int i = 0; i < kRounds; ++i) {
            // Slots count up across rounds, so slot % 3 tells the kind of file: round 2 submits 6
            // (good), 7 (missing) and 8 (changed).
            pool.Submit(3 * i, good, SoundDecoder::Allocate(header));
            pool.Submit(3 * i + 1, (dir.path() / "missing.wav").string(),
                        SoundDecoder::Allocate(header));
            pool.Submit(3 * i + 2, changed, SoundDecoder::Allocate(header));
        }
        pool.WaitAll();
        const std::vector<SoundLoadPool::Result> results = pool.TakeResults();
        ASSERT_EQ(results.size(), 3u * kRounds);
        for (int i = 0; i < 3 * kRounds; ++i) {
            const SoundLoadPool::Result& r = results[static_cast<size_t>(i)];
            EXPECT_EQ(r.slot, i);
            if (i % 3 == 0) {
                // Must stop the test on null, since the next line dereferences the sound.
                ASSERT_TRUE(r.sound) << i;
                EXPECT_EQ(r.sound->frames, 300);
            } else {
                EXPECT_FALSE(r.sound) << i;
            }
        }
        EXPECT_TRUE(pool.TakeResults().empty()) << "taken once";
    }
}

TEST(SoundLoadPool, WaitWithNothingSubmittedReturns) {
    SoundLoadPool pool(2);
    pool.WaitAll();
    EXPECT_TRUE(pool.TakeResults().empty());
    EXPECT_EQ(pool.WorkerCount(), 2);
}

} // namespace
} // namespace zeltra
