// Runs the zeltra-cli binary the way users and scripts do.

#include "tests/support/fifo.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_movie.h"

#include <QImage>
#include <QString>

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace zeltra {
namespace {

// Starts zeltra-cli through the shell and checks what a caller sees: the exit code, and both
// output streams merged into one text. A typical test writes a small chart into a temporary
// directory, passes its quoted path to RunCli and looks for fragments of the expected output in
// the CliRun it gets back. The expected times are worked out from the tempo: a plain measure is
// 192 units, which last 2000 ms at 120 BPM. Rendered sound is read back through Onsets, and drawn
// frames are compared as images.
struct CliRun {
    int exitCode = -1;
    std::string out;
};

// A run still going after `deadlineSeconds` is killed and reads as exit code 124, so that a
// command that never returns fails its test instead of holding the suite.
CliRun RunCli(const std::string& args, int deadlineSeconds = 300) {
    CliRun run;
    // timeout sends TERM at the deadline and KILL 5 seconds later if the program is still there.
    // Since 2>&1 joins the streams, error messages turn up in `out` too, and a test that compares
    // the whole text notices a stray message.
    const std::string command = "timeout -k 5 " + std::to_string(deadlineSeconds) + " " +
                                std::string(ZELTRA_CLI) + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    std::array<char, 4096> buffer;
    size_t n;
    // The pipe is read to its end before pclose, so the child cannot get stuck on a full pipe or
    // lose its last output.
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        run.out.append(buffer.data(), n);
    const int status = pclose(pipe);
    // pclose returns a wait status and not the exit code itself, so the code has to be unpacked. A
    // shell ended by a signal has no exit code and reads as -1, as does a popen that failed.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string Quote(const std::string& path) {
    // The shell takes the quotes off again, so a path with spaces or a dollar sign arrives as one
    // unchanged argument. The path itself must hold no single quote.
    return "'" + path + "'";
}

TEST(Cli, DumpPrintsTheCompiledChartAsJson) {
    test::TempDir dir;
    // Measure 2 is written before measure 1 and the title holds a double quote, so the dump has to
    // order by position and escape the title. The objects stand at 192, 384 and 480.
    const std::string chart =
        dir.Write("c.bms", "#TITLE T\"q\r\n#BPM 120\r\n#00211:0102\r\n#00111:03\r\n");
    const CliRun run = RunCli("dump " + Quote(chart));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    // The expected key sound changes lie halfway between a lane's neighbouring notes: 96 between 0
    // and 192, 288 between 192 and 384, 432 between 384 and 480. Gauge step and score unit are 200
    // and 100000 shared among three notes. The last note, at 480 units, gives the 5000 ms.
    for (const std::string part :
         {"{\"result\":1,\"header\":{\"Title\":\"T\\\"q\",", "\"Bpm\":120,", "\"ObjectCount\":6,",
          "\"MaxMeasure\":2,", "\"TotalNotes\":[3,0],", "\"HasNotes\":[true,false],",
          "\"SideOwner\":[0,1],", "\"GaugeStep\":[66.666664,0],",
          "\"ScoreUnit\":[33333.333333333336,0],", "[2,384,0,11,1],[2,480,96,11,2]",
          "\"KeySoundChanges\":[[11,96,3],[11,288,1],[11,432,2]]",
          "\"log\":[\"BMS load --------\",", "\"* length 5000ms, 480pixels\"]}"})
        EXPECT_NE(run.out.find(part), std::string::npos) << part << "\n" << run.out;
}

TEST(Cli, DumpShowsTempoAndStopDefinitionsAndTheirObjects) {
    test::TempDir dir;
    // The tempo is defined as 0z and used as 0Z; the dump names it in upper case and gives the
    // object its base-36 number, 35. An object's 96 is its place in a full measure of 192, while
    // 228 is its position once the length 0.375 is applied: 192 + 36.
    const std::string chart =
        dir.Write("c.bms", "#BPM 120\r\n#BPM0z 124.5\r\n#STOP01 0.5\r\n#00102:0.375\r\n"
                           "#00108:000Z\r\n#00109:0001\r\n#00211:01\r\n");
    const CliRun run = RunCli("dump " + Quote(chart));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    // Measure 1 spans 72 units: its second half starts at 228. 228 units at 120 BPM, a stop of
    // half a unit and 36 units at 124.5: 2375 + 5 + 361.4 ms.
    for (const std::string part :
         {"[1,228,96,8,35]", "[1,228,96,9,1]", "\"BpmDefinitions\":[[\"0Z\",124.5]]",
          "\"StopDefinitions\":[[\"01\",0.5]]", "\"* length 2741ms, 264pixels\""})
        EXPECT_NE(run.out.find(part), std::string::npos) << part << "\n" << run.out;
}

TEST(Cli, SummaryPrintsTheTwelveFieldsThenTheDetails) {
    test::TempDir dir;
    // The note at the start of measure 3 stands at 576 units, hence a LengthMs of 6000.
    const std::string chart = dir.Write("c.bms", "#TITLE Sum\r\n#BPM 120\r\n#00311:01\r\n");
    const CliRun run = RunCli("summary " + Quote(chart));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(run.out, "{\"Title\":\"Sum\",\"Artist\":\"\",\"Genre\":\"\",\"Bpm\":120,\"Player\":0,"
                       "\"PlayLevel\":0,\"MidiFile\":\"\",\"Rank\":0,\"VolWav\":0,\"Total\":0,"
                       "\"LengthMs\":6000,\"ChartPath\":\"" +
                           chart +
                           "\",\"StageFile\":\"\",\"Banner\":\"\",\"SubTitle\":\"\","
                           "\"SubArtist\":\"\",\"Difficulty\":0}\n");

    const std::string full = dir.Write("d.bms", "#TITLE D\r\n#PLAYLEVEL 10\r\n#DIFFICULTY 4\r\n"
                                                "#STAGEFILE t.png\r\n#BANNER b.png\r\n"
                                                "#SUBTITLE [A]\r\n#SUBARTIST obj: Y\r\n");
    // Both commands must print the same line for d.bms. The scan covers the directory and finds
    // c.bms as well, so the fragment begins at ChartPath to tie the details to the right chart.
    for (const std::string command : {"summary ", "scan "}) {
        const CliRun details =
            RunCli(command + Quote(command == "scan " ? dir.path().string() : full));
        ASSERT_EQ(details.exitCode, 0) << details.out;
        EXPECT_NE(details.out.find("\"PlayLevel\":10,"), std::string::npos) << details.out;
        EXPECT_NE(details.out.find("\"ChartPath\":\"" + full +
                                   "\",\"StageFile\":\"t.png\",\"Banner\":\"b.png\","
                                   "\"SubTitle\":\"[A]\",\"SubArtist\":\"obj: Y\","
                                   "\"Difficulty\":4}\n"),
                  std::string::npos)
            << command << details.out;
    }
}

TEST(Cli, ScanPrintsOneSummaryPerChartInListOrder) {
    test::TempDir dir;
    const std::string b = dir.Write("top/b.bme", "#TITLE B\r\n");
    const std::string a = dir.Write("top/a.BMS", "#TITLE A\r\n");
    const std::string c = dir.Write("top/sub/c.bms", "#TITLE C\r\n");
    const std::string d = dir.Write("top/d.BML", "#TITLE D\r\n");
    dir.Write("top/note.txt", "#TITLE N\r\n");
    const CliRun run = RunCli("scan " + Quote((dir.path() / "top").string()));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    std::vector<std::string> order;
    for (size_t at = run.out.find("\"ChartPath\":\""); at != std::string::npos;
         at = run.out.find("\"ChartPath\":\"", at + 1))
        order.push_back(run.out.substr(at + 13, run.out.find('"', at + 13) - at - 13));
    // The charts of a directory come by name before those of its subdirectory, whatever the case
    // of their extensions.
    EXPECT_EQ(order, (std::vector<std::string>{a, b, d, c}));
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 4);
    EXPECT_EQ(RunCli("scan " + Quote(a)).exitCode, 1);
}

TEST(Cli, NamedPipesAreRefusedOrPassedOverAtOnce) {
    test::TempDir dir;
    const std::string chart = dir.Write("songs/a.bms", "#TITLE A\r\n");
    // Opening a pipe that nobody writes to normally blocks the reader, so a command that treated
    // b.bms as a plain file would hang until the deadline. Its chart extension means the scan must
    // pass it over by its kind, not by its name.
    const std::string pipe = test::MakeFifo(dir.path() / "songs" / "b.bms");
    struct Case {
        std::string args;
        int exitCode;
        std::string out;
    };
    const Case cases[] = {
        {"info " + Quote(pipe), 1,
         "Err[not exist] :b.bms\nzeltra-cli: cannot read chart file '" + pipe + "'\n"},
        {"summary " + Quote(pipe), 1, "zeltra-cli: cannot read chart file '" + pipe + "'\n"},
        {"scan " + Quote((dir.path() / "songs").string()), 0,
         "\"ChartPath\":\"" + chart +
             "\",\"StageFile\":\"\",\"Banner\":\"\",\"SubTitle\":\"\",\"SubArtist\":\"\","
             "\"Difficulty\":0}\n"},
    };
    for (const Case& c : cases) {
        const CliRun run = RunCli(c.args, 30);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args << "\n" << run.out;
        EXPECT_TRUE(run.out.ends_with(c.out)) << c.args << "\n" << run.out;
        // The expected text is just the end of the output. Equal newline counts rule out extra
        // lines before it, such as a second summary for the pipe.
        EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'),
                  std::count(c.out.begin(), c.out.end(), '\n'))
            << c.args;
    }
}

TEST(Cli, InfoShowsTheLogThenTheSummary) {
    test::TempDir dir;
    const std::string chart =
        dir.Write("c.bms", "#TITLE Info\r\n#ARTIST A\r\n#PLAYLEVEL 5\r\n#BPM 120\r\n#02011:01\r\n");
    const CliRun run = RunCli("info " + Quote(chart));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("BMS load --------\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Title:   Info\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Length:  0:40\n"), std::string::npos) << run.out;
    // If the heading were absent, find would return npos, the largest size_t, and the comparison
    // would fail as well.
    EXPECT_LT(run.out.find("BMSInfo --------"), run.out.find("Title:"));
}

TEST(Cli, InfoCountsOnlySoundsThatAreReallyMissing) {
    test::TempDir dir;
    dir.Write("a.ogg", "x"); // named a.wav by the chart, shipped compressed
    // a.ogg holds a single byte that is no sound, so the count goes by whether a file exists,
    // under the named extension or another, and not by whether it can be decoded.
    const std::string chart = dir.Write(
        "c.bms", "#BPM 120\r\n#WAV01 a.wav\r\n#WAV02 gone.wav\r\n#00111:01\r\n#00112:02\r\n");
    const CliRun run = RunCli("info " + Quote(chart));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("  missing files: 1\n"), std::string::npos) << run.out;
}

TEST(Cli, BadInputGivesAMessageAndAFailingExit) {
    test::TempDir dir;
    const std::string missing = Quote((dir.path() / "none.bms").string());
    const std::string empty = Quote(dir.Write("empty.bms", ""));
    // The code tells the kind of failure: 64 for a command line that cannot be carried out, 1 for
    // a path that cannot be read as a chart file, a directory included, and 2 for a file that is
    // there but empty.
    const std::pair<std::string, int> cases[] = {
        {"", 64},
        {"info", 64},
        {"frobnicate x.bms", 64},
        {"info " + missing, 1},
        {"dump " + missing, 1},
        {"summary " + missing, 1},
        {"info " + empty, 2},
        {"summary " + Quote(dir.path().string()), 1},
    };
    for (const auto& [args, code] : cases) {
        const CliRun run = RunCli(args);
        EXPECT_EQ(run.exitCode, code) << args << "\n" << run.out;
        EXPECT_FALSE(run.out.empty()) << args;
    }
}

TEST(Cli, SimulateReportsWhenEachSoundStarts) {
    test::TempDir dir;
    // 120 BPM: 0.096 units per ms, so measure 1 (192) starts at 2000 ms and measure 2 at 4000.
    const std::string chart =
        dir.Write("c.bms", "#BPM 120\r\n#WAV01 a.wav\r\n#WAV02 b.wav\r\n#00101:01\r\n#00211:02\r\n"
                           "#00203:F0\r\n");
    const CliRun demo = RunCli("simulate " + Quote(chart));
    ASSERT_EQ(demo.exitCode, 0) << demo.out;
    // A sound entry gives the start, slot, channel and exact time. The note at 4000 ms appears
    // twice because the demo play starts both its own sound and the lane's key sound; the
    // background sound on channel 1 appears once. The tempo 240 is the F0 of channel 03 read as
    // hexadecimal.
    for (const std::string part :
         {"{\"sounds\":[[2000,1,1,2000],[4000,2,11,4000],[4000,2,11,4000]]",
          "\"tempo\":[[4000,240]]", "\"judgements\":[[4000,11,4]]", "\"FGreat\":1,", "\"JPts\":18,",
          "\"Pts\":200000}", "\"log\":[\"PlayLoop --------\",", "\"PlayLoop complete\"]}"})
        EXPECT_NE(demo.out.find(part), std::string::npos) << part << "\n" << demo.out;

    // At speed 2 the background sound due at 2000 ms starts at 1000. The doubled backslashes match
    // a tab escaped in JSON, so the *INF line has tab-separated fields; the 1 after the tempo is
    // the number of notes.
    const CliRun user = RunCli("simulate " + Quote(chart) + " --user --speed 2 --step-ms 2");
    ASSERT_EQ(user.exitCode, 0) << user.out;
    for (const std::string part :
         {"[1000,1,1,1000]", "\"scorelog\":[\"*BMS ", "\"*INF \\t\\t\\t0\\t0\\t120\\t1\\t0\","})
        EXPECT_NE(user.out.find(part), std::string::npos) << part << "\n" << user.out;

    EXPECT_EQ(RunCli("simulate " + Quote(chart) + " --step-ms 0").exitCode, 64);
    EXPECT_EQ(RunCli("simulate").exitCode, 64);
}

TEST(Cli, SimulateAndRenderReturnOnAChartWithoutAUsableBpm) {
    test::TempDir dir;
    for (const char* header : {"", "#BPM 0\r\n", "#BPM -5\r\n", "#BPM abc\r\n"}) {
        SCOPED_TRACE(header);
        const std::string chart =
            Quote(dir.Write("c.bms", std::string(header) + "#WAV01 a.wav\r\n#00111:01\r\n"));
        // At 130 BPM the note at 192 is due at 1846.154 ms.
        const CliRun simulate = RunCli("simulate " + chart, 60);
        ASSERT_EQ(simulate.exitCode, 0) << simulate.out;
        // 130 BPM moves 0.104 units per ms, and 192 / 0.104 = 1846.154. The sound starts at 1847,
        // the first whole millisecond after it.
        EXPECT_NE(simulate.out.find("[1847,1,11,1846.154]"), std::string::npos) << simulate.out;
        EXPECT_NE(simulate.out.find("\"PlayLoop complete\""), std::string::npos);
        const std::string out = Quote((dir.path() / "out.wav").string());
        const CliRun render = RunCli("render " + chart + " " + out, 60);
        EXPECT_EQ(render.exitCode, 0) << render.out;
    }
}

TEST(Cli, SimulateUserJudgesEveryNoteUpToTheLast) {
    test::TempDir dir;
    // Seven notes, the last three together at the chart's last position.
    const std::string chart =
        Quote(dir.Write("c.bms", "#BPM 120\r\n#00111:01010101\r\n#00211:0001\r\n#00212:0001\r\n"
                                 "#00213:0001\r\n"));
    // Without a press list the user play has no key presses, so the four notes of measure 1 and
    // the three at 480 all become Poor. The play has to run on past the last position until those
    // are judged, or the count would stay below 7.
    const CliRun run = RunCli("simulate " + chart + " --user", 60);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    for (const std::string part : {"\"players\":[{\"FGreat\":0,\"Great\":0,\"Good\":0,"
                                   "\"Bad\":0,\"Poor\":7,",
                                   "\"1P - fGreat 0 Great 0 Good 0 Bad 0 Poor 7\""})
        EXPECT_NE(run.out.find(part), std::string::npos) << part << "\n" << run.out;
}

TEST(Cli, SimulatePressesPlaysTheKeysOfAPressListAndListsEachNotesJudgement) {
    test::TempDir dir;
    // 120 BPM: a unit lasts 10.4167 ms. Notes at 2000 ms (lanes 11 and 21) and 3000 ms (12).
    const std::string chart =
        Quote(dir.Write("c.bms", "#BPM 120\r\n#00111:01\r\n#00121:01\r\n#00112:0001\r\n"));
    // Lane 11 on time, lane 21 35 ms late (3 units: a Great), lane 12 never; a stray press.
    const std::string presses =
        Quote(dir.Write("p.txt", "# time lane\n2035 21\r\n2000 11\n\n  900.5\t15 \n"));
    // The frame step must not change a judgement, because a press counts at its own time: 2035
    // falls between two 16 ms frames and still reads as 35 x 0.096 = 3.36, so 3 units. The list is
    // out of order and mixes line ends, a comment, a blank line, a tab and a fractional time.
    for (const char* step : {"1", "16"}) {
        SCOPED_TRACE(step);
        const CliRun run =
            RunCli("simulate " + chart + " --presses " + presses + " --step-ms " + step, 60);
        ASSERT_EQ(run.exitCode, 0) << run.out;
        // Lanes 11 and 12 count for the first player and lane 21 for the second, hence two
        // tallies. The stray press on lane 15 adds nothing: the first player's counts sum to two,
        // one per note.
        for (const std::string part :
             {"\"notes\":[{\"ms\":2000,\"lane\":11,\"judgement\":\"fGreat\",\"distance\":0,"
              "\"pressMs\":2000},"
              "{\"ms\":2000,\"lane\":21,\"judgement\":\"Great\",\"distance\":3,"
              "\"pressMs\":2035},"
              "{\"ms\":3000,\"lane\":12,\"judgement\":\"Poor\",\"distance\":48,"
              "\"pressMs\":null}]",
              "\"players\":[{\"FGreat\":1,\"Great\":0,\"Good\":0,\"Bad\":0,\"Poor\":1,",
              "{\"FGreat\":0,\"Great\":1,\"Good\":0,\"Bad\":0,\"Poor\":0,", "\"scorelog\":"})
            EXPECT_NE(run.out.find(part), std::string::npos) << part << "\n" << run.out;
    }

    const struct {
        const char* list;
        int exitCode;
        const char* message;
    } bad[] = {
        {"2000 11\n2000\n", 65, "p.txt:2: expected \"TIME_MS LANE\""},
        {"-1 11\n", 65, ":1: expected"},
        {"2000 20\n", 65, ":1: expected"},
        {"2000 11.5\n", 65, ":1: expected"},
        {"2000 11 3\n", 65, ":1: expected"},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.list);
        // This overwrites the good list, so the runs that need it must come earlier.
        const std::string list = Quote(dir.Write("p.txt", c.list));
        const CliRun run = RunCli("simulate " + chart + " --presses " + list, 60);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.out;
        EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
    }
    const CliRun missing =
        RunCli("simulate " + chart + " --presses " + Quote((dir.path() / "none.txt").string()));
    EXPECT_EQ(missing.exitCode, 1) << missing.out;
    EXPECT_NE(missing.out.find("cannot read press list"), std::string::npos) << missing.out;
    EXPECT_EQ(RunCli("simulate " + chart + " --presses").exitCode, 64);
}

TEST(Cli, SimulateJudgesInMsWithAJudgeOffsetAndTellsEarlyFromLate) {
    test::TempDir dir;
    // 120 BPM: notes at 2000 ms (lanes 11 and 21) and 3000 ms (12).
    const std::string chart =
        Quote(dir.Write("c.bms", "#BPM 120\r\n#00111:01\r\n#00121:01\r\n#00112:0001\r\n"));
    // Judged 20 ms earlier: 20 ms early (a Great), 35 late (Great), 80 late (Good).
    const std::string presses = Quote(dir.Write("p.txt", "2055 21\n2000 11\n3100 12\n"));
    // The offset is taken off each press before judging: 2000 becomes 1980, 2055 becomes 2035 and
    // 3100 becomes 3080. pressMs in the output keeps the time as it stands in the list.
    const CliRun run = RunCli(
        "simulate " + chart + " --presses " + presses + " --judge ms --judge-offset-ms 20", 60);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    // The distance 3 of the press at 2000 is not its gap in units, as 20 ms are only 1.92 units,
    // so it cannot be turned back into a time here. The timings follow the notes in chart order,
    // lanes 11, 21, 12, while Fast and Slow are counted per player.
    for (const std::string part :
         {"\"judgement\":\"Great\",\"distance\":3,\"pressMs\":2000}",
          "\"judgement\":\"Good\",\"distance\":7,\"pressMs\":3100}",
          "\"timings\":[{\"timing\":\"FAST\"},{\"timing\":\"SLOW\"},{\"timing\":\"SLOW\"}]",
          "{\"FGreat\":0,\"Great\":1,\"Good\":1,\"Bad\":0,\"Poor\":0,\"Fast\":1,\"Slow\":1,",
          "{\"FGreat\":0,\"Great\":1,\"Good\":0,\"Bad\":0,\"Poor\":0,\"Fast\":0,\"Slow\":1,",
          "\"status\":\"J-Pts: 40.0pts  FAST 1 SLOW 2\""})
        EXPECT_NE(run.out.find(part), std::string::npos) << part << "\n" << run.out;

    for (const char* bad : {"--judge", "--judge fast", "--judge-offset-ms 301",
                            "--judge-offset-ms -301", "--judge-offset-ms x"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(RunCli("simulate " + chart + " " + bad).exitCode, 64);
    }
}

TEST(Cli, SimulatePressesHoldLongNotesAndJudgeTheirEndsByTheMode) {
    test::TempDir dir;
    // 120 BPM: long notes from 2000 to 3000 ms on lanes 11-14 and 18, a tap at 2000 on 15.
    const std::string notes = "#00151:0A0B\r\n#00152:0C0D\r\n#00153:0E0F\r\n#00154:1011\r\n"
                              "#00158:1213\r\n#00115:01\r\n";
    // 11 held through, 12 let go 500 ms early, 13 held 500 ms past, 18 let go 35 ms late (3
    // units), 14 never pressed.
    const std::string presses = Quote(dir.Write("p.txt", "2000 11\n3000 11 up\n2000 12\n"
                                                         "2500 12 up\n2000 13\n3500 13 up\n"
                                                         "2000 18\n3035 18 up\n2000 15\n"));
    // The fields shared by the lanes whose start is hit on time. Objects on channels 51 to 58 pair
    // up as start and end, here at 192 and 288 units, or 2000 and 3000 ms.
    const std::string held =
        "\"judgement\":\"fGreat\",\"distance\":0,\"pressMs\":2000,\"endMs\":3000";
    // The same notes and presses are judged under different rules for the ends. In ln an early
    // release spoils the note: lane 12 is let go 48 units short and loses its fGreat, which leaves
    // four fGreat (lanes 11, 13, 18 and the tap on 15) and two Poor (12 and 14). Releases at or
    // after the end get no judgement.
    const struct {
        const char* name;
        const char* header;
        const char* mode;
        // In cn five long notes give ten judgements and the tap one. The six fGreat are the starts
        // of 11, 12, 13 and 18, the tap and the end of 11; the Great is the end of 18; the four
        // Poor are the ends of 12 and 13 and both halves of 14. Lane 13 comes up too late to
        // count, so its releaseMs is null.
        std::vector<std::string> parts;
    } cases[] = {
        {"LN",
         "",
         "ln",
         {"\"lane\":11," + held + ",\"endJudgement\":null}",
          "\"lane\":12," + held +
              ",\"endJudgement\":\"Poor\",\"endDistance\":48,\"releaseMs\":2500}",
          "\"lane\":13," + held + ",\"endJudgement\":null}",
          "\"lane\":18," + held + ",\"endJudgement\":null}",
          "\"lane\":14,\"judgement\":\"Poor\",\"distance\":48,\"pressMs\":null,\"endMs\":3000,"
          "\"endJudgement\":null}",
          // Six notes: the early release turned its fGreat into a Poor.
          "{\"FGreat\":4,\"Great\":0,\"Good\":0,\"Bad\":0,\"Poor\":2,",
          // The score log counts the notes as the mode does.
          "120\\t6\\t0\""}},
        {"CN",
         "",
         "cn",
         {"\"lane\":11," + held +
              ",\"endJudgement\":\"fGreat\",\"endDistance\":0,\"releaseMs\":3000}",
          "\"lane\":12," + held +
              ",\"endJudgement\":\"Poor\",\"endDistance\":48,\"releaseMs\":2500}",
          "\"lane\":13," + held +
              ",\"endJudgement\":\"Poor\",\"endDistance\":48,\"releaseMs\":null}",
          "\"lane\":18," + held +
              ",\"endJudgement\":\"Great\",\"endDistance\":3,\"releaseMs\":3035}",
          "\"lane\":14,\"judgement\":\"Poor\",\"distance\":48,\"pressMs\":null,\"endMs\":3000,"
          "\"endJudgement\":\"Poor\",\"endDistance\":48,\"releaseMs\":null}",
          // Eleven judgements: each long note counts twice.
          "{\"FGreat\":6,\"Great\":1,\"Good\":0,\"Bad\":0,\"Poor\":4,", "120\\t11\\t0\""}},
        {"the chart's #LNMODE over the setting",
         "#LNMODE 2\r\n",
         "ln",
         {"\"lane\":11," + held +
              ",\"endJudgement\":\"fGreat\",\"endDistance\":0,\"releaseMs\":3000}",
          "{\"FGreat\":6,\"Great\":1,\"Good\":0,\"Bad\":0,\"Poor\":4,"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string chart =
            Quote(dir.Write("c.bms", std::string("#BPM 120\r\n") + c.header + notes));
        for (const char* step : {"1", "16"}) {
            SCOPED_TRACE(step);
            const CliRun run = RunCli("simulate " + chart + " --presses " + presses +
                                          " --step-ms " + step + " --ln-mode " + c.mode,
                                      60);
            ASSERT_EQ(run.exitCode, 0) << run.out;
            for (const std::string& part : c.parts)
                EXPECT_NE(run.out.find(part), std::string::npos) << part << "\n" << run.out;
        }
    }
    EXPECT_EQ(
        RunCli("simulate " + Quote(dir.Write("t.bms", "#00111:01\r\n")) + " --ln-mode x").exitCode,
        64);
}

// A 10 ms block of constant level: its onset is easy to find in the mix.
void WriteBlockSound(const std::string& path, int rate) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    // ASSERT_NE returns from this function alone, which must therefore stay void; the calling test
    // goes on after a failure here.
    ASSERT_NE(file, nullptr);
    std::vector<short> samples(static_cast<size_t>(rate / 100), 16000);
    sf_writef_short(file, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(file);
}

// Start frames of the bursts in a stereo 16-bit file.
std::vector<long> Onsets(const std::string& path, int& rate) {
    // libsndfile expects the format field to be zero when a file is opened for reading, so the
    // struct is cleared first.
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file)
        return {};
    rate = info.samplerate;
    std::vector<short> frames(static_cast<size_t>(info.frames * info.channels));
    sf_readf_short(file, frames.data(), info.frames);
    sf_close(file);
    std::vector<long> onsets;
    bool inBurst = false;
    for (long k = 0; k < info.frames; ++k) {
        // The first channel is enough to find a start, so the index moves by whole frames. An
        // onset is the change from quiet to loud, and inBurst keeps the rest of the block from
        // counting again. A wave that dipped below 1000 would give several onsets, unlike the
        // constant block.
        const bool loud = std::abs(frames[static_cast<size_t>(k * info.channels)]) > 1000;
        if (loud && !inBurst)
            onsets.push_back(k);
        inBurst = loud;
    }
    return onsets;
}

TEST(Cli, RenderPutsEachSoundOnItsSample) {
    test::TempDir dir;
    WriteBlockSound((dir.path() / "block.wav").string(), 22050);
    // 120 BPM: measure 1 starts at 2000 ms, measure 2 at 4000 ms, its second half at 5000 ms.
    // The chart names an .ogg that is not there: the .wav beside it is used instead.
    const std::string chart =
        dir.Write("c.bms", "#BPM 120\r\n#WAV01 block.ogg\r\n#00101:01\r\n#00211:0001\r\n");
    struct Case {
        const char* speed;
        std::vector<long> onsets;
    };
    // At 44100 frames per second, 2000 ms is frame 88200 and 5000 ms is frame 220500; speed 2
    // halves both. The source sound has a rate of 22050, so the output rate is not taken from it.
    const Case cases[] = {{"1", {88200, 220500}}, {"2", {44100, 110250}}};
    for (const Case& c : cases) {
        const std::string out = (dir.path() / (std::string("out") + c.speed + ".wav")).string();
        const CliRun run =
            RunCli("render " + Quote(chart) + " " + Quote(out) + " --speed " + c.speed);
        ASSERT_EQ(run.exitCode, 0) << run.out;
        int rate = 0;
        const std::vector<long> onsets = Onsets(out, rate);
        EXPECT_EQ(rate, 44100);
        ASSERT_EQ(onsets.size(), c.onsets.size()) << "speed " << c.speed;
        for (size_t k = 0; k < onsets.size(); ++k)
            EXPECT_NEAR(onsets[k], c.onsets[k], 1) << "speed " << c.speed << " onset " << k;
    }
    // The same chart renders to the same bytes.
    const std::string again = (dir.path() / "again.wav").string();
    ASSERT_EQ(RunCli("render " + Quote(chart) + " " + Quote(again) + " --speed 1").exitCode, 0);
    std::ifstream a((dir.path() / "out1.wav").string(), std::ios::binary);
    std::ifstream b(again, std::ios::binary);
    EXPECT_TRUE(std::equal(std::istreambuf_iterator<char>(a), std::istreambuf_iterator<char>(),
                           std::istreambuf_iterator<char>(b)));

    EXPECT_EQ(RunCli("render " + Quote(chart)).exitCode, 64);
    EXPECT_EQ(RunCli("render " + Quote(chart) + " /nonexistent/dir/x.wav").exitCode, 1);
}

// Whole frames with the default skin, compared pixel for pixel with the pictures kept in
// tests/fixtures/golden. A mismatch leaves NAME.actual.png beside the golden picture to look at
// (and to copy over it when the change is intended).
struct GoldenFrame {
    const char* name;
    const char* args;
};

// An ASSERT ends this helper and not the calling test: a failed run skips the remaining cases,
// while a picture that differs is recorded and the next one is still compared.
void ExpectGoldenFrames(const std::string& chart, const std::vector<GoldenFrame>& cases) {
    const std::string golden = std::string(ZELTRA_SOURCE_DIR) + "/tests/fixtures/golden/";
    test::TempDir dir;
    for (const GoldenFrame& c : cases) {
        const std::string out = (dir.path() / (std::string(c.name) + ".png")).string();
        const CliRun run = RunCli("frame " + Quote(chart) + " " + c.args + " " + Quote(out));
        ASSERT_EQ(run.exitCode, 0) << c.name << "\n" << run.out;
        const QImage actual(QString::fromStdString(out));
        const QImage expected(QString::fromStdString(golden + c.name + ".png"));
        // A missing golden picture loads as a null image and counts as a mismatch, so a new case
        // also leaves its .actual.png. Both images are converted first because QImage's == is
        // false for different pixel formats even when the colours agree.
        const bool same = !expected.isNull() && actual.size() == expected.size() &&
                          actual.convertToFormat(QImage::Format_RGB32) ==
                              expected.convertToFormat(QImage::Format_RGB32);
        if (!same)
            actual.save(QString::fromStdString(golden + c.name + ".actual.png"));
        EXPECT_TRUE(same) << c.name << ": see " << golden << c.name << ".actual.png";
    }
}

TEST(Cli, FramesMatchTheirGoldenPictures) {
    ExpectGoldenFrames(
        std::string(ZELTRA_BINARY_DIR) + "/resources/demo/demo.bme",
        {
            {"demo_2100_demo", "--at 2100 --demo --vline"},
            {"demo_3500_beside",
             "--at 3500 --demo --vline --rect " ZELTRA_BINARY_DIR "/resources/beside.zxr"},
            {"demo_1200_reverse", "--at 1200 --user --modes reverse,sudden --hispeed 1.5"},
            // A missed note's POOR, drawn as an early and as a late judgement.
            {"demo_2100_fast", "--at 2100 --user --vline --timing fast"},
            {"demo_2100_slow", "--at 2100 --user --vline --timing slow"},
        });
}

// Long notes on white and blue keys and the turntable, some across the bar line at 384, one
// started before the frame and one ending after its top, between taps.
TEST(Cli, LongNoteFramesMatchTheirGoldenPictures) {
    test::TempDir dir;
    // In units the long notes run from 288 to 480 on lane 11, 192 to 336 on 12, 192 to 512 on 16
    // and 576 to 768 on 18. Pairs such as lane 11's are split over two measures, so a start has to
    // find its end in a later line.
    const std::string chart = dir.Write("ln.bms", "#PLAYER 1\r\n#BPM 120\r\n"
                                                  "#00111:01\r\n#00114:01010101\r\n"
                                                  "#00151:0001\r\n#00251:0001\r\n"
                                                  "#00152:01000001\r\n"
                                                  "#00153:0101\r\n#00253:00010001\r\n"
                                                  "#00156:01\r\n#00256:000001\r\n"
                                                  "#00255:0101\r\n#00219:01010101\r\n"
                                                  "#00358:01\r\n#00458:01\r\n");
    // Position 300 lies inside the long notes of the three held lanes. At 240 the one on lane 11
    // has not begun, while 12 and 16 are already running.
    ExpectGoldenFrames(chart, {
                                  {"ln_240", "--at 240 --vline"},
                                  {"ln_240_sudden", "--at 240 --vline --modes sudden"},
                                  {"ln_300_held", "--at 300 --vline --held 11,12,16"},
                              });
}

// 150 BPM: 50 ms are 6 units. A note at 393 sits on the line of the frame at 394, and 25
// background objects at 396 lie between that frame and 400: the scan must not start after them.
TEST(Cli, AVisualOffsetDrawsTheFrameOfThatMuchEarlierOrLater) {
    test::TempDir dir;
    // Measure 2 in 64ths of 3 units: slot k at 384 + 3 k.
    const auto at = [](const char* channel, int slot) {
        // Builds 64 pairs with a single 01 among them, so slot must lie between 0 and 63. Slot 3
        // gives the note at 384 + 9 = 393 and slot 4 the background objects at 396.
        return std::string("#002") + channel + ":" + std::string(2 * slot, '0') + "01" +
               std::string(2 * (63 - slot), '0') + "\r\n";
    };
    std::string text = "#PLAYER 1\r\n#BPM 150\r\n#00111:01010101\r\n#00113:0101\r\n" + at("11", 3) +
                       at("13", 40) + "#00216:01\r\n#00312:01010101\r\n";
    for (int k = 0; k < 25; ++k)
        text += at("01", 4);
    const std::string chart = dir.Write("offset.bms", text);
    // ASSERT cannot be used in a function that returns a value, hence EXPECT. The picture is
    // loaded in full before the return, so each call may write over the same f.png.
    const auto frame = [&](const std::string& args) {
        const std::string out = (dir.path() / "f.png").string();
        const CliRun run = RunCli("frame " + Quote(chart) + " --vline " + args + " " + Quote(out));
        EXPECT_EQ(run.exitCode, 0) << args << "\n" << run.out;
        return QImage(QString::fromStdString(out)).convertToFormat(QImage::Format_RGB32);
    };
    const QImage now = frame("--at 400");
    const QImage earlier = frame("--at 394");
    // Null images are equal to each other, and a chart that looked the same at 394 and 400 would
    // let the offset checks pass without a shift. These two lines rule out both.
    ASSERT_FALSE(now.isNull());
    ASSERT_NE(now, earlier);
    EXPECT_EQ(frame("--at 400 --visual-offset-ms 50"), earlier);
    EXPECT_EQ(frame("--at 400 --visual-offset-ms -50"), frame("--at 406"));
    EXPECT_EQ(frame("--at 400 --visual-offset-ms 0"), now);
}

// A movie BGA in the frame: 120 BPM, the movie (frame k from 40 k ms) put on show at 192
// (2000 ms) into the default skin's BGA square at (192, 112); its 64 x 48 pictures stand
// centred at the square's top.
TEST(Cli, FramesShowTheMovieFrameOfTheirPosition) {
    test::TempDir dir;
    ASSERT_TRUE(test::WriteTestMovie((dir.path() / "clip.mpg").string(), {}));
    const std::string plain = "#BPM 120\r\n#BMP01 clip.mpg\r\n#00104:01\r\n#00301:01\r\n";
    const std::string chart = dir.Write("movie.bms", plain);
    // A stop of 48 units (500 ms) at 216.
    const std::string stopped =
        dir.Write("stop.bms", plain + "#STOP01 48\r\n#00109:0001000000000000\r\n");
    struct Case {
        const std::string& chart;
        const char* args;
        int frame;
    };
    // 216 is 24 units or 250 ms after the movie starts, and 250 / 40 gives frame 6; 264 is 72
    // units, 750 ms, frame 18. In the stopped chart 234 gives 437.5 + 500 = 937.5 ms, frame 23.
    // Speed changes nothing because --at is a position in the chart.
    const Case cases[] = {
        {chart, "--at 216", 6},             // 250 ms in
        {chart, "--at 264", 18},            // 750 ms
        {chart, "--at 216 --speed 1.5", 6}, // the chart's time, not the wall's
        {chart, "--at 264 --speed 1.5", 18},
        {stopped, "--at 216", 6},  // the stop stands here: held from now
        {stopped, "--at 234", 23}, // 437.5 ms of moving and the 500 ms held
        {stopped, "--at 234 --speed 1.5", 23},
    };
    for (const Case& c : cases) {
        const std::string out = (dir.path() / "f.png").string();
        const CliRun run = RunCli("frame " + Quote(c.chart) + " " + c.args + " " + Quote(out));
        ASSERT_EQ(run.exitCode, 0) << c.args << "\n" << run.out;
        const QImage frame(QString::fromStdString(out));
        ASSERT_FALSE(frame.isNull()) << c.args;
        // The picture's 48 rows begin at y 112, so (320, 136) is its centre. The mask drops the
        // alpha byte and leaves the colour that identifies the frame.
        EXPECT_EQ(test::FrameNumberOf(frame.pixel(320, 136) & 0xFFFFFFu), c.frame)
            << c.chart << " " << c.args;
    }
}

TEST(Cli, AMissingMovieCountsAsMissing) {
    test::TempDir dir;
    // clip.wmv is named while clip.avi is there, which counts as found. gone.mpg has no file, so
    // the count is 1 and not 2.
    const std::string chart =
        dir.Write("c.bms", "#BPM 120\r\n#BMP01 gone.mpg\r\n#BMP02 clip.wmv\r\n#00104:0102\r\n");
    ASSERT_TRUE(test::WriteTestMovie((dir.path() / "clip.avi").string(), {}));
    const CliRun run = RunCli("info " + Quote(chart));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("  missing files: 1\n"), std::string::npos) << run.out;
}

TEST(Cli, FrameRejectsBadArguments) {
    const std::string demo = Quote(std::string(ZELTRA_BINARY_DIR) + "/resources/demo/demo.bme");
    // Each command breaks one thing: no --at, a negative position, a 10x10 size, an unknown mode,
    // a lane 30, an offset of 301, an offset that is no number, an unknown timing.
    for (const std::string& args :
         {std::string("frame ") + demo + " out.png", "frame " + demo + " --at -5 out.png",
          "frame " + demo + " --at 10 --size 10x10 out.png",
          "frame " + demo + " --at 10 --modes upside out.png",
          "frame " + demo + " --at 10 --held 11,30 out.png",
          "frame " + demo + " --at 10 --visual-offset-ms 301 out.png",
          "frame " + demo + " --at 10 --visual-offset-ms auto out.png",
          "frame " + demo + " --at 10 --timing late out.png"})
        EXPECT_EQ(RunCli(args).exitCode, 64) << args;
    // These arguments are well formed and the position is what this chart cannot satisfy, so the
    // code is 1 and not 64.
    EXPECT_EQ(RunCli("frame " + demo + " --at 999999 /tmp/zeltra-never.png").exitCode, 1);
}

TEST(Cli, DemoChartLoadsCleanly) {
    const std::string demo = std::string(ZELTRA_BINARY_DIR) + "/resources/demo/demo.bme";
    const CliRun run = RunCli("info " + Quote(demo));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(run.out.find("missing files"), std::string::npos) << run.out;
}

} // namespace
} // namespace zeltra
