/*
 * Writes small sound, picture and movie files into a temporary folder, queues them through
 * LoadSound and LoadPicture, and checks what FinishLoading hands back and what the devices then
 * hold. Decoding runs on a FileLoadPool, so two tests use a pool of one worker and block it with a
 * Gate to decide when the files can come in. While it waits, FinishLoading calls keepWaiting: true
 * goes on waiting, false calls the load off and gives an empty result. Results come back in the
 * order of the calls, failed files included.
 */
#include "render/device_chart_resources.h"

#include "render/movie_surface.h"

#include "base/log_service.h"
#include "tests/support/pool_gate.h"
#include "tests/support/sound_file.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_movie.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <QImage>

namespace zeltra {
namespace {

using test::Gate;

// 16-bit samples take 2 bytes per channel, which is what the byte counts expected below are worked
// out from.
constexpr int kWav16 = SF_FORMAT_WAV | SF_FORMAT_PCM_16;

class DeviceChartResourcesTest : public testing::Test {
protected:
    DeviceChartResourcesTest() {
        // The sink goes in first so that it can collect from the start; what opening the devices
        // logs is thrown away again below.
        log.AddSink(&lines);
        sound.OpenOffline(44100);
        display.CreateDisplay();
        // Creating the display logs lines of its own. With those dropped, an empty list at the end
        // of a test means that loading logged nothing.
        lines.lines.clear();
    }

    // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
    // returns a value; after a failed write the path still comes back and the caller's own checks
    // fail too.
    std::string Wav(const std::string& name, int channels, int rate, int64_t frames) {
        const std::string path = (dir.path() / name).string();
        EXPECT_TRUE(test::WriteSoundFile(path, kWav16, channels, rate, frames)) << path;
        return path;
    }
    // The format is given by name, so the bytes are PNG whatever the extension says. A later test
    // relies on this to make a picture called "picture.mpg".
    std::string Png(const std::string& name, int width, int height) {
        const std::string path = (dir.path() / name).string();
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::red);
        EXPECT_TRUE(image.save(QString::fromStdString(path), "PNG"));
        return path;
    }

    // Members are built in this order and destroyed in reverse. The devices are built from the log
    // and the chart, and the resources from both devices and the pool, so none of them may move
    // above what it uses; the folder goes last.
    test::TempDir dir;
    Log log;
    CollectingLogSink lines;
    std::unique_ptr<Chart> chart = std::make_unique<Chart>();
    SoundDevice sound{log};
    DisplayDevice display{log, *chart};
    FileLoadPool pool{3};
    DeviceChartResources resources{&display, sound, pool};
};

TEST_F(DeviceChartResourcesTest, EachFileDecodesOnceForEveryLineThatNamesIt) {
    const std::string kick = Wav("kick.wav", 1, 22050, 300);
    const std::string snare = Wav("snare.wav", 2, 44100, 500);
    struct Line {
        int slot;
        std::string path;
        // Whether the entry for this line must come back with a decoded buffer.
        bool loads;
    };
    // Slot 2 is named twice, first with a good file and then with a bad one, so the table has six
    // lines for five slots.
    const Line sounds[] = {
        {1, kick, true},
        {2, kick, true},
        {3, snare, true},
        {4, (dir.path() / "missing.wav").string(), false},
        // A later line for a slot wins, also when its file does not decode.
        {2, dir.Write("bad.wav", "not a sound"), false},
        {0x5A, kick, true},
    };
    for (const Line& line : sounds)
        resources.LoadSound(line.slot, line.path, 2.0f);
    const std::string title = Png("title.png", 100, 50);
    resources.LoadPicture(1, title, false);
    resources.LoadPicture(2, title, false);
    // The content starts with the letters of a bitmap header, but no picture follows them.
    resources.LoadPicture(3, dir.Write("broken.bmp", "BMnot a picture"), true);

    const std::optional<LoadedFiles> files = resources.FinishLoading();
    ASSERT_TRUE(files);
    // One entry per call, not per slot or per file: the failed lines and both lines for slot 2 are
    // there.
    ASSERT_EQ(files->sounds.size(), std::size(sounds));
    for (size_t i = 0; i < std::size(sounds); ++i) {
        EXPECT_EQ(files->sounds[i].slot, sounds[i].slot);
        EXPECT_EQ(bool(files->sounds[i].sound.Buffer), sounds[i].loads) << i;
    }
    EXPECT_EQ(files->sounds[0].sound.Frequency, 22050);
    // 300 mono frames x 2 bytes = 600; the snare below has 500 stereo frames x 4 bytes = 2000.
    EXPECT_EQ(files->sounds[0].sound.Bytes, 300.0f * 2);
    EXPECT_EQ(files->sounds[2].sound.Bytes, 500.0f * 4);
    // The kick was written at 22050, which its entry keeps, while the slot reports the 44100 the
    // device was opened with.
    EXPECT_EQ(sound.SlotFrequency(1), 44100);

    // One decoded sound for the kick, whichever slot plays it.
    ASSERT_NE(sound.SlotSound(1), nullptr);
    // The same address proves sharing; a second decode of the file would give an equal sound at
    // another address.
    EXPECT_EQ(sound.SlotSound(0x5A), sound.SlotSound(1));
    EXPECT_NE(sound.SlotSound(3), sound.SlotSound(1));
    // The kick from the first line for slot 2 must not stay behind when the later file fails.
    EXPECT_FALSE(sound.HasSound(2));
    EXPECT_FALSE(sound.HasSound(4));

    ASSERT_EQ(files->pictures.size(), 3u);
    const LoadedPicture& first = files->pictures[0].picture;
    // Has to stop the test here: with two null surfaces the comparison of both entries below would
    // pass.
    ASSERT_TRUE(first.Surface);
    EXPECT_EQ(first.Width, 100);
    EXPECT_EQ(first.Height, 50);
    EXPECT_EQ(files->pictures[1].picture.Surface, first.Surface);
    EXPECT_FALSE(files->pictures[2].picture.Surface);
    // Three files failed above, and still no line may appear; a failure shows in its entry alone.
    EXPECT_TRUE(lines.lines.empty()) << "loading logs nothing";
}

TEST_F(DeviceChartResourcesTest, TheWaitLetsTheCallerRunUntilTheFilesAreIn) {
    FileLoadPool one(1);
    DeviceChartResources slow(&display, sound, one);
    Gate gate;
    // The gate's job takes the pool's one worker, and waiting until it has been entered makes sure
    // that the decode queued next can't start early.
    one.Submit(gate.Job());
    gate.WaitEntered();
    slow.LoadSound(1, Wav("kick.wav", 1, 22050, 300), 1.0f);
    int calls = 0;
    // Runs inside FinishLoading, on behalf of the waiting caller, and must return true for the
    // wait to go on.
    slow.keepWaiting = [&] {
        // The decode is still queued behind the gate: the files are not in yet.
        EXPECT_FALSE(sound.HasSound(1));
        // Two calls pass with the worker blocked and the third frees it. Without this the sound
        // would never be decoded and the wait would not end.
        if (++calls == 3)
            gate.Open();
        return true;
    };
    const std::optional<LoadedFiles> files = slow.FinishLoading();
    ASSERT_TRUE(files);
    // A lower bound, since more calls may come between opening the gate and the end of the decode.
    EXPECT_GE(calls, 3);
    EXPECT_TRUE(sound.HasSound(1));

    // Files that are in at once still give the caller its turn.
    calls = 0;
    slow.LoadSound(2, Wav("snare.wav", 1, 22050, 300), 1.0f);
    // The decode is finished before FinishLoading starts, so there is nothing left to wait for and
    // the one call counted below is the caller's guaranteed turn.
    one.WaitIdle();
    slow.keepWaiting = [&] { return ++calls > 0; };
    ASSERT_TRUE(slow.FinishLoading());
    EXPECT_EQ(calls, 1);
}

TEST_F(DeviceChartResourcesTest, CalledOffTheLoadLeavesNothingLoaded) {
    FileLoadPool one(1);
    DeviceChartResources slow(&display, sound, one);
    Gate gate;
    one.Submit(gate.Job());
    gate.WaitEntered();
    slow.LoadSound(1, Wav("kick.wav", 1, 22050, 300), 1.0f);
    slow.LoadPicture(1, Png("title.png", 10, 10), false);
    int calls = 0;
    // The first call gives 1 < 2 and goes on, the second 2 < 2 and calls the load off. The gate is
    // still shut then, so neither file can have arrived.
    slow.keepWaiting = [&] { return ++calls < 2; };
    EXPECT_FALSE(slow.FinishLoading());
    EXPECT_EQ(calls, 2);
    // The worker is let go after the load was called off, and the pool runs empty before the
    // checks: a decode that ends late must not reach the slot either.
    gate.Open();
    one.WaitIdle();
    EXPECT_FALSE(sound.HasSound(1));
    // A new display brings back no picture of it.
    display.ReloadChartPictures();
    EXPECT_FALSE(chart->Bmp[1].Surface);
}

} // namespace
} // namespace zeltra

namespace zeltra {
namespace {

// A file is what its bytes are: a movie named ".bmp" plays, a picture named ".mpg" shows, and a
// file that is neither leaves its slot empty and is listed, once however many lines name it.
TEST_F(DeviceChartResourcesTest, PictureFilesOpenAsPicturesOrMoviesByTheirContent) {
    const std::string movie = (dir.path() / "movie.bmp").string();
    test::TestMovie movieRecipe;
    movieRecipe.container = "mpeg";
    ASSERT_TRUE(test::WriteTestMovie(movie, movieRecipe));
    const std::string wide = (dir.path() / "wide.wmv").string();
    test::TestMovie wideRecipe;
    wideRecipe.width = 640;
    wideRecipe.height = 480;
    wideRecipe.frames = 2;
    ASSERT_TRUE(test::WriteTestMovie(wide, wideRecipe));
    // Saved as PNG in spite of its name, the counterpart of the movie called "movie.bmp".
    const std::string picture = Png("picture.mpg", 100, 50);
    const std::string broken = dir.Write("broken.mpg", "not a movie");
    resources.LoadPicture(1, movie, true);
    resources.LoadPicture(2, picture, false);
    resources.LoadPicture(3, broken, false);
    resources.LoadPicture(4, broken, false);
    resources.LoadPicture(5, wide, false);

    const std::optional<LoadedFiles> files = resources.FinishLoading();
    ASSERT_TRUE(files);
    ASSERT_EQ(files->pictures.size(), 5u);
    // Gives a bare pointer for the casts below; the entries in `files` keep the surfaces alive.
    const auto surface = [&](size_t i) { return files->pictures[i].picture.Surface.get(); };
    EXPECT_NE(dynamic_cast<MovieSurface*>(surface(0)), nullptr);
    EXPECT_EQ(files->pictures[0].picture.Width, 64);
    EXPECT_EQ(files->pictures[0].picture.Height, 48);
    // Checked before the cast, because a cast of null gives null as well and would look like a
    // still picture.
    ASSERT_NE(surface(1), nullptr);
    EXPECT_EQ(dynamic_cast<MovieSurface*>(surface(1)), nullptr);
    EXPECT_EQ(surface(2), nullptr);
    EXPECT_EQ(surface(3), nullptr);
    // Slots 3 and 4 both name the broken file, which is listed a single time.
    EXPECT_EQ(files->unopenedPictures, std::vector<std::string>{broken});
    // Scaled to fit the BGA square as pictures are: the square, the movie centred in it.
    EXPECT_EQ(files->pictures[4].picture.Width, 256);
    // 640 x 480 shrinks by 256 / 640 to 256 x 192, which leaves 32 black rows above and below it
    // in the square.
    EXPECT_EQ(files->pictures[4].picture.Height, 256);

    auto* shown = dynamic_cast<MovieSurface*>(surface(0));
    ASSERT_NE(shown, nullptr);
    // A frame lasts 40 ms, so frame 5 runs from 200 to 240 ms and 220 is its middle. 230 still
    // falls into it, hence the false below.
    ASSERT_TRUE(shown->ShowFrameAt(5 * 40 + 20, true));
    EXPECT_EQ(test::FrameNumberOf(static_cast<uint32_t>(shown->Pixel(32, 24))), 5);
    EXPECT_FALSE(shown->ShowFrameAt(5 * 40 + 30, true)) << "the same frame: nothing to copy";
    auto* scaled = dynamic_cast<MovieSurface*>(surface(4));
    ASSERT_NE(scaled, nullptr);
    ASSERT_TRUE(scaled->ShowFrameAt(20, true));
    // Row 10 lies in the 32 black rows; row 128 is the middle of the movie, where the frame number
    // can be read.
    EXPECT_EQ(scaled->Pixel(128, 10), 0) << "black above the movie";
    EXPECT_EQ(test::FrameNumberOf(static_cast<uint32_t>(scaled->Pixel(128, 128))), 0);
}

} // namespace
} // namespace zeltra
