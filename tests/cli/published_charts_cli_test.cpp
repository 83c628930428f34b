// The chart tool on charts as they are published: random branches repeated with --random, every
// keysound of the real charts started with the slot its chart names, and double-play charts
// drawn whole at the first-run window sizes.

#include "tests/support/temp_dir.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <tuple>
#include <vector>

namespace zeltra {
namespace {

// Runs the chart tool on a small chart with nested random branches and on a directory of real
// charts next to the source tree. For the real charts a second, simple reader (ReadWritten, then
// ExpectedStarts) works out from the text which sounds must start, and SimulatedStarts extracts
// the same counts from the tool's JSON for comparison. Other tests feed the listed note times back
// as key presses, or count lit pixels in drawn frames. Tests on real charts skip themselves when
// the directory is absent.
const std::filesystem::path kChartsDir = ZELTRA_SOURCE_DIR "/../shared/charts";

// The exit code is written only after the pipe is closed. If popen fails it keeps the caller's
// value, which is why callers set it to -1 before the first run. Both output streams end up in the
// returned text.
std::string RunCli(const std::string& args, int& exitCode) {
    std::string out;
    FILE* pipe = popen((std::string(ZELTRA_CLI) + " " + args + " 2>&1").c_str(), "r");
    if (!pipe)
        return out;
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        out.append(buffer.data(), n);
    const int status = pclose(pipe);
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

std::string Quote(const std::string& path) {
    return "'" + path + "'";
}

// ---- --random

// Two draws, the second inside the first's branch 1: each reading has its own title and note.
constexpr const char* kRandomChart = "#BPM 120\r\n#WAV01 a.wav\r\n"
                                     "#RANDOM 3\r\n"
                                     "#IF 1\r\n#TITLE one\r\n"
                                     "#RANDOM 2\r\n#IF 2\r\n#00111:01\r\n#ENDIF\r\n#ENDRANDOM\r\n"
                                     "#ELSEIF 2\r\n#TITLE two\r\n#00112:01\r\n"
                                     "#ELSE\r\n#TITLE three\r\n#00113:01\r\n"
                                     "#ENDIF\r\n#ENDRANDOM\r\n"
                                     "#00101:01\r\n";

TEST(Cli, RandomOptionRepeatsAReadingOfTheBranches) {
    test::TempDir dir;
    const std::string chart = Quote(dir.Write("r.bms", kRandomChart));
    // With 1 both draws give 1: the outer branch sets the title, but the inner one asks for 2, so
    // that reading has no note. With 2 the #ELSEIF branch puts the note on lane 12. The largest
    // value, 3, has no branch of its own and lands in #ELSE on lane 13, and so does 7, which lies
    // beyond the draw's range.
    const struct {
        const char* option;
        const char* title;
        const char* note; // "" when the reading holds no note
    } cases[] = {
        {"--random 1", "one", ""},
        {"--random 2", "two", "[1,192,0,12,1]"},
        {"--random max", "three", "[1,192,0,13,1]"},
        {"--random 7", "three", "[1,192,0,13,1]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        int code = -1;
        const std::string dump = RunCli("dump " + chart + " " + c.option, code);
        EXPECT_EQ(code, 0);
        EXPECT_NE(dump.find(std::string("\"Title\":\"") + c.title + "\""), std::string::npos)
            << dump;
        // A reading without a note is checked by its title alone.
        if (*c.note) {
            EXPECT_NE(dump.find(c.note), std::string::npos) << dump;
        }
        const std::string summary = RunCli("summary " + chart + " " + c.option, code);
        EXPECT_NE(summary.find(std::string("\"Title\":\"") + c.title + "\""), std::string::npos);
    }

    int code = -1;
    // Without --random the summary takes the first of each draw; the load logs what it drew.
    EXPECT_NE(RunCli("summary " + chart, code).find("\"Title\":\"one\""), std::string::npos);
    // Both draws are logged, the outer one of 3 first and then the one nested in its branch 1.
    const std::string info = RunCli("info " + chart + " --random 1", code);
    EXPECT_NE(info.find("  random: 1 of 3\n  random: 1 of 2\n"), std::string::npos) << info;
    const std::string simulated = RunCli("simulate " + chart + " --random max", code);
    EXPECT_EQ(code, 0);
    EXPECT_NE(simulated.find("[2000,1,13,2000]"), std::string::npos) << simulated;
    RunCli("render " + chart + " " + Quote((dir.path() / "r.wav").string()) + " --random 2", code);
    EXPECT_EQ(code, 0);
    RunCli("frame " + chart + " --at 0 --random 2 " + Quote((dir.path() / "r.png").string()), code);
    EXPECT_EQ(code, 0);

    for (const char* bad : {"--random 0", "--random x", "--random", "--random -2"}) {
        RunCli("dump " + chart + " " + bad, code);
        EXPECT_EQ(code, 64) << bad;
        RunCli("simulate " + chart + " " + bad, code);
        EXPECT_EQ(code, 64) << bad;
    }
}

// ---- Real charts

// A chart's text read on its own terms, line by line, to know which sound each object names.
struct WrittenObject {
    int measure;
    // Place within the measure, from 0 up to but not including 1, so it needs no knowledge of the
    // measure's length or the tempo.
    double fraction;
    int channel;
    int value;
};

struct WrittenChart {
    bool base36 = false;
    std::optional<int> lnObj;
    std::vector<WrittenObject> objects;
};

int Digit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 10;
    return -1;
}

// Stops at the first character that is no digit of the base and keeps what it has: 1G is 1 in base
// 16 and 36 + 16 = 52 in base 36.
int PairNumber(const std::string& pair, int base) {
    int value = 0;
    for (size_t i = 0; i < pair.size() && i < 2; ++i) {
        const int d = Digit(pair[i]);
        if (d < 0 || d >= base)
            break;
        value = value * base + d;
    }
    return value;
}

std::string Upper(std::string text) {
    // toupper needs a value in the range of unsigned char; a non-ASCII byte in a chart may be
    // negative as a plain char.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

WrittenChart ReadWritten(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // With each carriage return turned into a newline, CRLF and lone CR both end a line. The empty
    // lines this creates fall out at the test for '#'.
    std::replace(text.begin(), text.end(), '\r', '\n');
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        if (!line.empty() && line[0] == '#')
            lines.push_back(line.substr(1));

    WrittenChart chart;
    for (const std::string& line : lines) {
        const std::string key = Upper(line.substr(0, 3));
        // The base has to be known before any object is read, so this pass covers the whole text
        // first. One digit from G on in a WAV or BMP number makes the chart base 36: WAV0F leaves
        // it at 16, WAV0G changes it. Without such a digit, 10 means 16 and not 36.
        if ((key == "WAV" || key == "BMP") && line.size() >= 5)
            for (const char c : line.substr(3, 2))
                chart.base36 |= Digit(c) >= 16;
    }
    const int base = chart.base36 ? 36 : 16;
    for (const std::string& line : lines) {
        if (Upper(line.substr(0, 6)) == "LNOBJ ")
            chart.lnObj = PairNumber(line.substr(6), base);
        // An object line is three digits of measure, two of channel, a colon at index 5 and at
        // least one character of data. Headers such as TITLE fail the test on the first character.
        if (line.size() < 7 || line[5] != ':' || Digit(line[0]) < 0 || Digit(line[0]) > 9)
            continue;
        const int measure = std::stoi(line.substr(0, 3));
        const int channel = std::stoi(line.substr(3, 2));
        const std::string data = line.substr(6);
        // The number of pairs sets the spacing: 0102 has two, at fractions 0 and 0.5. An odd last
        // character is dropped, and 00 pairs take up a place without making an object.
        const size_t n = data.size() / 2;
        for (size_t i = 0; i < n; ++i) {
            const std::string pair = data.substr(2 * i, 2);
            if (pair != "00")
                chart.objects.push_back(
                    {measure, double(i) / double(n), channel, PairNumber(pair, base)});
        }
    }
    return chart;
}

bool IsLane(int channel) {
    return (channel >= 11 && channel <= 19) || (channel >= 21 && channel <= 29);
}

// (slot, channel) -> starts: every background sound once, every played note twice (the demo
// play starts the note's sound and its key sound, the same buffer).
std::map<std::pair<int, int>, int> ExpectedStarts(const WrittenChart& chart) {
    std::vector<WrittenObject> objects = chart.objects;
    // Starts and ends are paired in playing order, while a chart's lines may come in any order.
    // The stable sort keeps objects at the same place in the order they were written.
    std::stable_sort(objects.begin(), objects.end(), [](const auto& a, const auto& b) {
        return std::tie(a.measure, a.fraction) < std::tie(b.measure, b.fraction);
    });
    std::map<std::pair<int, int>, int> starts;
    std::map<int, bool> laneOpen;   // #LNOBJ: the lane's last note can still be ended
    std::map<int, int> longWritten; // 5x/6x objects seen so far per channel
    for (const WrittenObject& o : objects) {
        int lane = 0;
        if (o.channel == 1) {
            ++starts[{o.value, 1}];
        } else if (IsLane(o.channel)) {
            // An #LNOBJ value ends the lane's last note silently if there is one to end; otherwise
            // it is a note itself. With ZZ as that value, the objects 01, ZZ, ZZ on one lane give
            // a note, its end and then a note again, because the end closes the lane.
            const bool ends = chart.lnObj && o.value == *chart.lnObj && laneOpen[o.channel];
            laneOpen[o.channel] = !ends;
            if (!ends)
                lane = o.channel;
        } else if (IsLane(o.channel - 40)) {
            // Objects on a long note channel alternate between start and end. Channel 51 belongs
            // to lane 11, and just the odd-numbered objects, the starts, count a sound.
            if (longWritten[o.channel]++ % 2 == 0) {
                lane = o.channel - 40;
                laneOpen[lane] = true;
            }
        }
        // Channels 17 and 27 are left out of the expected starts.
        if (lane != 0 && lane % 10 != 7)
            starts[{o.value, lane}] += 2;
    }
    return starts;
}

std::map<std::pair<int, int>, int> SimulatedStarts(const std::string& json) {
    std::map<std::pair<int, int>, int> starts;
    const size_t from = json.find("\"sounds\":[");
    const size_t to = json.find("],\"tempo\"");
    if (from == std::string::npos || to == std::string::npos)
        return starts;
    const std::string list = json.substr(from + 10, to - from - 10);
    size_t pos = 0;
    while ((pos = list.find('[', pos)) != std::string::npos) {
        long ms = 0;
        int slot = 0, channel = 0;
        // An entry has four numbers, as in [2000,1,1,2000]. sscanf still returns 3, since the
        // comma it meets instead of the closing bracket comes after the third conversion. The time
        // is read only to get past it; the key is slot and channel.
        if (std::sscanf(list.c_str() + pos, "[%ld,%d,%d]", &ms, &slot, &channel) == 3)
            ++starts[{slot, channel}];
        ++pos;
    }
    return starts;
}

TEST(Cli, SimulateOfEveryRealChartStartsEachKeysoundWithItsSlot) {
    if (!std::filesystem::is_directory(kChartsDir))
        GTEST_SKIP() << "no real charts at " << kChartsDir;
    int charts = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kChartsDir)) {
        const std::string ext = Upper(entry.path().extension().string());
        if (ext != ".BMS" && ext != ".BME")
            continue;
        ++charts;
        SCOPED_TRACE(entry.path().filename().string());
        const WrittenChart written = ReadWritten(entry.path());
        int code = -1;
        const std::string out =
            RunCli("simulate " + Quote(entry.path().string()) + " --random 1", code);
        ASSERT_EQ(code, 0) << out.substr(0, 400);
        const auto expected = ExpectedStarts(written);
        const auto simulated = SimulatedStarts(out);
        // The loop below covers just the expected keys, so the equal sizes are what catch a sound
        // started on a slot or channel the chart does not name.
        EXPECT_EQ(simulated.size(), expected.size());
        for (const auto& [key, count] : expected) {
            const auto found = simulated.find(key);
            EXPECT_EQ(found == simulated.end() ? 0 : found->second, count)
                << "slot " << key.first << " on channel " << key.second;
        }
    }
    // A directory that exists but holds no charts must not pass as a success.
    EXPECT_GT(charts, 0);
}

// "ms":2000.5,"lane":11 of each note a simulate run lists, in chart order.
std::vector<std::pair<std::string, std::string>> ListedNotes(const std::string& out) {
    std::vector<std::pair<std::string, std::string>> notes;
    const std::string ms = "{\"ms\":", lane = ",\"lane\":";
    // Times and lanes stay text, so they can go back into a press list without being rounded. The
    // first comma after `at` ends the time and also begins the lane field, whose length is then
    // skipped.
    for (size_t at = out.find(ms); at != std::string::npos; at = out.find(ms, at + 1)) {
        const size_t msEnd = out.find(',', at);
        const size_t laneEnd = out.find_first_of(",}", msEnd + lane.size());
        notes.emplace_back(out.substr(at + ms.size(), msEnd - at - ms.size()),
                           out.substr(msEnd + lane.size(), laneEnd - msEnd - lane.size()));
    }
    return notes;
}

// "endMs" and lane of each long note a simulate run lists.
std::vector<std::pair<std::string, std::string>> ListedEnds(const std::string& out) {
    std::vector<std::pair<std::string, std::string>> ends;
    const std::string ms = "{\"ms\":", lane = ",\"lane\":", end = ",\"endMs\":";
    for (size_t at = out.find(ms); at != std::string::npos; at = out.find(ms, at + 1)) {
        const size_t close = out.find('}', at);
        // The search may run on into a later note. An endMs beyond this note's closing brace is
        // not its own, which marks a note without an end; this relies on note entries holding no
        // inner braces.
        const size_t endAt = out.find(end, at);
        if (endAt == std::string::npos || endAt > close)
            continue;
        const size_t laneAt = out.find(lane, at) + lane.size();
        const size_t endEnd = out.find_first_of(",}", endAt + end.size());
        ends.emplace_back(out.substr(endAt + end.size(), endEnd - endAt - end.size()),
                          out.substr(laneAt, out.find_first_of(",}", laneAt) - laneAt));
    }
    return ends;
}

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST(Cli, APressOnEveryNotesExactTimeIsAnFGreatAtAnyFrameRate) {
    if (!std::filesystem::is_directory(kChartsDir))
        GTEST_SKIP() << "no real charts at " << kChartsDir;
    test::TempDir dir;
    int charts = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kChartsDir)) {
        const std::string ext = Upper(entry.path().extension().string());
        if (ext != ".BMS" && ext != ".BME")
            continue;
        ++charts;
        SCOPED_TRACE(entry.path().filename().string());
        const std::string chart = Quote(entry.path().string()) + " --random 1";
        int code = -1;
        // This run has no presses and serves to list the notes. The second run then presses at
        // those very times, so with a distance of zero the 16 ms step must give the same result as
        // the 1 ms step.
        const std::string listed = RunCli("simulate " + chart + " --user --step-ms 16", code);
        ASSERT_EQ(code, 0) << listed.substr(0, 400);
        const auto notes = ListedNotes(listed);
        // Long notes are held to their ends.
        std::string presses;
        for (const auto& [ms, lane] : notes)
            presses += ms + " " + lane + "\n";
        for (const auto& [ms, lane] : ListedEnds(listed))
            presses += ms + " " + lane + " up\n";
        const std::string list = Quote(dir.Write("presses.txt", presses));
        for (const char* step : {"1", "16"}) {
            SCOPED_TRACE(std::string("step ") + step);
            const std::string out =
                RunCli("simulate " + chart + " --presses " + list + " --step-ms " + step, code);
            ASSERT_EQ(code, 0) << out.substr(0, 400);
            // The quote in front of judgement keeps endJudgement out of the count, so it can be
            // compared with the number of notes.
            EXPECT_EQ(Count(out, "\"judgement\":\"fGreat\""), notes.size());
        }
    }
    EXPECT_GT(charts, 0);
}

TEST(Cli, ADemoPlayOfEveryChartWithLongNotesIsAllFGreatStartsAndEnds) {
    if (!std::filesystem::is_directory(kChartsDir))
        GTEST_SKIP() << "no real charts at " << kChartsDir;
    int charts = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kChartsDir)) {
        const std::string ext = Upper(entry.path().extension().string());
        if (ext != ".BMS" && ext != ".BME")
            continue;
        const std::string chart = Quote(entry.path().string()) + " --random 1";
        int code = -1;
        const std::string ln = RunCli("simulate " + chart + " --ln-mode ln", code);
        ASSERT_EQ(code, 0) << ln.substr(0, 400);
        const size_t longNotes = Count(ln, "\"endMs\":");
        if (longNotes == 0)
            continue;
        // Counted after the check above, so the final test requires at least one chart that really
        // has long notes.
        ++charts;
        SCOPED_TRACE(entry.path().filename().string());
        const size_t notes = ListedNotes(ln).size();
        EXPECT_EQ(Count(ln, "\"judgement\":\"fGreat\""), notes);
        EXPECT_EQ(Count(ln, "\"endJudgement\":null"), longNotes);
        // In CN every end is judged too, on its moment.
        const std::string cn = RunCli("simulate " + chart + " --ln-mode cn", code);
        ASSERT_EQ(code, 0) << cn.substr(0, 400);
        EXPECT_EQ(Count(cn, "\"judgement\":\"fGreat\""), notes);
        EXPECT_EQ(Count(cn, "\"endJudgement\":\"fGreat\""), longNotes);
        // The fragment matches a player's tally without a single judgement below fGreat, and it
        // has to appear for both players.
        EXPECT_EQ(Count(cn, "\"Great\":0,\"Good\":0,\"Bad\":0,\"Poor\":0,"), 2u);
        // The start sounds as a note does (twice in a demo: the same buffer); an end of LNTYPE
        // 1 or #LNOBJ that names no sound of its own sounds nothing, so the starts are those
        // the LN play made, apart from the ends' own sounds.
        const auto lnStarts = SimulatedStarts(ln);
        for (const auto& [key, count] : SimulatedStarts(cn)) {
            const auto found = lnStarts.find(key);
            if (found != lnStarts.end()) {
                EXPECT_EQ(count, found->second) << "slot " << key.first << " on " << key.second;
            }
        }
    }
    EXPECT_GT(charts, 0);
}

// Pixels in columns [left, right) of `image` that a note or bar line lights (white or blue key
// notes; the lane background's grey and hatching stay below), and those of the red judgement
// line across the lanes, looked for in the rows [top, bottom).
struct LitPixels {
    int notes = 0;
    int judgementLine = 0;
};

LitPixels Lit(const QImage& image, int left, int right, int top, int bottom) {
    LitPixels lit;
    // The region is cut to the image, so a caller may ask for columns that lie partly or wholly
    // outside it; nothing is counted there.
    for (int y = std::max(top, 0); y < std::min(bottom, image.height()); ++y)
        for (int x = std::max(left, 0); x < std::min(right, image.width()); ++x) {
            // The two tests cannot both hold for one pixel, as one needs blue above 150 and the
            // other below 60.
            const QColor c = image.pixelColor(x, y);
            lit.notes += c.blue() > 150;
            lit.judgementLine += c.red() > 150 && c.green() < 60 && c.blue() < 60;
        }
    return lit;
}

TEST(Cli, ADoublePlayChartFittedToTheFirstRunSizesShowsBothSides) {
    if (!std::filesystem::is_directory(kChartsDir))
        GTEST_SKIP() << "no real charts at " << kChartsDir;
    // The layout's sides lie at x 4 to 186 and 453 to 635 of its 640 x 480 frame; fitted to a
    // square of s the frame is s x 3s/4, centred, s/640 to a pixel.
    const struct {
        const char* chart;
        const char* at;
    } charts[] = {{"bk-moonscape_dpa.bme", "1920"}, {"kz-elegante_dp_beginner.bme", "3000"}};
    test::TempDir dir;
    for (const auto& c : charts) {
        const std::string chart = Quote((kChartsDir / c.chart).string());
        for (const int s : {256, 512}) {
            SCOPED_TRACE(std::string(c.chart) + " at " + std::to_string(s));
            const std::string size = std::to_string(s) + "x" + std::to_string(s);
            const std::string out = (dir.path() / ("fit" + size + ".png")).string();
            int code = -1;
            const std::string log = RunCli("frame " + chart + " --at " + c.at +
                                               " --vline --demo --fit " + size + " " + Quote(out),
                                           code);
            ASSERT_EQ(code, 0) << log;
            const QImage fitted(QString::fromStdString(out));
            ASSERT_EQ(fitted.size(), QSize(s, s));
            // The frame is three quarters of the square high, which leaves an eighth above and
            // below: for 256 it covers rows 32 to 223. Column 453 becomes 453 x 256 / 640 = 181,
            // rounded down.
            const int top = s / 8, bottom = top + s * 3 / 4;
            const auto at = [s](int x) { return x * s / 640; };
            for (const auto& [left, right] : {std::pair{at(4), at(187)}, {at(453), at(636)}}) {
                SCOPED_TRACE("side at " + std::to_string(left));
                const LitPixels side = Lit(fitted, left, right, top, bottom);
                // The limits grow with the size: at 256 the first side spans columns 1 to 73 and
                // needs more than 32 lit pixels and more than 36 red ones.
                EXPECT_GT(side.notes, s / 8) << "notes and bar lines";
                EXPECT_GT(side.judgementLine, (right - left) / 2);
            }
            // The letterbox bars and the space between the sides stay dark.
            EXPECT_EQ(Lit(fitted, 0, s, 0, top - 1).notes, 0);
            EXPECT_EQ(Lit(fitted, 0, s, bottom + 1, s).notes, 0);
            EXPECT_EQ(Lit(fitted, at(195), at(445), top, bottom).notes, 0) << "no BGA here";

            // Pixel for pixel, as before: side 1 whole, then nothing up to side 2 at x 453, which
            // lies beyond the 1x picture and runs out of the 2x one.
            const std::string plain = (dir.path() / ("plain" + size + ".png")).string();
            // Reset so that the 0 of the run before cannot stand in for this one.
            code = -1;
            RunCli("frame " + chart + " --at " + c.at + " --vline --demo --size " + size + " " +
                       Quote(plain),
                   code);
            ASSERT_EQ(code, 0);
            const QImage cut(QString::fromStdString(plain));
            ASSERT_EQ(cut.size(), QSize(s, s));
            EXPECT_GT(Lit(cut, 4, 187, 0, s).judgementLine, 150);
            // The right edge is the picture's own at 256 and column 445 at 512, short of side 2 at
            // 453. In both cases the part beyond side 1 must hold neither notes nor judgement
            // line.
            const LitPixels rest = Lit(cut, 190, std::min(s, 445), 0, s);
            EXPECT_EQ(rest.judgementLine + rest.notes, 0);
        }
    }
}

} // namespace
} // namespace zeltra
