// The whole window offscreen, as the program builds it: layouts and sizes, the transport
// buttons through a load that fails and one that succeeds, the log's places, drops.

#include "app/application.h"
#include "app/tray_menu.h"

#include "tests/support/dialog_driver.h"
#include "tests/support/screenshot.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait_for.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QTextCursor>
#include <QTimer>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>

namespace zeltra {
namespace {

using test::WaitFor;

// Lets what is already queued run (posted events, timers due now); it waits for nothing.
void RunPendingEvents() {
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
}

// Counts the plays that start.
struct PlayStarts final : LogSink {
    void AppendLine(const std::string& line) override { count += line == "  playloop start"; }
    int count = 0;
};

// A scored play appends to the real score log: it is put back as it was.
class KeptFile {
public:
    explicit KeptFile(std::filesystem::path path) : path_(std::move(path)) {
        std::ifstream in(path_, std::ios::binary);
        existed_ = in.is_open();
        text_.assign(std::istreambuf_iterator<char>(in), {});
    }
    ~KeptFile() {
        std::error_code ec;
        if (!existed_) {
            std::filesystem::remove(path_, ec);
            return;
        }
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out << text_;
    }

private:
    std::filesystem::path path_;
    bool existed_ = false;
    std::string text_;
};

// The interface language a program built in this scope speaks; the one before comes back.
class ForcedUiLanguage {
public:
    explicit ForcedUiLanguage(const char* language) {
        const char* before = std::getenv("ZELTRA_UI_LANGUAGE");
        before_ = before ? std::optional<std::string>(before) : std::nullopt;
        ::setenv("ZELTRA_UI_LANGUAGE", language, 1);
    }
    ~ForcedUiLanguage() {
        if (before_)
            ::setenv("ZELTRA_UI_LANGUAGE", before_->c_str(), 1);
        else
            ::unsetenv("ZELTRA_UI_LANGUAGE");
    }
    ForcedUiLanguage(const ForcedUiLanguage&) = delete;
    ForcedUiLanguage& operator=(const ForcedUiLanguage&) = delete;

private:
    std::optional<std::string> before_;
};

struct WindowRig : ::testing::Test {
    WindowRig() {
        app.Session().options.DontWait = true;
        // Frames the drawing area's size, pixel for pixel.
        app.Session().options.FitFrame = false;
        app.Start(std::string());
        EXPECT_TRUE(WaitFor([this] { return w().isVisible() && DisplayFollows(); }));
    }
    MainWindow& w() { return app.Window(); }
    // The display's frame has the drawing area's size.
    bool DisplayFollows() {
        const DisplayState& state = app.Devices().display.state;
        return state.DispWidth == w().drawingArea->width() &&
               state.DispHeight == w().drawingArea->height();
    }
    // Until the play timer has served the request and the play it started is over.
    void Serve() {
        EXPECT_TRUE(
            WaitFor([this] { return !app.PlayRequestPending() && !app.Session().flags.Playing; }));
    }

    Application app;
    test::TempDir dir;
};

TEST_F(WindowRig, LayoutsAndSizePresetsPlaceTheDrawingArea) {
    const struct {
        const char* size;
        int mode;
        QRect drawing;
    } cases[] = {
        {"1x", 0, {204, 0, 256, 256}},
        {"2x", 0, {204, 0, 512, 512}},
        {"2x", 0, {204, 0, 512, 512}}, // again: nothing changes
        {"1.5x", 0, {204, 0, 384, 384}},
        // M: the same window, the drawing area below the top strip at its whole width.
        {"", 1, {0, 60, 588, 324}},
        {"1x", 1, {0, 60, 256, 256}},
        {"abc", 1, {0, 60, 256, 256}}, // no number: nothing changes
        {"", 0, {204, 0, 52, 316}},
        {"1x", 0, {204, 0, 256, 256}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.size) + " mode " + std::to_string(c.mode));
        w().SelectWindowMode(c.mode);
        w().ApplySizePreset(QString::fromLatin1(c.size));
        EXPECT_TRUE(
            WaitFor([&] { return w().drawingArea->geometry() == c.drawing && DisplayFollows(); }));
        EXPECT_EQ(w().drawingArea->geometry(), c.drawing);
        EXPECT_EQ(w().pageSelector->isVisible(), c.mode == 0);
        EXPECT_EQ(w().commandBar->pos(), c.mode == 0 ? QPoint(0, 60) : QPoint(204, 0));
        // The display follows the drawing area: its frame and its size label.
        EXPECT_EQ(app.Devices().display.state.DispWidth, w().drawingArea->width());
        EXPECT_EQ(app.Devices().display.state.DispHeight, w().drawingArea->height());
    }
    EXPECT_EQ(w().loadPlayPage->captionLabel(2)->text(), QStringLiteral("Window[256x256]"));
}

TEST_F(WindowRig, TransportButtonsFollowAFailedAndASuccessfulLoad) {
    CommandBar& bar = *w().commandBar;
    EXPECT_TRUE(bar.openButton->isEnabled());
    EXPECT_FALSE(bar.playButton->isEnabled()) << "until the first request is served";

    app.Controller().RequestPlay((dir.path() / "missing.bms").string());
    Serve();
    EXPECT_FALSE(bar.playButton->isEnabled());
    EXPECT_FALSE(bar.stopButton->isEnabled());
    EXPECT_FALSE(bar.reloadButton->isEnabled());
    EXPECT_TRUE(bar.nextButton->isEnabled());
    EXPECT_TRUE(bar.previousButton->isEnabled());

    const std::string chart = dir.Write(
        "song.bms", "#TITLE Song\r\n#ARTIST Me\r\n#GENRE Pop\r\n#BPM 6000\r\n#00111:01\r\n");
    app.Controller().RequestPlay(chart);
    Serve();
    for (QToolButton* b :
         {bar.playButton, bar.stopButton, bar.reloadButton, bar.nextButton, bar.previousButton})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_EQ(w().windowTitle(), QStringLiteral("[Pop] Song / Me - Zeltrix v0.26 release"));
    EXPECT_EQ(w().titlePanel->songInfo->SongLine(), "Me - Song");
    EXPECT_EQ(bar.seekBar->maximum(), 192);
    EXPECT_EQ(bar.seekBar->value(), 0) << "the end of a play rewinds it";
    EXPECT_EQ(app.Tray().Popup().actions().front()->text(), QStringLiteral("[Pop] Song / Me"));
}

TEST_F(WindowRig, AFailedLoadNamesTheFileAndNoLongerShowsTheChartBefore) {
    const std::string chart = dir.Write(
        "song.bms", "#TITLE Song\r\n#ARTIST Me\r\n#GENRE Pop\r\n#BPM 6000\r\n#00111:01\r\n");
    SongInfoView& title = *w().titlePanel->songInfo;
    app.Controller().RequestPlay(chart);
    ASSERT_TRUE(WaitFor([&] { return title.SongLine() == "Me - Song"; }));

    const std::string missing = (dir.path() / "missing.bms").string();
    app.Controller().RequestPlay(missing);
    ASSERT_TRUE(WaitFor([&] { return !app.PlayRequestPending(); }));
    EXPECT_EQ(title.StatusText(), "BMS load error: " + missing);
    EXPECT_EQ(title.SongLine(), "");
    // Only the status band is left on the picture.
    const QImage& picture = title.Picture();
    EXPECT_EQ(picture.pixel(1, 1), 0xFF000000u);
    EXPECT_EQ(w().windowTitle(), QStringLiteral("Zeltrix v0.26 release"));
    EXPECT_EQ(app.Tray().Popup().actions().front()->text(), QString());
}

TEST_F(WindowRig, TheFinalScoreStaysOnTheStatusLineUntilTheNextPlay) {
    const KeptFile scores(DataFolder() / "zxqscore.txt");
    // Nothing comes next: the play button plays the chart again.
    app.ListWindow().listMenuActions[0]->trigger(); // a new, empty list
    app.Session().options.UserPlay = true;
    const std::string chart =
        dir.Write("song.bms", "#BPM 3000\r\n#00111:01\r\n#00211:01\r\n#00311:01\r\n");
    app.Controller().RequestPlay(chart);
    // The end of the play and every step after it are done once the list waits.
    ASSERT_TRUE(WaitFor([&] { return app.Controller().WaitingForNext(); }));
    SongInfoView& title = *w().titlePanel->songInfo;
    EXPECT_EQ(title.StatusText().rfind("J-Pts: ", 0), 0u) << title.StatusText();
    EXPECT_EQ(app.Session().statusText, title.StatusText());
    EXPECT_EQ(w().commandBar->seekBar->value(), 0) << "the rewind came before";

    // With nothing next in the list, play runs the chart again; it ends with its own score.
    app.Session().ports.log.WriteLog("between the plays");
    app.Controller().PlayClicked();
    ASSERT_TRUE(WaitFor([&] { return app.Controller().WaitingForNext(); }));
    EXPECT_EQ(title.StatusText().rfind("J-Pts: ", 0), 0u) << title.StatusText();
}

TEST_F(WindowRig, TheDebugBoxAppendsAtTheEndWhateverIsSelected) {
    DebugBox& box = *w().titlePanel->debugBox;
    app.Session().ports.log.ReplaceLogText("");
    app.Session().ports.log.WriteLog("first");
    QTextCursor selection(box.document());
    selection.setPosition(1);
    selection.setPosition(3, QTextCursor::KeepAnchor);
    box.setTextCursor(selection);
    app.Session().ports.log.WriteLog("");
    EXPECT_EQ(box.toPlainText(), QStringLiteral("first\nReady."));
    EXPECT_EQ(box.textCursor().selectedText(), QStringLiteral("ir")) << "the selection stays";

    // A double-click on the title picture shows the debug box in its place, and back.
    TitlePanel& panel = *w().titlePanel;
    panel.ShowTitlePicture(false);
    EXPECT_FALSE(panel.TitlePictureShown());
    panel.ShowTitlePicture(true);
    EXPECT_EQ(panel.songInfo->geometry(), panel.debugBox->geometry());
}

TEST_F(WindowRig, FullScreenShowsTheWholeFrameAndComesBackToTheWindow) {
    const QRect placement = w().geometry();
    const std::string chart = dir.Write("song.bms", "#BPM 6000\r\n#BMP01 p.bmp\r\n#00111:01\r\n");
    app.Controller().RequestPlay(chart);
    Serve();
    app.SetFullScreen(true);
    const DisplayState& state = app.Devices().display.state;
    EXPECT_TRUE(state.FullScreen);
    EXPECT_EQ(app.Devices().display.BackSurface->width(), 640);
    EXPECT_NE(dynamic_cast<const FullScreenView*>(app.Devices().display.Presenter()), nullptr);
    EXPECT_TRUE(w().titlePanel->windowSizeButtons[1]->isChecked())
        << "the smaller layout meanwhile";
    Serve();
    app.SetFullScreen(false);
    EXPECT_TRUE(WaitFor([&] {
        return !state.FullScreen && !state.ModeSwitching && w().geometry() == placement &&
               DisplayFollows();
    }));
    EXPECT_FALSE(state.FullScreen);
    EXPECT_FALSE(state.ModeSwitching);
    EXPECT_EQ(w().geometry(), placement);
    EXPECT_TRUE(w().titlePanel->windowSizeButtons[0]->isChecked());
    EXPECT_EQ(state.DispWidth, w().drawingArea->width());
    EXPECT_EQ(app.Devices().display.Presenter(), w().drawingArea);
}

// A chart with a picture that plays for 32 seconds.
struct PictureChartRig : WindowRig {
    PictureChartRig() {
        QImage picture(16, 16, QImage::Format_RGB32);
        picture.fill(Qt::red);
        EXPECT_TRUE(picture.save(QString::fromStdString((dir.path() / "p.png").string())));
        chart = dir.Write("song.bms", "#BPM 60\r\n#BMP01 p.png\r\n#00104:01\r\n#00111:01\r\n"
                                      "#00811:01\r\n");
        app.Session().ports.log.AddSink(&plays);
    }
    ~PictureChartRig() override { app.Session().ports.log.RemoveSink(&plays); }
    bool PicturesLoaded() { return app.Session().chart.Bmp[1].Surface != nullptr; }
    // Runs `step` every 10 ms, also inside the play loop, as a key or a click would.
    void Every10Ms(std::function<void()> step) {
        QObject::connect(&ticker, &QTimer::timeout, std::move(step));
        ticker.start(10);
    }

    std::string chart;
    PlayStarts plays;
    QTimer ticker;
};

TEST_F(PictureChartRig, FullScreenWhileStoppedGetsThePicturesBackAndStaysStopped) {
    Every10Ms([this] {
        if (app.Session().flags.Playing)
            app.Controller().StopClicked();
    });
    app.Controller().RequestPlay(chart);
    ASSERT_TRUE(WaitFor([this] { return plays.count == 1 && !app.Session().flags.Playing; }));
    ticker.stop();
    ASSERT_TRUE(PicturesLoaded());
    const DisplayDevice& display = app.Devices().display;
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "on" : "off");
        app.SetFullScreen(on);
        EXPECT_EQ(display.state.FullScreen, on);
        EXPECT_FALSE(app.PlayRequestPending()) << "no play is asked for";
        EXPECT_FALSE(app.Session().flags.Playing);
        EXPECT_TRUE(PicturesLoaded()) << "loaded again on the new display";
        // The skin too, and the lane background at the new frame size.
        EXPECT_NE(display.SkinSurface, nullptr);
        ASSERT_NE(display.VLineSurface, nullptr);
        EXPECT_EQ(display.VLineSurface->width(), display.state.DispWidth);
        EXPECT_EQ(display.VLineSurface->height(), display.state.DispHeight);
        // And the stopped frame is drawn on the new display, not left black.
        const QImage& frame = display.BackSurface->image();
        bool drawn = false;
        for (int y = 0; y < frame.height() && !drawn; y += 2)
            for (int x = 0; x < frame.width() && !drawn; x += 2)
                drawn = (frame.pixel(x, y) & 0xFFFFFFu) != 0;
        EXPECT_TRUE(drawn);
    }
    EXPECT_EQ(plays.count, 1);
}

TEST_F(PictureChartRig, ARectFileThatAsksForFullScreenPlaysTheChartWithItsPictures) {
    // Read again at every load, it switches in the middle of the load, and then again while the
    // switch reads it.
    app.Session().options.Rect = dir.Write("ful.zxr", "#FUL\r\n");
    bool pictured = false;
    Every10Ms([this, &pictured] {
        if (!app.Session().flags.Playing)
            return;
        pictured = PicturesLoaded();
        app.Controller().StopClicked();
    });
    app.Controller().RequestPlay(chart);
    ASSERT_TRUE(WaitFor([this] { return plays.count == 1 && !app.Session().flags.Playing; }));
    EXPECT_TRUE(app.Devices().display.state.FullScreen);
    EXPECT_TRUE(pictured);
    EXPECT_FALSE(app.PlayRequestPending());
}

TEST_F(PictureChartRig, FullScreenDuringAPlayReloadsTheChartAndPlaysOn) {
    // Each switch comes in the middle of a play; the play after it has the pictures again.
    int switches = 0;
    Every10Ms([this, &switches] {
        if (!app.Session().flags.Playing || plays.count != switches + 1)
            return;
        EXPECT_TRUE(PicturesLoaded()) << "play " << plays.count;
        if (switches < 2)
            app.SetFullScreen(switches == 0);
        else
            app.Controller().StopClicked();
        ++switches;
    });
    app.Controller().RequestPlay(chart);
    ASSERT_TRUE(WaitFor([&] { return switches == 3 && !app.Session().flags.Playing; }))
        << switches << " switches, " << plays.count << " plays";
    EXPECT_EQ(plays.count, 3);
    EXPECT_FALSE(app.Devices().display.state.FullScreen);
}

// The load lets the window's events run while its files decode: once the chart's lines are
// read, `during` runs from the event loop, as a click would.
struct LoadRig : WindowRig {
    struct Lines final : LogSink {
        void AppendLine(const std::string& line) override {
            lines.push_back(line);
            plays += line == "  playloop start";
            if (line == "  compiling bms & file loading..." && during)
                QTimer::singleShot(0, during);
        }
        std::vector<std::string> lines;
        int plays = 0;
        std::function<void()> during;
    };
    LoadRig() { app.Session().ports.log.AddSink(&log); }
    ~LoadRig() override { app.Session().ports.log.RemoveSink(&log); }
    int Count(const std::string& line) const {
        return static_cast<int>(std::count(log.lines.begin(), log.lines.end(), line));
    }

    Lines log;
};

TEST_F(LoadRig, TheWindowAnswersDuringALoadAndItsStopCallsTheLoadOff) {
    dir.Write("a.wav", "not decoded, but asked for");
    const std::string chart =
        dir.Write("song.bms", "#TITLE Song\r\n#BPM 6000\r\n#WAV01 a.wav\r\n#00111:01\r\n");
    bool answered = false;
    log.during = [&] {
        // The load is still under way: its chart has no objects yet, nothing plays.
        answered = app.Session().chart.ObjectCount() == 0 && !app.Session().flags.Playing &&
                   Count("BMSLoad complete.") == 0;
        w().commandBar->stopButton->click();
    };
    app.Controller().RequestPlay(chart);
    ASSERT_TRUE(
        WaitFor([&] { return Count("  loading stopped.") == 1 && !app.PlayRequestPending(); }));
    RunPendingEvents();
    EXPECT_TRUE(answered);
    EXPECT_EQ(log.plays, 0);
    EXPECT_EQ(app.Session().chart.header.ChartPath, "");
    EXPECT_EQ(Count("BMS load error: " + chart), 0);

    // The play button loads it again, and this time it plays.
    log.during = nullptr;
    w().commandBar->playButton->click();
    ASSERT_TRUE(WaitFor([&] { return log.plays == 1 && !app.Session().flags.Playing; }));
    EXPECT_EQ(app.Session().chart.header.ChartPath, chart);
}

TEST_F(LoadRig, ARequestDuringALoadIsTheOneThatPlays) {
    const std::string first = dir.Write("first.bms", "#TITLE First\r\n#BPM 6000\r\n#00111:01\r\n");
    const std::string second =
        dir.Write("second.bms", "#TITLE Second\r\n#BPM 6000\r\n#00111:01\r\n");
    log.during = [&] {
        log.during = nullptr;
        app.ListWindow().listMenuActions[0]->trigger(); // a new, empty list
        app.Controller().RequestPlay(second);
    };
    app.Controller().RequestPlay(first);
    ASSERT_TRUE(WaitFor([&] {
        return log.plays == 1 && !app.Session().flags.Playing && !app.PlayRequestPending();
    }));
    RunPendingEvents();
    EXPECT_EQ(log.plays, 1);
    EXPECT_EQ(app.Session().chart.header.ChartPath, second);
    EXPECT_EQ(Count("  loading stopped."), 1);
}

// The chart's title picture covers the drawing area while the chart loads, scaled to fit with
// its proportions kept, and goes when the play begins; the song information keeps it small.
TEST_F(LoadRig, TheTitlePictureShowsWhileTheChartLoads) {
    const QRgb magenta = qRgb(255, 0, 255);
    QImage title(64, 16, QImage::Format_RGB32); // wider than the drawing area: bars above and below
    title.fill(magenta);
    ASSERT_TRUE(title.save(QString::fromStdString((dir.path() / "Title.PNG").string())));
    dir.Write("a.wav", "not decoded, but asked for");
    const std::string chart = dir.Write("song.bms", "#TITLE Song\r\n#STAGEFILE title.png\r\n"
                                                    "#BPM 6000\r\n#WAV01 a.wav\r\n#00111:01\r\n");
    QImage duringLoad;
    log.during = [&] { duringLoad = w().drawingArea->grab().toImage(); };
    app.Controller().RequestPlay(chart);
    ASSERT_TRUE(WaitFor([&] { return log.plays == 1 && !app.Session().flags.Playing; }));
    ASSERT_FALSE(duringLoad.isNull());
    test::KeepScreenshot(duringLoad, "stage_during_load");
    const QSize area = w().drawingArea->size();
    EXPECT_EQ(duringLoad.pixel(area.width() / 2, area.height() / 2), magenta);
    EXPECT_EQ(duringLoad.pixel(1, area.height() / 2), magenta) << "as wide as the area";
    EXPECT_EQ(duringLoad.pixel(area.width() / 2, 1), qRgb(0, 0, 0)) << "a bar above";

    // The play drew its frames instead.
    const QImage played = w().drawingArea->grab().toImage();
    EXPECT_NE(played.pixel(area.width() / 2, area.height() / 2), magenta);
    const QImage& songInfo = w().titlePanel->songInfo->Picture();
    test::KeepScreenshot(songInfo, "stage_song_info");
    EXPECT_EQ(songInfo.pixel(songInfo.width() - 1, songInfo.height() / 3), magenta);
}

// The mean colour of `area` of `picture`, channel by channel.
std::array<double, 3> MeanColour(const QImage& picture, const QRect& area) {
    std::array<double, 3> sum{};
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = picture.pixel(x, y);
            sum[0] += qRed(p);
            sum[1] += qGreen(p);
            sum[2] += qBlue(p);
        }
    const double n = double(area.width()) * area.height();
    return {sum[0] / n, sum[1] / n, sum[2] / n};
}

// A real song: its 189 sounds take a while, and all that time its title picture shows.
TEST_F(LoadRig, ARealSongShowsItsTitlePictureWhileItsSoundsLoad) {
    const std::filesystem::path song = ZELTRA_SOURCE_DIR "/../shared/songs/passionflower";
    if (!std::filesystem::exists(song / "passionflower_7a.bme"))
        GTEST_SKIP() << "no " << song;
    w().ApplySizePreset(QStringLiteral("2x"));
    ASSERT_TRUE(WaitFor([&] { return w().drawingArea->width() == 512 && DisplayFollows(); }));
    QImage area;
    log.during = [&] {
        area = w().drawingArea->grab().toImage();
        test::KeepScreenshot(w().grab().toImage(), "stage_passionflower_loading");
        w().commandBar->stopButton->click();
    };
    app.Controller().RequestPlay((song / "passionflower_7a.bme").string());
    ASSERT_TRUE(
        WaitFor([&] { return Count("  loading stopped.") == 1 && !app.PlayRequestPending(); }));
    ASSERT_FALSE(area.isNull());
    // 640 x 480 in 512 x 512: 512 x 384 between two bars of 64.
    EXPECT_EQ(MeanColour(area, QRect(0, 0, 512, 60)), (std::array<double, 3>{0, 0, 0}));
    const QImage title(QString::fromStdString((song / "title.png").string()));
    const auto expected = MeanColour(title.convertToFormat(QImage::Format_RGB32), title.rect());
    const auto shown = MeanColour(area, QRect(0, 64, 512, 384));
    for (size_t c = 0; c < 3; ++c)
        EXPECT_NEAR(shown[c], expected[c], 6) << "channel " << c;
    // Called off: the picture went with the load.
    EXPECT_NE(MeanColour(w().drawingArea->grab().toImage(), QRect(0, 64, 512, 384)), shown);
}

TEST_F(WindowRig, PolyModeRedrawsWhileNothingPlaysAndReleaseStopsDrawing) {
    struct Counter final : FramePresenter {
        void Present(const Surface&, const SurfaceRect&) override { ++frames; }
        int frames = 0;
    } counter;
    app.Devices().display.SetPresenter(&counter);
    int ticks = 0;
    // Connected after the player's own handler: each count follows one redraw.
    QObject::connect(&app.PolyTimer(), &QTimer::timeout, [&ticks] { ++ticks; });
    w().commandBar->polyBox->setChecked(true);
    EXPECT_TRUE(app.Session().options.PolMode);
    EXPECT_TRUE(WaitFor([&] { return counter.frames > 5; })) << counter.frames << " frames";
    EXPECT_EQ(w().drawingArea->cursor().shape(), Qt::CrossCursor);
    app.CloseDevices();
    const int released = counter.frames;
    const int ticked = ticks;
    EXPECT_TRUE(WaitFor([&] { return ticks >= ticked + 5; }));
    EXPECT_EQ(counter.frames, released) << "no surfaces, nothing presented";
    w().commandBar->polyBox->setChecked(false);
    EXPECT_EQ(w().drawingArea->cursor().shape(), Qt::SizeVerCursor);
    app.OpenDevices();
    EXPECT_TRUE(app.Devices().display.BackSurface);
    app.Devices().display.SetPresenter(w().drawingArea);
}

// However the program is asked to end, it shuts down in its order and its event loop ends: also
// while the play list window, which only hides when closed, is open, and when none of its
// windows is on the screen.
TEST(Quit, EndsTheProgramWhicheverOfItsWindowsShow) {
    const struct {
        const char* name;
        bool mainShown;
        bool listShown;
        bool asQuit; // the application's quit; else the main window closed (the tray's End)
    } cases[] = {
        {"quit, both windows shown", true, true, true},
        {"quit, the main window in the tray", false, true, true},
        {"closed, no window shown", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Application app;
        app.Start(std::string());
        RunPendingEvents();
        CollectingLogSink lines;
        app.Session().ports.log.AddSink(&lines);
        app.Window().commandBar->playListButton->setChecked(c.listShown);
        if (!c.mainShown)
            app.Window().hide();
        RunPendingEvents();
        ASSERT_EQ(app.ListWindow().isVisible(), c.listShown);
        QTimer::singleShot(0, [&] {
            if (c.asQuit)
                QCoreApplication::quit();
            else
                app.Window().close();
        });
        // A program that did not end would run on here: the deadline ends the loop instead.
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        deadline.start(20000);
        EXPECT_EQ(QApplication::exec(), 0);
        deadline.stop();
        EXPECT_EQ(std::count(lines.lines.begin(), lines.lines.end(), "saving zxkeycnf.dat..."), 1);
        app.Session().ports.log.RemoveSink(&lines);
    }
}

TEST(WindowLanguage, ThePlayListMenusAndTheOtherPagesBoxesFollowTheInterfaceLanguage) {
    const struct {
        const char* forced;
        const char* listMenu;
        const char* noEndWait;
    } cases[] = {
        {"en", "List(&L)", "Sto&p sounds at the end"},
        {"ja", "リスト(&L)", "演奏完了後音停止を待たない(&P)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.forced);
        const ForcedUiLanguage language(c.forced);
        Application app;
        app.Start(std::string());
        EXPECT_EQ(app.ListWindow().listMenu->title(), QString::fromUtf8(c.listMenu));
        EXPECT_EQ(app.Window().otherPage->noEndWaitBox()->text(), QString::fromUtf8(c.noEndWait));
    }
}

TEST(WindowLanguage, TheOpenDialogSpeaksTheInterfaceLanguage) {
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    const struct {
        const char* forced;
        QString title, chartFilter, allFilter;
    } cases[] = {
        {"en", "Open", "BMS,BME,BML Files", "All Files (*)"},
        {"ja", "開く", "BMS,BME,BMLファイル", "すべてのファイル (*)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.forced);
        const ForcedUiLanguage language(c.forced);
        Application app;
        app.Start(std::string());
        QString title;
        QStringList filters;
        test::WhenDialogShows([&](QFileDialog& d) {
            title = d.windowTitle();
            filters = d.nameFilters();
            d.reject();
        });
        app.Window().commandBar->openButton->click();
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(filters, QStringList({c.chartFilter + " (*.bms *.bme *.bml *.BMS *.BME *.BML)",
                                        c.allFilter}));
    }
}

TEST(TrayToolTip, FitsSixtyThreeBytesWithoutSplittingACharacter) {
    EXPECT_EQ(FitToolTip("Zeltrix"), "Zeltrix");
    const std::string ascii(80, 'a');
    EXPECT_EQ(FitToolTip(ascii).size(), 63u);
    // Japanese: two bytes a character in the 8-bit encoding, three in UTF-8.
    std::string japanese;
    for (int i = 0; i < 40; ++i)
        japanese += "曲";
    // The limit counts bytes of the 8-bit encoding, not of the UTF-8 result. The forty characters
    // take 80 bytes there; 31 of them fill 62 of the 63, and the one byte left can't hold another.
    // The returned string is then 93 bytes long.
    const std::string fitted = FitToolTip(japanese);
    EXPECT_EQ(fitted.size(), 31u * 3) << "31 characters, 62 bytes";
}

} // namespace
} // namespace zeltra
