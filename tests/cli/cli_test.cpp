// Runs the zeltra-cli binary the way users and scripts do.

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace zeltra {
namespace {

struct CliRun {
    int exitCode = -1;
    std::string out;
};

CliRun RunCli(const std::string& args) {
    CliRun run;
    const std::string command = std::string(ZELTRA_CLI) + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        run.out.append(buffer.data(), n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string Quote(const std::string& path) {
    return "'" + path + "'";
}

TEST(Cli, DumpPrintsTheCompiledChartAsJson) {
    test::TempDir dir;
    const std::string chart =
        dir.Write("c.bms", "#TITLE T\"q\r\n#BPM 120\r\n#00211:0102\r\n#00111:03\r\n");
    const CliRun run = RunCli("dump " + Quote(chart));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    for (const std::string part :
         {"{\"result\":1,\"header\":{\"Title\":\"T\\\"q\",", "\"Bpm\":120,", "\"ObjectCount\":6,",
          "\"MaxMeasure\":2,", "\"TotalNotes\":[3,0],", "\"HasNotes\":[true,false],",
          "\"SideOwner\":[0,1],", "\"GaugeStep\":[66.666664,0],",
          "\"ScoreUnit\":[33333.333333333336,0],", "[2,384,0,11,1],[2,480,96,11,2]",
          "\"KeySoundChanges\":[[11,96,3],[11,288,1],[11,432,2]]",
          "\"log\":[\"BMS load --------\",", "\"* length 5000ms, 480pixels\"]}"})
        EXPECT_NE(run.out.find(part), std::string::npos) << part << "\n" << run.out;
}

TEST(Cli, SummaryPrintsTheTwelveFields) {
    test::TempDir dir;
    const std::string chart = dir.Write("c.bms", "#TITLE Sum\r\n#BPM 120\r\n#00311:01\r\n");
    const CliRun run = RunCli("summary " + Quote(chart));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(run.out, "{\"Title\":\"Sum\",\"Artist\":\"\",\"Genre\":\"\",\"Bpm\":120,\"Player\":0,"
                       "\"PlayLevel\":0,\"MidiFile\":\"\",\"Rank\":0,\"VolWav\":0,\"Total\":0,"
                       "\"LengthMs\":6000,\"ChartPath\":\"" +
                           chart + "\"}\n");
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
    EXPECT_LT(run.out.find("BMSInfo --------"), run.out.find("Title:"));
}

TEST(Cli, BadInputGivesAMessageAndAFailingExit) {
    test::TempDir dir;
    const std::string missing = Quote((dir.path() / "none.bms").string());
    const std::string empty = Quote(dir.Write("empty.bms", ""));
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
    const std::string chart = dir.Write(
        "c.bms", "#BPM 120\r\n#WAV01 a.wav\r\n#WAV02 b.wav\r\n#00101:01\r\n#00211:02\r\n"
                 "#00203:F0\r\n");
    const CliRun demo = RunCli("simulate " + Quote(chart));
    ASSERT_EQ(demo.exitCode, 0) << demo.out;
    for (const std::string part :
         {"{\"sounds\":[[2000,1,1],[4000,2,11],[4000,2,11]]", "\"tempo\":[[4000,240]]",
          "\"judgements\":[[4000,11,4]]", "\"FGreat\":1,", "\"JPts\":18,", "\"Pts\":200000}",
          "\"log\":[\"PlayLoop --------\",", "\"PlayLoop complete\"]}"})
        EXPECT_NE(demo.out.find(part), std::string::npos) << part << "\n" << demo.out;

    const CliRun user = RunCli("simulate " + Quote(chart) + " --user --speed 2 --step-ms 2");
    ASSERT_EQ(user.exitCode, 0) << user.out;
    for (const std::string part : {"[1000,1,1]", "\"scorelog\":[\"*BMS ", "\"*INF \\t\\t\\t0\\t0\\t120\\t1\\t0\","})
        EXPECT_NE(user.out.find(part), std::string::npos) << part << "\n" << user.out;

    EXPECT_EQ(RunCli("simulate " + Quote(chart) + " --step-ms 0").exitCode, 64);
    EXPECT_EQ(RunCli("simulate").exitCode, 64);
}

TEST(Cli, DemoChartLoadsCleanly) {
    const std::string demo = std::string(ZELTRA_BINARY_DIR) + "/resources/demo/demo.bme";
    const CliRun run = RunCli("info " + Quote(demo));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(run.out.find("missing files"), std::string::npos) << run.out;
}

} // namespace
} // namespace zeltra
