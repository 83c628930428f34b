#include "engine/play_loop.h"

#include "engine/play_keys.h"
#include "tests/support/engine_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

namespace zeltra {
namespace {

using test::EngineRig;
using Lines = std::vector<std::string>;

// A play that has not ended by this tick is stopped, so that a broken loop fails instead of
// hanging.
constexpr int32_t kGuardTick = 600000;

void RunPlay(EngineRig& rig) {
    rig.events.At(kGuardTick, [&rig] { RequestStop(rig.session.flags); });
    PlayLoop(rig.session);
    ASSERT_LT(rig.clock.now, kGuardTick) << "the play did not end by itself";
}

// Matches a whole line, leading spaces included.
bool HasLine(const Lines& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// A note on lane 11 at 192 and a background sound at 384; at 150 BPM the last object is
// reached at tick 3200.
constexpr std::string_view kLoopChart = "#TITLE Loop\r\n#ARTIST Someone\r\n#GENRE Tests\r\n"
                                        "#PLAYLEVEL 5\r\n#RANK 1\r\n#BPM 150\r\n"
                                        "#WAV01 a.wav\r\n#00111:01\r\n#00201:01\r\n";
// At 150 BPM a beat lasts 400 ms and a measure of 192 units 1600 ms, so position 384 comes after
// two measures.
constexpr int32_t kLoopEndTick = 3200;

// The seek comes last because it needs the loaded chart's tempo. Options that change the speed
// after this call for another SeekAt.
struct LoopRig : EngineRig {
    LoopRig() : EngineRig(10) {
        Load(kLoopChart, {"a.wav"});
        options.Sleep = 0;
        SeekAt(0, 0);
    }
};

// Under the rig's own options the play waits for its sounds and is not scored, so the log holds
// the plain stages only.
TEST(PlayLoop, LogsEachStageAndEndsWithTheChartTitle) {
    LoopRig rig;
    RunPlay(rig);
    EXPECT_EQ(rig.sink.lines,
              (Lines{"PlayLoop --------", "  initialize...", "  playloop start", "  play-loop end.",
                     "  waiting for sounds stop...", "  sounds stopped.", "PlayLoop complete"}));
    EXPECT_EQ(rig.sink.menuItem, "[Tests] Loop / Someone");
    // The index of the next object equals the count only when every object has been passed.
    EXPECT_EQ(rig.session.clock.NextObject, rig.chart.ObjectCount());
    EXPECT_FALSE(rig.session.flags.Playing);
    EXPECT_FALSE(rig.timer.running());
    EXPECT_EQ(rig.window.seekBar, std::lround(rig.session.clock.CurrentPosition));
    EXPECT_TRUE(rig.window.recordControlsEnabled);
    // Every loaded sound is stopped and rewound at the end.
    ASSERT_GE(rig.probe.calls.size(), 2u);
    // Only the last two calls are compared, since the start of a play also stops and rewinds the
    // sounds. The size check before it keeps the iterator arithmetic within the vector.
    EXPECT_EQ(Lines(rig.probe.calls.end() - 2, rig.probe.calls.end()),
              (Lines{"stop 1", "position 1 0"}));
}

TEST(PlayLoop, WaitsForPlayingSoundsUnlessDontWait) {
    for (const bool dontWait : {false, true}) {
        SCOPED_TRACE(dontWait ? "DontWait on" : "DontWait off");
        LoopRig rig;
        rig.options.DontWait = dontWait;
        // Slot 1 is reported as playing until tick 5000, well after the last object at 3200, so
        // the two settings must return at clearly different times.
        rig.probe.playing[1] = 500;
        rig.events.At(5000, [&rig] { rig.probe.playing.clear(); });
        RunPlay(rig);
        EXPECT_EQ(HasLine(rig.sink.lines, "  waiting for sounds stop..."), !dontWait);
        EXPECT_EQ(HasLine(rig.sink.lines, "  sounds stopped."), !dontWait);
        if (dontWait) {
            // Back as soon as the last object has been passed.
            EXPECT_LT(rig.clock.now, kLoopEndTick + 20);
            EXPECT_EQ(rig.window.caption, "");
        } else {
            EXPECT_GE(rig.clock.now, 5000);
            // The caption is written while the play waits and counts the sounds still playing. It
            // keeps its last value of 1, as the wait ends without writing a zero.
            EXPECT_EQ(rig.window.caption, "curpoly: 1");
        }
        // The sounds are stopped and rewound at the end whether or not the play waited for them.
        EXPECT_EQ(Lines(rig.probe.calls.end() - 2, rig.probe.calls.end()),
                  (Lines{"stop 1", "position 1 0"}));
    }
}

TEST(PlayLoop, AStopRequestEndsTheLoopWithinOnePassWithoutWaitingOrScoring) {
    LoopRig rig;
    rig.options.UserPlay = true;
    rig.probe.playing[1] = 500; // would keep the wait for sounds going for ever
    rig.events.At(1000, [&rig] { RequestStop(rig.session.flags); });
    RunPlay(rig);
    EXPECT_EQ(rig.clock.now, 1000); // no further pass, no pass of the wait
    EXPECT_LT(rig.session.clock.NextObject, rig.chart.ObjectCount());
    EXPECT_FALSE(rig.session.flags.Playing);
    EXPECT_TRUE(rig.scoreLog.lines.empty());
    EXPECT_FALSE(HasLine(rig.sink.lines, "1P -"));
    EXPECT_EQ(rig.sink.lines.back(), "PlayLoop complete");
}

TEST(PlayLoop, OnlyAFinishedUserPlayOutsideDemoModeIsScored) {
    const struct {
        const char* name;
        bool userPlay, demo, stop;
        bool scored;
    } cases[] = {
        {"user play", true, false, false, true},
        {"demo mode with user play", true, true, false, false},
        {"no user play", false, false, false, false},
        {"stopped user play", true, false, true, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        LoopRig rig;
        rig.options.DontWait = true;
        rig.options.UserPlay = k.userPlay;
        rig.options.DEMOMode = k.demo;
        if (k.stop)
            rig.events.At(1000, [&rig] { RequestStop(rig.session.flags); });
        RunPlay(rig);
        EXPECT_EQ(rig.scoreLog.lines.empty(), !k.scored);
        EXPECT_EQ(HasLine(rig.sink.lines, "1P -"), k.scored);
        EXPECT_EQ(HasLine(rig.sink.lines, "2P -"), k.scored);
    }
}

// All notes of the chart are on lane 11, so player 2 has nothing to judge, but still gets a full
// block of zeros.
TEST(PlayLoop, AOneSidedChartStillWritesBothPlayersResults) {
    LoopRig rig;
    rig.options.DontWait = true;
    rig.options.UserPlay = true;
    rig.options.Hidden = true;
    rig.options.Reverse = true;
    rig.options.HiSpeed = 3.5f;     // written rounded to even: 4
    rig.options.RealHiSpeed = 2.5f; // written rounded to even: 2
    rig.SeekAt(0, 0);               // again, at the new speed
    RunPlay(rig);                   // the note is never pressed: a Poor

    const Lines& s = rig.scoreLog.lines;
    // Four header lines, four lines for each player, a rule and an empty line make 14. The
    // assertion is fatal because the lines are indexed below.
    ASSERT_EQ(s.size(), 14u);
    EXPECT_EQ(s[0], "*BMS 306");
    // The last two fields are the notes of each player: one on lane 11, none for player 2. The
    // background sound is not counted.
    EXPECT_EQ(s[1], "*INF Tests\tLoop\tSomeone\t5\t1\t150\t1\t0");
    // The two speeds come out as 4 and 2, and the two options switched on are written as -1, those
    // off as 0. The leading hexadecimal field is checked for its form only.
    EXPECT_TRUE(std::regex_match(s[2], std::regex(R"(\*OPT [0-9A-F]+,4,2,-1,0,0,0,-1,0)"))) << s[2];
    EXPECT_TRUE(std::regex_match(s[3], std::regex(R"(\*VAL -?[0-9]+)"))) << s[3];
    EXPECT_EQ(Lines(s.begin() + 4, s.end()),
              (Lines{"1P - fGreat 0 Great 0 Good 0 Bad 0 Poor 1", "  J-Pts: -60.0pts",
                     "  Pts: 0pts", "  Ex-Pts: 0pts", "2P - fGreat 0 Great 0 Good 0 Bad 0 Poor 0",
                     "  J-Pts: 0.0pts", "  Pts: 0pts", "  Ex-Pts: 0pts", "----------------", ""}));

    // The log gives the points before the judgement counts, while the score file puts the counts
    // first.
    EXPECT_EQ(
        rig.sink.lines,
        (Lines{"PlayLoop --------", "  initialize...", "  playloop start", "  play-loop end.",
               "----------------", "1P -", "  J-Pts: -60.0pts", "  Pts: 0pts", "  Ex-Pts: 0pts",
               "    fGreat 0 Great 0 Good 0 Bad 0 Poor 1", "2P -", "  J-Pts: 0.0pts", "  Pts: 0pts",
               "  Ex-Pts: 0pts", "    fGreat 0 Great 0 Good 0 Bad 0 Poor 0", "----------------",
               "PlayLoop complete"}));
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // prefix.
    EXPECT_EQ(rig.window.statusLine.rfind("J-Pts: ", 0), 0u) << rig.window.statusLine;
}

TEST(PlayLoop, StartOfPlayResetsThePlayStateAndStartsTheTimer) {
    LoopRig rig;
    rig.options.UserRec = true;
    for (int32_t k = 0; k < rig.chart.ObjectCount(); ++k)
        rig.chart.Objects[k].Judged = kTrue;
    rig.Pending(11) = 1;
    rig.Pending(25) = 2;
    for (PlayerScore& p : rig.session.scores) {
        p.FGreat = p.Great = p.Good = p.Bad = p.Poor = 9;
        p.Combo = 4;
        p.Gauge = 80;
        p.GaugeShown = 70;
        p.JPts = 5;
        p.Pts = 10;
        p.JudgeShown = 3;
        p.JudgePointsText = p.PointsText = "x";
        p.ComboDigitCount = 2;
    }
    rig.session.record.RecordBuffer.assign(3, ChartObject{1, 2, 3, 11, 5, kTrue});
    rig.session.record.RecordCount = 3;
    rig.session.record.ReplayCursor = 2;
    RequestStop(rig.session.flags); // cleared by the start
    rig.window.recordControlsEnabled = false;

    // Looked at from inside the first pass.
    bool stopRequest = true, playing = false, timerRunning = false;
    Lines soundCalls;
    std::vector<Flag> judged;
    LaneState lanes;
    std::array<PlayerScore, 2> scores;
    RecordState record;
    rig.events.At(10, [&] {
        stopRequest = rig.session.flags.StopRequest;
        playing = rig.session.flags.Playing;
        timerRunning = rig.timer.running();
        soundCalls = rig.probe.calls;
        for (int32_t k = 0; k < rig.chart.ObjectCount(); ++k)
            judged.push_back(rig.chart.Objects[k].Judged);
        lanes = rig.session.lanes;
        scores = rig.session.scores;
        record = rig.session.record;
        RequestStop(rig.session.flags);
    });
    RunPlay(rig);

    EXPECT_FALSE(stopRequest);
    EXPECT_TRUE(playing);
    EXPECT_TRUE(timerRunning);
    EXPECT_EQ(soundCalls, (Lines{"position 1 0", "stop 1"}));
    EXPECT_EQ(judged, std::vector<Flag>(static_cast<size_t>(rig.chart.ObjectCount()), kFalse));
    for (int32_t lane : {11, 12, 17, 21, 25, 29})
        EXPECT_EQ(lanes.PendingNote[LaneIndex(lane)], -1) << lane;
    for (const PlayerScore& p : scores) {
        EXPECT_EQ(p.FGreat + p.Great + p.Good + p.Bad + p.Poor, 0);
        EXPECT_EQ(p.Combo, 0);
        EXPECT_FLOAT_EQ(p.Gauge, 22.0f);
        EXPECT_FLOAT_EQ(p.GaugeShown, 0.0f);
        EXPECT_FLOAT_EQ(p.JPts, 0.0f);
        EXPECT_EQ(p.Pts, 0.0);
        EXPECT_EQ(p.JudgeShown, -1);
        EXPECT_EQ(p.JudgePointsText, "00000jp");
        EXPECT_EQ(p.PointsText, "000000p");
        EXPECT_EQ(p.ComboDigitCount, -1);
    }
    EXPECT_EQ(record.RecordCount, 0);
    EXPECT_EQ(record.ReplayCursor, 0);
    ASSERT_EQ(record.RecordBuffer.size(), 10001u);
    EXPECT_EQ(record.RecordBuffer[0].Measure, 0);
    EXPECT_EQ(record.RecordBuffer[2].Channel, 0);
    EXPECT_EQ(record.RecordBuffer[2].Judged, kFalse);
    // A recording play hands the record box back at its end.
    EXPECT_TRUE(rig.window.recordControlsEnabled);
    EXPECT_EQ(rig.window.recordingsEnded, 1);
}

TEST(PlayLoop, TheTimerEasesTheDrawnGaugesAndStepsThePlay) {
    LoopRig rig;
    // Set by hand because no PlayLoop is running; otherwise the procedure would stop its timer and
    // draw nothing.
    rig.session.flags.Playing = true;
    rig.Player(1).Gauge = 50;
    rig.Player(1).GaugeShown = 0;
    rig.Player(2).Gauge = 100;
    rig.Player(2).GaugeShown = 20;

    // Each call moves the drawn gauge a tenth of the remaining way. Player 1 goes from 0 to 5 and
    // then adds a tenth of 45 to reach 9.5; player 2 goes from 20 to 28 and then adds 7.2.
    PlayTimerProcedure(rig.session);
    EXPECT_FLOAT_EQ(rig.Player(1).GaugeShown, 5.0f);
    EXPECT_FLOAT_EQ(rig.Player(2).GaugeShown, 28.0f);
    PlayTimerProcedure(rig.session);
    EXPECT_FLOAT_EQ(rig.Player(1).GaugeShown, 9.5f);
    EXPECT_FLOAT_EQ(rig.Player(2).GaugeShown, 35.2f);
    // One frame is drawn for each call.
    EXPECT_EQ(rig.display.frames, 2);
}

TEST(PlayLoop, TheTimerStopsItselfOnceThePlayIsOverOrStopped) {
    // Either condition is enough by itself: a play that is over, or one still marked as playing
    // with a stop requested.
    const struct { bool playing, stop; } cases[] = {{false, false}, {true, true}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.playing ? "stop requested" : "not playing");
        LoopRig rig;
        rig.session.flags.Playing = k.playing;
        rig.session.flags.StopRequest = k.stop;
        // Started first, since a timer that had never run would pass the check below without being
        // stopped.
        rig.timer.Start(10, [] {});
        rig.Player(1).Gauge = 50;
        PlayTimerProcedure(rig.session);
        EXPECT_FALSE(rig.timer.running());
        EXPECT_EQ(rig.display.frames, 0);
        EXPECT_FLOAT_EQ(rig.Player(1).GaugeShown, 5.0f); // the gauge still eases
    }
}

// The seek lands beyond the tempo change, so the play has to find the tempo from the objects it
// skips, without sounding them.
TEST(PlayLoop, PlaysFromTheSeekPositionAtTheTempoInForceThere) {
    EngineRig rig(10);
    // 120 BPM, 240 from measure 4; sounds in measures 2 (slot 1), 8 (slot 2) and 10 (slot 1).
    rig.Load("#BPM 120\r\n#WAV01 a.wav\r\n#WAV02 b.wav\r\n"
             "#00201:01\r\n#00403:F0\r\n#00801:02\r\n#01001:01\r\n",
             {"a.wav", "b.wav"});
    rig.options.Sleep = 0;
    rig.options.DontWait = true;
    rig.SeekAt(0, 8 * 192);
    float tempo = 0;
    // Read during the play, so that it shows the tempo the play really runs at.
    rig.events.At(500, [&] { tempo = rig.session.clock.Tempo; });
    RunPlay(rig);
    EXPECT_FLOAT_EQ(tempo, 240.0f);
    // The object exactly at the starting position still sounds; only those before it are skipped.
    EXPECT_EQ(rig.StartsOf(2), 1);
    EXPECT_EQ(rig.StartsOf(1), 1); // measure 10 only
    // 384 units at 0.192 units/ms.
    EXPECT_NEAR(rig.clock.now, 2000, 20);
}

TEST(PlayLoop, AChartWithoutAUsableBpmPlaysToItsEndAt130) {
    for (const char* header : {"", "#BPM 0\r\n", "#BPM -5\r\n", "#BPM abc\r\n",
                               "#BPM 0\r\n#BPM01 -5\r\n#00108:01\r\n"}) {
        SCOPED_TRACE(header);
        EngineRig rig(10);
        // Notes at 192 and 576: at 130 BPM (0.104 units per ms) the last is reached at 5538 ms.
        rig.Load(std::string(header) + "#WAV01 a.wav\r\n#00111:01\r\n#00311:01\r\n", {"a.wav"});
        rig.options.Sleep = 0;
        rig.options.DontWait = true;
        rig.options.UserPlay = true;
        rig.options.DEMOMode = true;
        rig.SeekAt(0, 0);
        EXPECT_DOUBLE_EQ(rig.session.clock.Tempo, 130);
        RunPlay(rig);
        EXPECT_EQ(rig.session.clock.NextObject, rig.chart.ObjectCount());
        EXPECT_GE(rig.clock.now, 5538);
        EXPECT_LE(rig.clock.now, 5550);
        EXPECT_EQ(rig.Player(1).FGreat, 2);
    }
}

// One scored play with scripted key presses. 120 BPM: 0.096 units per millisecond, so
// position p is reached at tick p / 0.096. A press at tick T is judged at the position of the
// last step before it, one millisecond earlier.
//
// Lane 11: notes at 192, 240, 288, 336; lane 21: notes at 192, 288; a background sound at 384.
constexpr std::string_view kScriptedChart = "#TITLE Scripted\r\n#ARTIST Tester\r\n#GENRE Test\r\n"
                                            "#PLAYER 2\r\n#PLAYLEVEL 3\r\n#RANK 2\r\n#BPM 120\r\n"
                                            "#WAV01 a.wav\r\n#WAV02 b.wav\r\n"
                                            "#00111:01010101\r\n#00121:02000200\r\n"
                                            "#00201:01\r\n";

TEST(PlayLoop, AScriptedUserPlayIsJudgedRecordedAndScored) {
    // A clock step of one millisecond keeps each press within about 0.1 unit of its intended
    // position.
    EngineRig rig(1);
    rig.Load(kScriptedChart, {"a.wav", "b.wav"});
    rig.options.Sleep = 0;
    rig.options.DontWait = true;
    rig.options.UserPlay = true;
    rig.options.UserRec = true;
    // The notes make no sound of their own, so the starts listed below come from the presses and
    // the background sound alone.
    rig.options.PlayKeySound = false;
    rig.options.DEMOMode = false;
    rig.SeekAt(0, 0);

    const struct {
        int32_t tick, lane;
    } presses[] = {
        {1042, 21}, // position 99.9: nothing in reach, the key sound only
        {2000, 11}, // 191.9 for the note at 192: fGreat, +18
        {2156, 21}, // 206.9 for 192: 15 late, Bad, +3
        {2542, 11}, // 243.9 for 240: Great, +14
        {2917, 11}, // 279.9 for 288: Good, +10
        {3010, 21}, // 288.9 for 288: fGreat, +17
        // The note at 336 is never pressed: a Poor (-60) once it is 18 units late.
    };
    for (const auto& press : presses) {
        // The lane is copied into the callback, which runs long after this pass of the loop has
        // ended.
        rig.events.At(press.tick, [&rig, lane = press.lane] { PressLane(rig.session, lane); });
        // A lane still held ignores further presses, so each key is let go well before its next
        // one. The shortest gap on lane 11 is 375 ms, from 2542 to 2917.
        rig.events.At(press.tick + 30,
                      [&rig, lane = press.lane] { ReleaseLane(rig.session, lane); });
    }
    RunPlay(rig);

    EXPECT_EQ(rig.scoreLog.lines.size(), 14u);
    const Lines& s = rig.scoreLog.lines;
    ASSERT_GE(s.size(), 4u);
    EXPECT_EQ(s[0], "*BMS 384");
    // Lane 11 holds four notes and lane 21 two, which gives the last two fields.
    EXPECT_EQ(s[1], "*INF Test\tScripted\tTester\t3\t2\t120\t4\t2");
    EXPECT_TRUE(std::regex_match(s[2], std::regex(R"(\*OPT [0-9A-F]+,1,1,0,0,0,0,0,0)"))) << s[2];
    // Two players: two check values.
    EXPECT_TRUE(std::regex_match(s[3], std::regex(R"(\*VAL -?[0-9]+,-?[0-9]+)"))) << s[3];
    // Player 1's J-Pts are 18 + 14 + 10 - 60 = -18 and player 2's 3 + 17 = 20. The Ex-Pts fit 2
    // for an fGreat and 1 for a Great: 3 and 2.
    EXPECT_EQ(
        Lines(s.begin() + 4, s.end()),
        (Lines{"1P - fGreat 1 Great 1 Good 1 Bad 0 Poor 1", "  J-Pts: -18.0pts", "  Pts: 87500pts",
               "  Ex-Pts: 3pts", "2P - fGreat 1 Great 0 Good 0 Bad 1 Poor 0", "  J-Pts: 20.0pts",
               "  Pts: 100000pts", "  Ex-Pts: 2pts", "----------------", ""}));
    // The Poor at the end breaks player 1's combo. Player 2's Bad comes before the fGreat, which
    // then starts a new combo of 1.
    EXPECT_EQ(rig.Player(1).Combo, 0);
    EXPECT_EQ(rig.Player(2).Combo, 1);

    // Each press sounds its lane's key sound; the background sound starts when it is reached.
    using Start = std::tuple<int32_t, int, int32_t>;
    std::vector<Start> starts;
    for (const RecordingSound::Start& st : rig.sound.starts)
        starts.emplace_back(st.tick, st.slot, st.channel);
    // The last start is the background sound on channel 1, at 384 / 0.096 = tick 4000. The press
    // at 1042 sounds although it judges nothing.
    EXPECT_EQ(starts, (std::vector<Start>{{1042, 2, 21},
                                          {2000, 1, 11},
                                          {2156, 2, 21},
                                          {2542, 1, 11},
                                          {2917, 1, 11},
                                          {3010, 2, 21},
                                          {4000, 1, 1}}));

    // The recorded presses: measure, position, judgement colour after the press, lane, sound.
    using Entry = std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t>;
    std::vector<Entry> entries;
    const RecordState& record = rig.session.record;
    for (int32_t k = 0; k < record.RecordCount; ++k) {
        const ChartObject& e = record.RecordBuffer[static_cast<size_t>(k)];
        entries.emplace_back(e.Measure, e.Position, e.MeasureOffset, e.Channel, e.Value);
        EXPECT_EQ(e.Judged, kFalse);
    }
    // Positions are rounded but the measure is not worked out from them: the press at 191.9 is
    // stored as 192, yet still in measure 0, as the play had not reached measure 1. The first
    // entry has colour 0 because nothing had been judged by then.
    EXPECT_EQ(entries, (std::vector<Entry>{{0, 100, 0, 21, 2},
                                           {0, 192, 0x00FFFF, 11, 1},
                                           {1, 207, 0xFF00FF, 21, 2},
                                           {1, 244, 0x00FF00, 11, 1},
                                           {1, 280, 0xFF0000, 11, 1},
                                           {1, 289, 0x00FFFF, 21, 2}}));
    EXPECT_EQ(rig.window.recordingsEnded, 1);
}

// The last measure holds notes, and the last four (three of player 1, one of player 2) share the
// chart's last position. 120 BPM: position p is reached at tick p / 0.096.
constexpr std::string_view kLastNotesChart = "#BPM 120\r\n#WAV01 a.wav\r\n#00111:01010101\r\n"
                                             "#00212:0101\r\n#00213:0001\r\n#00214:0001\r\n"
                                             "#00221:0001\r\n";
constexpr int32_t kLastNotesTick = 5000; // position 480
// Lane and position of every note.
constexpr std::array<std::pair<int32_t, int32_t>, 9> kLastNotes{{{11, 192},
                                                                 {11, 240},
                                                                 {11, 288},
                                                                 {11, 336},
                                                                 {12, 384},
                                                                 {12, 480},
                                                                 {13, 480},
                                                                 {14, 480},
                                                                 {21, 480}}};

struct LastNotesRig : EngineRig {
    explicit LastNotesRig(int32_t stepMs) : EngineRig(stepMs) {
        Load(kLastNotesChart, {"a.wav"});
        options.Sleep = 0;
        options.DontWait = true;
        options.UserPlay = true;
        options.PlayKeySound = false;
        SeekAt(0, 0);
    }
};

TEST(PlayLoop, AUserPlayEndsOnlyOnceEveryNoteIsJudged) {
    const struct {
        const char* name;
        bool demo, minimized, showObj;
    } cases[] = {
        {"frames drawn", false, false, true},
        {"minimized: no frames", false, true, true},
        {"objects not shown", false, false, false},
        {"demo mode", true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LastNotesRig rig(10);
        ASSERT_EQ(rig.chart.TotalNotes, (std::array<int32_t, 2>{8, 1}));
        rig.options.DEMOMode = c.demo;
        rig.options.ShowObj = c.showObj;
        rig.session.flags.Minimized = c.minimized;
        RunPlay(rig);
        if (c.demo) {
            // Demo mode judges each note as it is reached, and ends with the last object.
            EXPECT_EQ(rig.Player(1).FGreat, 8);
            EXPECT_EQ(rig.Player(2).FGreat, 1);
            EXPECT_LE(rig.clock.now, kLastNotesTick + 10);
            EXPECT_TRUE(rig.scoreLog.lines.empty());
            continue;
        }
        // Never pressed: every note a Poor, by the latest once it lies 40 units behind.
        EXPECT_EQ(rig.Player(1).Poor, 8);
        EXPECT_EQ(rig.Player(2).Poor, 1);
        EXPECT_LE(rig.clock.now, (480 + 40) / 0.096 + 20);
        EXPECT_TRUE(HasLine(rig.scoreLog.lines, "1P - fGreat 0 Great 0 Good 0 Bad 0 Poor 8"));
        EXPECT_TRUE(HasLine(rig.scoreLog.lines, "2P - fGreat 0 Great 0 Good 0 Bad 0 Poor 1"));
        // The counts stay in sight with the score: the caption shows them after the title.
        const std::string plain = rig.sink.caption.substr(0, rig.sink.caption.find(" - 1P"));
        EXPECT_EQ(rig.sink.menuItem, plain + " - 1P fGreat 0 Great 0 Good 0 Bad 0 Poor 8 / 2P "
                                             "fGreat 0 Great 0 Good 0 Bad 0 Poor 1");
        // Until the next play starts.
        rig.options.DEMOMode = true;
        RunPlay(rig);
        EXPECT_EQ(rig.sink.menuItem, plain);
    }
}

TEST(PlayLoop, KeysPressedOnTimeAtTheChartsLastPositionAreAllJudged) {
    LastNotesRig rig(1);
    // Each press 11 ms after its note, as a hand presses on time: judged at the reading one
    // step before, one unit late, an fGreat.
    for (const auto& [lane, position] : kLastNotes) {
        const int32_t tick = static_cast<int32_t>(std::lround(position / 0.096)) + 11;
        rig.events.At(tick, [&rig, lane = lane] { PressLane(rig.session, lane); });
        rig.events.At(tick + 30, [&rig, lane = lane] { ReleaseLane(rig.session, lane); });
    }
    RunPlay(rig);
    EXPECT_EQ(rig.Player(1).FGreat, 8);
    EXPECT_EQ(rig.Player(2).FGreat, 1);
    EXPECT_TRUE(HasLine(rig.scoreLog.lines, "1P - fGreat 8 Great 0 Good 0 Bad 0 Poor 0"));
    EXPECT_TRUE(HasLine(rig.scoreLog.lines, "2P - fGreat 1 Great 0 Good 0 Bad 0 Poor 0"));
    EXPECT_GT(rig.clock.now, kLastNotesTick);
}

} // namespace
} // namespace zeltra
