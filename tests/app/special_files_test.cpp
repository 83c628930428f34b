// A named pipe under the name of any file the program reads is refused at once, with the
// failure that reader gives for a file it cannot read, and folder searches pass it over.

#include "app/instance_handoff.h"
#include "app/rect_files.h"
#include "audio/sound_decoder.h"
#include "chart/chart_loader.h"
#include "chart/chart_summary_reader.h"
#include "config/ini_file.h"
#include "config/key_config_file.h"
#include "playlist/file_search.h"
#include "playlist/list_file.h"
#include "record/record_file.h"
#include "render/display_device.h"
#include "render/rect_loader.h"
#include "tests/support/fifo.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>

namespace zeltra {
namespace {

// Asks nothing: a refused file must not get as far as a dialog or a message.
struct SilentRecordUi final : RecordFileUi {
    std::string ChooseSave() override { return {}; }
    std::string ChooseOpen() override { return {}; }
    bool AskReplace(const std::string&) override { return false; }
    // Counted instead of shown, so that the RecordFile case can require that a refused pipe
    // brought up no message at all.
    void ShowMessage(const std::string&, const std::string&) override { ++messages; }
    int messages = 0;
};

// One fresh set of everything the readers need, built anew for each table row so that no case sees
// another's log lines or surfaces. The display is constructed from the log and the chart, so both
// must stay declared above it; it is then also destroyed before them.
struct Rig {
    Rig() {
        log.AddSink(&sink);
        display.CreateDisplay();
        display.CreateSurfaces();
        // Drops whatever setting up the display logged, so that Logged() can only match lines
        // written by the reader under test.
        sink.lines.clear();
    }
    // Compares whole lines, not parts of them. The expected lines carry the bare file name, as in
    // "Err[not exist] :song.bms", although the reader was given the full path.
    bool Logged(const std::string& line) const {
        return std::find(sink.lines.begin(), sink.lines.end(), line) != sink.lines.end();
    }
    void LoadRectFile(const std::string& path) {
        RectLoadTarget target{log, display, layout, *chart, {}};
        LoadRect(target, path);
    }

    test::TempDir dir;
    // Empty until the test body has made the pipe; the table's functions may run only after that.
    std::string fifo;
    Log log;
    CollectingLogSink sink;
    std::unique_ptr<Chart> chart = std::make_unique<Chart>();
    NullChartResources resources;
    DisplayDevice display{log, *chart};
    RectLayout layout;
};

struct Reader {
    const char* name;
    // May contain a folder, as "song/kick.wav" does; the test body creates it before the pipe.
    const char* pipeName; // relative to the test folder
    // Reads through the pipe at rig.fifo; true when the reader failed as it should.
    bool (*failsOnPipe)(Rig& rig);
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Reader. Without it a failing case would print the struct's raw bytes.
void PrintTo(const Reader& reader, std::ostream* out) {
    *out << reader.name;
}

const Reader kReaders[] = {
    {"FileTest", "song.bms",
     [](Rig& rig) {
         return !rig.log.FileExists(rig.fifo) && rig.Logged("Err[not exist] :song.bms");
     }},
    {"ChartLoad", "song.bms",
     [](Rig& rig) {
         ChartLoadContext context{*rig.chart, rig.log, rig.resources};
         return LoadChart(context, rig.fifo) == -1 && rig.Logged("Err[not exist] :song.bms");
     }},
    {"HeaderSummary", "song.bme",
     [](Rig& rig) {
         ChartSummary entry;
         return !loadBMS(rig.fifo, entry) && entry.ChartPath.empty();
     }},
    {"SettingsFile", "zeltrix.ini", [](Rig& rig) { return !IniFile::ReadFile(rig.fifo); }},
    {"KeyFile", "zxkeycnf.dat",
     [](Rig& rig) {
         // Starts as all zeros, so equality with the default table shows that the failed load
         // filled the defaults in.
         KeyTable table{};
         return !LoadKeyConfig(rig.fifo, table) && table == DefaultKeyTable();
     }},
    {"ListFile", "default.zxl",
     [](Rig& rig) {
         const ListFileRead read = ReadListFile(rig.fifo);
         return read.entries.empty() && !read.complete;
     }},
    {"RecordFile", "play.zxd",
     [](Rig& rig) {
         RecordState record;
         SilentRecordUi ui;
         std::string path = rig.fifo;
         LoadRecord({record, *rig.chart, rig.log, ui}, path);
         return record.RecordCount == 0 && ui.messages == 0 &&
                rig.Logged("Err[not exist] :play.zxd");
     }},
    {"RectFile", "default.zxr",
     [](Rig& rig) {
         rig.LoadRectFile(rig.fifo);
         return rig.Logged("Err[not exist] :default.zxr");
     }},
    {"SkinImage", "skin.bmp",
     [](Rig& rig) {
         // The pipe is reached indirectly here: an ordinary rect file in the same folder names it
         // as the skin. The surface that was there before must still be the one in place.
         const Surface* before = rig.display.SkinSurface.get();
         rig.LoadRectFile(rig.dir.Write("r.zxr", "#FILE skin.bmp\r\n"));
         return rig.display.SkinSurface.get() == before;
     }},
    {"Sound", "kick.wav", [](Rig& rig) { return SoundDecoder::Decode(rig.fifo) == nullptr; }},
    {"BmpPicture", "bga.bmp",
     [](Rig& rig) { return rig.display.LoadPicture(rig.fifo, true).Surface == nullptr; }},
    {"OtherPicture", "bga.png",
     [](Rig& rig) { return rig.display.LoadPicture(rig.fifo, false).Surface == nullptr; }},
    {"HandoffFile", "temp.dat", [](Rig& rig) { return ReadHandoffFile(rig.fifo).empty(); }},
    {"FilesNamedByAChart", "song/kick.wav",
     [](Rig& rig) {
         // The second pipe beside kick.wav. The chart itself is an ordinary file and loads with 1;
         // each of the two pipes it names counts as missing, which gives 2.
         test::MakeFifo(rig.dir.path() / "song" / "bga.bmp");
         const std::string chart = rig.dir.Write(
             "song/a.bms", "#WAV01 kick.wav\r\n#BMP01 bga.bmp\r\n#00111:01\r\n#00104:01\r\n");
         ChartLoadContext context{*rig.chart, rig.log, rig.resources};
         return LoadChart(context, chart) == 1 && context.missingFiles == 2;
     }},
    {"FolderSearch", "songs/b.bms",
     [](Rig& rig) {
         // Has the same extension as the pipe b.bms, so the name patterns cannot tell them apart.
         // Finding exactly this one also proves that the folder was searched.
         const std::string a = rig.dir.Write("songs/a.bms", "#TITLE A\r\n");
         std::vector<std::string> FoundFiles;
         SearchFilesRecursive((rig.dir.path() / "songs").string(), kChartPatterns, FoundFiles);
         return FoundFiles == std::vector<std::string>{a};
     }},
    {"RectFileList", "rects/b.zxr",
     [](Rig& rig) {
         rig.dir.Write("rects/a.zxr", "");
         return RectFileNames({rig.dir.path() / "rects"}) == std::vector<std::string>{"a.zxr"};
     }},
};

class PipeTest : public ::testing::TestWithParam<Reader> {};

TEST_P(PipeTest, IsRefusedAtOnce) {
    const Reader& reader = GetParam();
    Rig rig;
    const std::filesystem::path pipe = rig.dir.path() / reader.pipeName;
    std::filesystem::create_directories(pipe.parent_path());
    rig.fifo = test::MakeFifo(pipe);
    // Without a real pipe the readers would fail merely because the file is absent, and the test
    // would pass for the wrong reason.
    ASSERT_TRUE(std::filesystem::is_fifo(pipe));
    bool failed = false;
    // Opening a pipe for reading normally blocks until something opens it for writing, so the
    // reader runs under a time limit. Whether it returned and whether it failed in the right way
    // are checked separately.
    EXPECT_TRUE(test::ReturnsInTime(pipe, [&] { failed = reader.failsOnPipe(rig); }))
        << "waited on the pipe";
    EXPECT_TRUE(failed);
}

// The row's name becomes the end of the test name, as in
// EveryReader/PipeTest.IsRefusedAtOnce/FileTest. GoogleTest wants these unique and made of
// letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(EveryReader, PipeTest, ::testing::ValuesIn(kReaders),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zeltra
