// The movie decoder headless: movies of each usual kind made here, read back frame by frame.

#include "movie/movie_decoder.h"

#include "tests/support/temp_dir.h"
#include "tests/support/test_movie.h"

#include <gtest/gtest.h>

namespace zeltra {
namespace {

using namespace std::chrono_literals;

// Bounds each wait for a frame and the polling loop below, so a stuck decoder fails the test
// instead of hanging it.
constexpr auto kPatience = 20s;

// Which frame of a numbered movie `frame` is, read at its centre.
int NumberOf(const MovieFrame* frame) {
    // No frame has the number -1, so a missing frame shows up as a failed comparison and not as a
    // crash.
    if (frame == nullptr)
        return -1;
    // Rows follow each other without padding, so in a 64 by 48 frame the centre is at 24 * 64 + 32
    // = 1568.
    const size_t centre = static_cast<size_t>(frame->height / 2) * frame->width + frame->width / 2;
    return test::FrameNumberOf(frame->pixels[centre]);
}

struct Kind {
    const char* file;
    AVCodecID codec;
    int fps;
    const char* container; // null: as the name says
};

// Named as BMS charts name them; the content decides, whatever the name says.
const Kind kKinds[] = {
    {"clip.mpg", AV_CODEC_ID_MPEG1VIDEO, 25, nullptr},
    {"clip.m1v", AV_CODEC_ID_MPEG1VIDEO, 25, "mpeg"},
    {"clip.mpeg", AV_CODEC_ID_MPEG2VIDEO, 25, "mpegts"},
    {"clip.avi", AV_CODEC_ID_MPEG4, 10, nullptr},
    {"clip.mp4", AV_CODEC_ID_MPEG4, 10, nullptr},
    {"clip.wmv", AV_CODEC_ID_WMV2, 10, "asf"},
    {"clip.webm", AV_CODEC_ID_VP8, 10, nullptr},
    {"clip.png", AV_CODEC_ID_MPEG4, 10, "avi"},
};

TEST(MovieDecoder, EveryUsualKindShowsTheFrameOfEachTime) {
    for (const Kind& kind : kKinds) {
        test::TempDir dir;
        const std::string path = (dir.path() / kind.file).string();
        test::TestMovie recipe;
        recipe.codec = kind.codec;
        recipe.fps = kind.fps;
        recipe.container = kind.container;
        // A kind that cannot be written counts as a failure, but the loop goes on so that the
        // remaining kinds are still tried.
        if (!test::WriteTestMovie(path, recipe)) {
            ADD_FAILURE() << kind.file << ": this FFmpeg cannot write it";
            continue;
        }
        std::string error;
        auto movie = MovieDecoder::Open(path, 256, 256, &error);
        ASSERT_TRUE(movie) << kind.file << ": " << error;
        EXPECT_EQ(movie->Width(), 64) << kind.file;
        EXPECT_EQ(movie->Height(), 48) << kind.file;
        EXPECT_FALSE(movie->Scaled());
        const double frameMs = 1000.0 / kind.fps;
        // Forward, a step back, far back, past the end: the last frame stays.
        for (const int k : {0, 3, 4, 20, 19, 2, 31}) {
            // Asks for the middle of the frame's time, away from the borders where rounding could
            // pick a neighbour: at 25 frames a second, frame 3 is asked for at 3 * 40 + 20 = 140
            // ms.
            const MovieFrame* frame = movie->WaitForFrameAt(k * frameMs + frameMs / 2, kPatience);
            EXPECT_EQ(NumberOf(frame), k) << kind.file << " at frame " << k;
            // NumberOf accepts null, but the pixel read below does not, so the test has to stop
            // here without a frame.
            ASSERT_NE(frame, nullptr);
            EXPECT_EQ(frame->pixels[0] >> 24, 0xFFu) << "opaque";
        }
        // Far past the end the last frame, number 31, must still come; the next request then goes
        // from there all the way back to the start.
        EXPECT_EQ(NumberOf(movie->WaitForFrameAt(100000, kPatience)), 31) << kind.file;
        EXPECT_EQ(NumberOf(movie->WaitForFrameAt(frameMs / 2, kPatience)), 0) << kind.file;
    }
}

TEST(MovieDecoder, AMovieLargerThanTheSquareComesScaledToFitIt) {
    test::TempDir dir;
    const std::string path = (dir.path() / "wide.mpg").string();
    test::TestMovie recipe;
    recipe.width = 640;
    recipe.height = 480;
    recipe.frames = 3;
    ASSERT_TRUE(test::WriteTestMovie(path, recipe));
    auto movie = MovieDecoder::Open(path, 256, 256);
    ASSERT_TRUE(movie);
    EXPECT_EQ(movie->SourceWidth(), 640);
    EXPECT_EQ(movie->Width(), 256);
    // Both sides shrink by the same factor, 256 / 640 = 0.4, so the height becomes 480 * 0.4 =
    // 192.
    EXPECT_EQ(movie->Height(), 192);
    EXPECT_TRUE(movie->Scaled());
    const MovieFrame* frame = movie->WaitForFrameAt(50, kPatience);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->pixels.size(), 256u * 192u);
    // The recipe keeps its default rate of 25 frames a second, so 50 ms falls within frame 1,
    // which lasts from 40 to 80 ms.
    EXPECT_EQ(NumberOf(frame), 1);
}

// Asking never waits: the frames come as the decoder gets there, the last one meanwhile.
TEST(MovieDecoder, FrameAtTakesWhatIsDecodedAndCatchesUp) {
    test::TempDir dir;
    const std::string path = (dir.path() / "clip.mpg").string();
    ASSERT_TRUE(test::WriteTestMovie(path, {}));
    auto movie = MovieDecoder::Open(path, 256, 256);
    ASSERT_TRUE(movie);
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    int seen = -1;
    while (seen != 25 && std::chrono::steady_clock::now() < deadline) {
        // Frame 25 is shown from 1000 to 1040 ms; the request stays at its middle, 1020, while the
        // decoder works its way there.
        const int now = NumberOf(movie->FrameAt(25 * 40 + 20));
        // Before the first frame is decoded, null reads as -1 and equals the starting value. Once
        // a frame has been seen, a null or an earlier frame fails.
        EXPECT_GE(now, seen) << "never a step back while the time stands";
        seen = std::max(seen, now);
    }
    EXPECT_EQ(seen, 25);
}

TEST(MovieDecoder, WhatIsNoMovieDoesNotOpen) {
    test::TempDir dir;
    // The last entry gives its length because its bytes begin with zero; as a plain C string it
    // would be empty and repeat the case before it.
    for (const auto& [name, bytes] :
         {std::pair<const char*, std::string>{"text.mpg", "not a movie at all\n"},
          {"empty.avi", ""},
          {"cut.mpg", std::string("\x00\x00\x01\xba", 4)}}) {
        // A new string for each case, so a message left by one failure cannot satisfy the check
        // for the next.
        std::string error;
        EXPECT_FALSE(MovieDecoder::Open(dir.Write(name, bytes), 256, 256, &error)) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
    std::string error;
    EXPECT_FALSE(MovieDecoder::Open((dir.path() / "none.mpg").string(), 256, 256, &error));
    EXPECT_FALSE(error.empty());
}

TEST(FitInside, KeepsTheShapeAsPicturesDo) {
    struct Case {
        int w, h, fw, fh;
        bool scaled;
    };
    // Sizes that already fit, even exactly, stay as they are and are never enlarged. The last case
    // shows that fractions are cut off: 10 * 0.256 = 2.56 becomes 2.
    for (const Case& c : {Case{64, 48, 64, 48, false}, Case{256, 256, 256, 256, false},
                          Case{640, 480, 256, 192, true}, Case{480, 640, 192, 256, true},
                          Case{1000, 10, 256, 2, true}}) {
        const FittedSize fitted = FitInside(c.w, c.h, 256, 256);
        EXPECT_EQ(fitted.width, c.fw) << c.w << "x" << c.h;
        EXPECT_EQ(fitted.height, c.fh) << c.w << "x" << c.h;
        EXPECT_EQ(fitted.scaled, c.scaled) << c.w << "x" << c.h;
    }
}

} // namespace
} // namespace zeltra
