// The load-and-play controller driven as the window drives it: requests, the timer's tick,
// the transport buttons and the seek bar, with a fake window, list and editor link.

#include "chart/chart_loader.h"
#include "engine/play_controller.h"

#include "tests/support/engine_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <utility>

namespace zeltra {
namespace {

class FakeView final : public ControllerView {
public:
    void SetTransportEnabled(TransportButton b, bool enabled) override { buttons[b] = enabled; }
    void SetPlayPicture(int element) override { playPicture = element; }
    void SetSeekRange(int16_t maximum, int16_t large) override {
        seekMaximum = maximum;
        largeChange = large;
    }
    int16_t SeekBarValue() override { return seekValue; }
    void SetSeekBarValue(int16_t value) override {
        // A real bar keeps its value within its range and acts only on a change.
        value = std::clamp<int16_t>(value, 0, seekMaximum);
        if (value == seekValue)
            return;
        seekValue = value;
        if (controller)
            controller->SeekBarChanged(value);
    }
    void FocusDrawingArea() override { focus = "picDraw"; }
    void FocusDebugBox() override { focus = "txtStatus"; }
    std::string ChooseChartFile() override { return chosen; }
    void UpdateSongInfo() override { ++songInfoUpdates; }
    void ClearSongInfo() override { ++songInfoClears; }
    void Curtitle(const std::string& text) override {
        titles.push_back(text);
        if (statusLine)
            *statusLine = text;
    }
    void CloseMainWindow() override { ++closes; }
    void ShowStagePicture(const std::string& path) override { stage = path; }
    void HideStagePicture() override {
        stage.clear();
        if (onStageHidden)
            onStageHidden();
    }

    PlayController* controller = nullptr;
    std::map<TransportButton, bool> buttons;
    int playPicture = 0;
    int16_t seekMaximum = 0;
    int16_t largeChange = 0;
    int16_t seekValue = 0;
    std::string focus;
    std::string chosen;
    int songInfoUpdates = 0;
    int songInfoClears = 0;
    std::vector<std::string> titles;
    // The one status line every message also reaches, when set.
    std::string* statusLine = nullptr;
    int closes = 0;
    // The chart whose title picture shows; empty when none does.
    std::string stage;
    std::function<void()> onStageHidden;
};

// Holds only a flag and never fires by itself, so a pending request waits until the test calls
// Tick.
class FakeTimer final : public RequestTimer {
public:
    void Enable() override { enabled = true; }
    void Disable() override { enabled = false; }
    bool enabled = false;
};

class FakeList final : public PlayListSteps {
public:
    void ListNext() override {
        calls.push_back("next");
        if (onNext)
            onNext();
    }
    void ListPrev() override { calls.push_back("prev"); }
    void ListUpdateNow() override { calls.push_back("update"); }
    std::vector<std::string> calls;
    // What the next entry does: nothing, as at the end of a list.
    std::function<void()> onNext;
};

// Every log line also shows on the status line, as in the window.
class StatusLineSink final : public LogSink {
public:
    explicit StatusLineSink(std::string& line) : line_(line) {}
    void AppendLine(const std::string& line) override { line_ = line; }

private:
    std::string& line_;
};

class FakeLink final : public EditorLink {
public:
    bool EditorLinked() override { return linked; }
    void Send(const std::string& text) override { sent.push_back(text); }
    bool linked = false;
    std::vector<std::string> sent;
};

constexpr const char* kChart =
    "#TITLE Song\r\n#ARTIST Me\r\n#GENRE Pop\r\n#BPM 120.5\r\n"
    "#PLAYLEVEL 3\r\n#RANK 2\r\n#WAV01 a.wav\r\n#00111:01\r\n#00211:01\r\n";

struct ControllerRig : test::EngineRig {
    ControllerRig() {
        view.controller = &controller;
        options.DEMOMode = true;
        // Without this a play would end only once its sounds had stopped.
        options.DontWait = true;
        options.Sleep = 0;
    }

    std::string Write(const std::string& name, const std::string& text) {
        return loaded.dir.Write(name, text);
    }
    // Serves the pending request, as the first tick of timPlay does.
    void Tick() {
        // A fatal assertion leaves only this function, so the calling test carries on after a
        // failure here.
        ASSERT_TRUE(timer.enabled) << "no request is pending";
        controller.TimerTick();
    }
    // Counts whole lines that match exactly, not parts of lines.
    int LinesOf(const std::string& line) const {
        return static_cast<int>(std::count(sink.lines.begin(), sink.lines.end(), line));
    }

    // The window's title picture: the log, the play and the controller all write its one
    // status line.
    void ShareStatusLine() {
        view.statusLine = &window.statusLine;
        log.AddSink(&statusSink);
    }

    FakeView view;
    FakeTimer timer;
    ManualTimer nextTimer;
    FakeList list;
    FakeLink link;
    StatusLineSink statusSink{window.statusLine};
    PlayController controller{
        session,
        ControllerPorts{view, timer, nextTimer, list, link, [this](const std::string& path) {
                            ChartLoadContext context{chart, log, loaded.resources, {}, &session};
                            return LoadChart(context, path);
                        }}};
};

// The three cases differ only in what follows a finished play: alone, the list steps on; linked,
// the editor is told PNEXT instead; with QuitAfterPlay, the window closes and PNEXT is not sent.
TEST(PlayController, ARequestLoadsPlaysAndMovesOn) {
    const struct {
        const char* name;
        bool linked;
        bool quit;
        std::vector<std::string> sent;
        std::vector<std::string> list;
        int closes;
    } cases[] = {
        {"alone", false, false, {}, {"update", "next"}, 0},
        {"linked", true, false, {"PLENGTH 3983", "PNEXT"}, {"update"}, 0},
        {"quit after play", true, true, {"PLENGTH 3983"}, {"update"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ControllerRig rig;
        rig.link.linked = c.linked;
        rig.controller.QuitAfterPlay = c.quit;
        const std::string path = rig.Write("song.bms", kChart);
        // A request only stores the path, asks any running play to stop and starts the timer.
        // Loading and playing happen inside the tick.
        rig.controller.RequestPlay(path);
        EXPECT_TRUE(rig.session.flags.StopRequest);
        rig.Tick();
        EXPECT_FALSE(rig.timer.enabled);
        EXPECT_EQ(rig.view.titles.front(), "Now Loading...");
        EXPECT_EQ(rig.view.songInfoUpdates, 1);
        for (const char* line : {"* genre:Pop", "* title:Song", "* artist:Me", "* player:0",
                                 "* playlevel:3, rank:2", "* bpm:120.5", "----------------"})
            EXPECT_EQ(rig.LinesOf(line), 1) << line;
        // The range ends at the last note, 384, which fits the bar at one unit per step, and the
        // large change is one measure of 192.
        EXPECT_EQ(rig.view.seekMaximum, 384);
        EXPECT_EQ(rig.view.largeChange, 192);
        EXPECT_EQ(rig.sound.starts.size(), 4u) << "both notes played, twice each in demo mode";
        EXPECT_EQ(rig.link.sent, c.sent);
        EXPECT_EQ(rig.list.calls, c.list);
        EXPECT_EQ(rig.view.closes, c.closes);
        EXPECT_EQ(rig.view.playPicture, 0);
        EXPECT_EQ(rig.view.seekValue, 0);
        // Reading a missing key from the map inserts false, so a button that the controller never
        // enabled fails here too.
        for (auto b : {TransportButton::Play, TransportButton::Stop, TransportButton::Reload,
                       TransportButton::Next, TransportButton::Previous})
            EXPECT_TRUE(rig.view.buttons[b]);
    }
}

TEST(PlayController, TheLoadedChartPlaysAgainWithoutLoading) {
    ControllerRig rig;
    rig.link.linked = true;
    const std::string path = rig.Write("song.bms", kChart);
    rig.controller.RequestPlay(path);
    rig.Tick();
    // The first play's traces are cleared so that the checks below see the second play alone. The
    // song info counter is not cleared, so its value of 1 further down means that no second update
    // took place.
    rig.view.titles.clear();
    rig.sink.lines.clear();
    rig.link.sent.clear();

    rig.controller.RequestPlay(path);
    rig.Tick();
    EXPECT_EQ(std::count(rig.view.titles.begin(), rig.view.titles.end(), "Now Loading..."), 0);
    EXPECT_EQ(rig.LinesOf("BMS load --------"), 0);
    EXPECT_EQ(rig.link.sent, (std::vector<std::string>{"PLENGTH 3983", "PNEXT"}));
    EXPECT_EQ(rig.view.songInfoUpdates, 1);

    // Reload loads it from its file again.
    rig.controller.ReloadClicked();
    EXPECT_EQ(rig.view.focus, "picDraw");
    rig.Tick();
    EXPECT_EQ(rig.LinesOf("BMS load --------"), 1);
}

TEST(PlayController, AFailedLoadLeavesOnlyOpenNextAndPreviousUsable) {
    ControllerRig rig;
    rig.ShareStatusLine();
    const std::string good = rig.Write("song.bms", kChart);
    rig.controller.RequestPlay(good);
    rig.Tick();
    rig.list.calls.clear();

    int clears = 0;
    for (const std::string& bad : {rig.loaded.dir.path().string() + "/missing.bms",
                                   rig.Write("empty.bms", "#TITLE nothing\r\n")}) {
        SCOPED_TRACE(bad);
        rig.controller.RequestPlay(bad);
        rig.Tick();
        // The message names the file, and the chart that is gone no longer shows.
        EXPECT_EQ(rig.LinesOf("BMS load error: " + bad), 1);
        EXPECT_EQ(rig.window.statusLine, "BMS load error: " + bad);
        EXPECT_EQ(rig.view.songInfoClears, ++clears);
        rig.sink.lines.clear();
        EXPECT_FALSE(rig.view.buttons[TransportButton::Play]);
        EXPECT_FALSE(rig.view.buttons[TransportButton::Stop]);
        EXPECT_FALSE(rig.view.buttons[TransportButton::Reload]);
        EXPECT_TRUE(rig.view.buttons[TransportButton::Next]);
        EXPECT_TRUE(rig.view.buttons[TransportButton::Previous]);
        EXPECT_EQ(rig.view.playPicture, 0);
        EXPECT_TRUE(rig.list.calls.empty()) << "nothing played, nothing follows";
    }
    // The sounds and pictures went with the failed load, so no chart counts as loaded: the
    // chart played before is read again when it is asked for, not played without them.
    EXPECT_EQ(rig.chart.header.ChartPath, "");
    rig.controller.RequestPlay(good);
    rig.Tick();
    rig.controller.RequestPlay(rig.loaded.dir.path().string() + "/missing.bms");
    rig.Tick();
    rig.sink.lines.clear();
    // The next request enables the buttons again before it loads.
    rig.controller.RequestPlay(good);
    rig.Tick();
    EXPECT_TRUE(rig.view.buttons[TransportButton::Play]);
    EXPECT_EQ(rig.LinesOf("BMS load --------"), 1);
    EXPECT_EQ(rig.chart.header.ChartPath, good);
}

TEST(PlayController, StopAndNewRequestsDuringAPlayEndItWithoutMovingOn) {
    ControllerRig rig;
    rig.link.linked = true;
    const std::string path = rig.Write("song.bms", kChart);
    const std::string other = rig.Write("other.bms", kChart);
    // Events run while the simulated clock advances inside the play. Tick 100 lies well before the
    // first note, which is due at about 1992 ms.
    rig.events.At(100, [&] { rig.controller.StopClicked(); });
    rig.controller.RequestPlay(path);
    rig.Tick();
    EXPECT_EQ(rig.link.sent, (std::vector<std::string>{"PLENGTH 3983"}));
    EXPECT_EQ(rig.list.calls, (std::vector<std::string>{"update"}));

    // A request in the middle of a play: the play ends, and the request waits for the timer.
    rig.events.At(rig.clock.now + 100, [&] { rig.controller.RequestPlay(other); });
    rig.controller.PlayClicked();
    rig.Tick();
    // The tick switches the timer off before it plays. The request made during the play switches
    // it on again, and the end of the play must leave it on or that request would be lost.
    EXPECT_TRUE(rig.timer.enabled);
    EXPECT_EQ(rig.controller.RequestedPath(), other);
    EXPECT_EQ(rig.link.sent.back(), "PLENGTH 3983");
}

// The load lets the window's events run while the chart's files decode; what they ask for
// then is served cleanly.
TEST(PlayController, WhatIsAskedForDuringALoadIsServedCleanly) {
    enum class Asked { Stop, StopAsTheFilesAreIn, NewRequest, Play };
    const struct {
        const char* name;
        Asked asked;
        bool calledOff;
        bool played;
    } cases[] = {
        {"stop", Asked::Stop, true, false},
        {"stop as the files are in", Asked::StopAsTheFilesAreIn, false, false},
        {"new request", Asked::NewRequest, true, false},
        {"play button", Asked::Play, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ControllerRig rig;
        const std::string path = rig.Write("song.bms", kChart);
        const std::string other = rig.Write("other.bms", kChart);
        // As the window's wait does: the events run, and a stop request calls the load off.
        bool asked = false;
        rig.loaded.resources.whileWaiting = [&] {
            if (std::exchange(asked, true))
                return true;
            switch (c.asked) {
            case Asked::Stop:
                rig.controller.StopClicked();
                break;
            case Asked::StopAsTheFilesAreIn:
                rig.controller.StopClicked();
                return true;
            case Asked::NewRequest:
                rig.controller.RequestPlay(other);
                break;
            case Asked::Play:
                rig.controller.PlayClicked();
                break;
            }
            return !rig.session.flags.StopRequest;
        };
        rig.controller.RequestPlay(path);
        rig.Tick();
        EXPECT_EQ(rig.LinesOf("  loading stopped."), c.calledOff ? 1 : 0);
        EXPECT_EQ(rig.LinesOf("BMS load error: " + path), 0);
        EXPECT_EQ(!rig.sound.starts.empty(), c.played);
        EXPECT_EQ(rig.LinesOf("PlayLoop complete"), c.played ? 1 : 0);
        EXPECT_EQ(rig.view.playPicture, 0);
        EXPECT_TRUE(rig.view.buttons[TransportButton::Play]);
        // Called off, nothing of the chart stays; asked for again, it is read again.
        EXPECT_EQ(rig.chart.header.ChartPath, c.calledOff ? "" : path);
        EXPECT_EQ(rig.view.songInfoClears, c.calledOff ? 1 : 0);
        // Only a new request is still pending; the play button waited for the load.
        EXPECT_EQ(rig.timer.enabled, c.asked == Asked::NewRequest);

        const size_t starts = rig.sound.starts.size();
        if (!rig.timer.enabled)
            rig.controller.PlayClicked();
        rig.Tick();
        EXPECT_EQ(rig.chart.header.ChartPath, c.asked == Asked::NewRequest ? other : path);
        EXPECT_EQ(std::count(rig.view.titles.begin(), rig.view.titles.end(), "Now Loading..."),
                  c.calledOff ? 2 : 1);
        EXPECT_EQ(rig.sound.starts.size(), starts + 4) << "both notes, twice each";
    }
}

// The title picture shows while the chart loads and goes when its play begins, or when the
// load fails, is called off or ends in a stop.
TEST(PlayController, TheStagePictureShowsFromTheLoadUntilThePlay) {
    enum class Ending { Play, Empty, CalledOff, StopAsTheFilesAreIn };
    const struct {
        const char* name;
        Ending ending;
    } cases[] = {
        {"played", Ending::Play},
        {"nothing to play", Ending::Empty},
        {"called off", Ending::CalledOff},
        {"stopped as the files are in", Ending::StopAsTheFilesAreIn},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ControllerRig rig;
        const std::string path = rig.Write(
            "song.bms", c.ending == Ending::Empty ? "#WAV01 a.wav\r\n#TITLE nothing\r\n" : kChart);
        std::string shownWhileLoading;
        rig.loaded.resources.whileWaiting = [&] {
            shownWhileLoading = rig.view.stage;
            if (c.ending == Ending::CalledOff || c.ending == Ending::StopAsTheFilesAreIn)
                rig.controller.StopClicked();
            return c.ending == Ending::CalledOff ? !rig.session.flags.StopRequest : true;
        };
        int playsStartedWhenHidden = -1;
        rig.view.onStageHidden = [&] { playsStartedWhenHidden = rig.LinesOf("PlayLoop --------"); };
        rig.controller.RequestPlay(path);
        rig.Tick();
        EXPECT_EQ(shownWhileLoading, path);
        EXPECT_EQ(rig.view.stage, "");
        EXPECT_EQ(playsStartedWhenHidden, 0) << "hidden before any play began";
        EXPECT_EQ(rig.LinesOf("PlayLoop --------"), c.ending == Ending::Play ? 1 : 0);
    }
}

TEST(PlayController, PlayStartsWhereTheSeekBarStandsAndTheEndRewindsIt) {
    ControllerRig rig;
    const std::string path = rig.Write("song.bms", kChart);
    rig.controller.RequestPlay(path);
    rig.Tick();
    rig.sound.starts.clear();

    // Goes through the fake bar's callback, so the controller moves the play position just as if a
    // user had dragged the bar. 300 lies between the notes at 192 and 384.
    rig.view.SetSeekBarValue(300); // past the first note
    EXPECT_EQ(rig.display.frames > 0, true) << "the seek bar draws its position at once";
    rig.controller.PlayClicked();
    rig.Tick();
    // One note gives two starts, because demo mode sounds each note twice.
    EXPECT_EQ(rig.sound.starts.size(), 2u) << "only the note of measure 2";
    EXPECT_EQ(rig.view.seekValue, 0);

    // While a play runs the play button only moves the focus.
    rig.events.At(rig.clock.now + 50, [&] {
        // Cleared first, so that the focus seen afterwards can only come from the click made
        // during the play.
        rig.view.focus.clear();
        rig.controller.PlayClicked();
        EXPECT_EQ(rig.view.focus, "picDraw");
        EXPECT_FALSE(rig.timer.enabled);
    });
    rig.controller.PlayClicked();
    rig.Tick();
}

// With no chart loaded the play has no objects to pass and completes at once, yet the list is
// still updated and stepped as after a real play.
TEST(PlayController, NothingRequestedPlaysTheEmptyListAndMovesOn) {
    ControllerRig rig;
    rig.controller.PlayClicked();
    rig.Tick();
    EXPECT_EQ(rig.LinesOf("PlayLoop complete"), 1);
    EXPECT_EQ(rig.list.calls, (std::vector<std::string>{"update", "next"}));
}

TEST(PlayController, OpenAsksForAFileAndRequestsIt) {
    ControllerRig rig;
    rig.controller.OpenClicked();
    EXPECT_EQ(rig.view.focus, "txtStatus");
    EXPECT_FALSE(rig.timer.enabled) << "cancelled";
    // The path need not exist, since no tick follows and nothing is loaded.
    rig.view.chosen = "/some/chart.bms";
    rig.controller.OpenClicked();
    EXPECT_TRUE(rig.timer.enabled);
    EXPECT_EQ(rig.controller.RequestedPath(), "/some/chart.bms");
}

// A play the user played (playable mode, no demo) to its end.
void PlayTheUsersWay(ControllerRig& rig) {
    rig.options.UserPlay = true;
    rig.options.DEMOMode = false;
}

TEST(PlayController, TheFinalScoreStaysOnTheStatusLineUntilTheNextPlayStarts) {
    ControllerRig rig;
    PlayTheUsersWay(rig);
    rig.ShareStatusLine();
    const std::string path = rig.Write("song.bms", kChart);
    rig.controller.RequestPlay(path);
    rig.Tick();
    // Both notes pass unplayed: two Poor, and the play waits for the last one to be judged.
    const std::string score = "J-Pts: -120.0pts";
    ASSERT_EQ(rig.scoreLog.lines.size(), 14u) << "a scored play";
    EXPECT_EQ(rig.window.statusLine, score) << "after the log, the rewind and the list";
    EXPECT_EQ(rig.session.statusText, score);

    // The user plays again from a little further on: the play shows its own progress, and
    // its end rewinds the seek bar, which draws that position's status.
    rig.view.SetSeekBarValue(10);
    std::string duringPlay;
    rig.events.At(rig.clock.now + 500, [&] { duringPlay = rig.window.statusLine; });
    rig.controller.PlayClicked();
    rig.Tick();
    EXPECT_EQ(duringPlay.rfind("<", 0), 0u) << duringPlay;
    EXPECT_EQ(rig.view.seekValue, 0);
    EXPECT_EQ(rig.window.statusLine, score) << "the second play's own score";
}

TEST(PlayController, APlayTheUserPlayedWaitsForTheUserOrThePauseBeforeTheNextEntry) {
    const struct {
        const char* name;
        bool userPlay;
        bool demo;
        int32_t nextAfter;
        int32_t movesOnAfterMs; // -1: only when asked
    } cases[] = {
        {"jukebox", false, false, 0, 0},
        {"demo", true, true, 5, 0},
        {"played, waits for the user", true, false, 0, -1},
        {"played, pause of 3 s", true, false, 3, 3000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ControllerRig rig;
        rig.options.UserPlay = c.userPlay;
        rig.options.DEMOMode = c.demo;
        rig.options.NextAfter = c.nextAfter;
        const std::string path = rig.Write("song.bms", kChart);
        const std::string next = rig.Write("next.bms", kChart);
        rig.list.onNext = [&] { rig.controller.RequestPlay(next); };
        rig.controller.RequestPlay(path);
        rig.Tick();
        const bool atOnce = c.movesOnAfterMs == 0;
        EXPECT_EQ(rig.timer.enabled, atOnce);
        if (atOnce)
            continue;

        const int32_t end = rig.clock.now;
        for (int32_t waited : {0, 2900, 60000}) {
            rig.clock.now = end + waited;
            rig.nextTimer.Serve(rig.clock.now);
            const bool due = c.movesOnAfterMs > 0 && waited >= c.movesOnAfterMs;
            EXPECT_EQ(rig.timer.enabled, due) << waited << " ms after the play";
            if (due)
                break;
        }
        if (c.movesOnAfterMs > 0) {
            EXPECT_EQ(rig.controller.RequestedPath(), next);
            continue;
        }
        // The play button (F2) asks for the next entry.
        rig.controller.PlayClicked();
        EXPECT_TRUE(rig.timer.enabled);
        EXPECT_EQ(rig.controller.RequestedPath(), next);
        EXPECT_EQ(rig.list.calls, (std::vector<std::string>{"update", "next"}));
    }
}

TEST(PlayController, AskingForAnythingEndsTheWaitForTheNextEntry) {
    const struct {
        const char* name;
        std::function<void(ControllerRig&)> ask;
        bool plays;
    } cases[] = {
        {"a list entry (Enter)", [](ControllerRig& rig) { rig.controller.RequestPlay("/x.bms"); },
         true},
        {"stop", [](ControllerRig& rig) { rig.controller.StopClicked(); }, false},
        {"reload", [](ControllerRig& rig) { rig.controller.ReloadClicked(); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ControllerRig rig;
        PlayTheUsersWay(rig);
        rig.options.NextAfter = 2;
        rig.controller.RequestPlay(rig.Write("song.bms", kChart));
        rig.Tick();
        rig.nextTimer.Serve(rig.clock.now);
        rig.list.calls.clear();
        c.ask(rig);
        EXPECT_EQ(rig.timer.enabled, c.plays);
        // Also before the request is served: the pause must not overtake it.
        rig.clock.now += 10000;
        rig.nextTimer.Serve(rig.clock.now);
        EXPECT_TRUE(rig.list.calls.empty()) << "the pause no longer moves on";
    }
}

TEST(PlayController, PlayAtTheEndOfTheListPlaysTheChartAgain) {
    ControllerRig rig;
    PlayTheUsersWay(rig);
    const std::string path = rig.Write("song.bms", kChart);
    rig.controller.RequestPlay(path);
    rig.Tick();
    // The list has nothing next: the play button does what it always does.
    rig.controller.PlayClicked();
    EXPECT_TRUE(rig.timer.enabled);
    rig.Tick();
    EXPECT_EQ(rig.controller.RequestedPath(), path);
    EXPECT_EQ(rig.LinesOf("PlayLoop complete"), 2);
    EXPECT_EQ(rig.list.calls, (std::vector<std::string>{"update", "next", "update"}));
}

TEST(SeekBar, LongChartsMapOntoTheBarInWholeUnits) {
    const struct {
        double last;
        int32_t unit;
        int16_t maximum;
    } cases[] = {
        {0, 1, 0},         {384, 1, 384},      {32767, 1, 32767},
        {32768, 2, 16384}, {100000, 4, 25000}, {1e9, 30519, 32766},
    };
    for (const auto& c : cases) {
        const SeekBarScale scale = SeekBarScale::ForLength(c.last);
        EXPECT_EQ(scale.Unit, c.unit) << c.last;
        EXPECT_EQ(scale.Maximum, c.maximum) << c.last;
        EXPECT_LE(scale.ToPosition(scale.Maximum), c.last + scale.Unit) << c.last;
        EXPECT_EQ(scale.ToValue(scale.ToPosition(scale.Maximum)), scale.Maximum);
        EXPECT_EQ(scale.ToValue(-5), 0);
        EXPECT_EQ(scale.ToValue(c.last * 2), scale.Maximum);
    }
}

TEST(PlayController, ALongChartsSeekBarNamesRealPositions) {
    ControllerRig rig;
    // 200 measures: the last note at 199 x 192 = 38208 units.
    const std::string path = rig.Write(
        "long.bms", std::string("#BPM 600\r\n#WAV01 a.wav\r\n#00111:01\r\n#19911:01\r\n"));
    rig.controller.RequestPlay(path);
    rig.Tick();
    EXPECT_EQ(rig.session.seekBar.Unit, 2);
    EXPECT_EQ(rig.view.seekMaximum, 19104);
    EXPECT_EQ(rig.view.largeChange, 96);
    rig.view.SetSeekBarValue(19000);
    EXPECT_DOUBLE_EQ(rig.session.clock.CurrentPosition, 38000);
}

} // namespace
} // namespace zeltra
