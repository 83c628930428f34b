// A record file is whatever lies under its name: any bytes must load without a crash, never take
// more presses than the file holds, and what loads must save back to the bytes it came from.

#include "fuzz/fuzz_input_file.h"
#include "fuzz/fuzz_scratch_folder.h"
#include "record/record_file.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

struct AnswerAllUi final : zeltra::RecordFileUi {
    std::string ChooseSave() override { return savePath; }
    std::string ChooseOpen() override { return std::string(); }
    bool AskReplace(const std::string&) override { return true; }
    void ShowMessage(const std::string&, const std::string&) override { ++messages; }
    std::string savePath;
    int messages = 0;
};

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zeltra;
    // Saving renames a sibling temporary file into place, which needs a real folder.
    static const std::string savePath = fuzz::ScratchFile("saved.zxd");
    Log log;
    Chart chart; // BMS-ID 0: inputs starting with four zero bytes belong to it
    chart.TotalNotes = {312, 5};
    chart.header.Rank = 2;
    chart.header.Bpm = 150.5f;
    AnswerAllUi ui;
    ui.savePath = savePath;
    RecordState record;
    record.RecordCount = 77; // what a refused file must leave
    const RecordFileContext context{record, chart, log, ui};
    std::string path = fuzz::WriteInput(data, size);
    LoadRecord(context, path);

    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const bool refused = size < kRecordHeaderBytes || bytes.substr(0, 4) != std::string(4, '\0');
    if (refused) {
        if (record.RecordCount != 77 || record.RecordBuffer.size() != size_t(kRecordCapacity) ||
            ui.messages != (size >= kRecordHeaderBytes ? 1 : 0))
            std::abort();
        return 0;
    }
    const size_t count = static_cast<size_t>(record.RecordCount);
    const size_t present = (size - kRecordHeaderBytes + kRecordEntryBytes - 1) / kRecordEntryBytes;
    if (record.RecordCount < 0 || count > present || record.RecordBuffer.size() != count + 1)
        std::abort();
    if (count == 0)
        return 0; // nothing to save
    std::string expected = RecordFileBytes(0, JPtsField(0, chart), record).substr(0, 12);
    std::string entries(bytes.substr(kRecordHeaderBytes, kRecordEntryBytes * (count + 1)));
    entries.resize(kRecordEntryBytes * (count + 1), '\0');
    expected += entries;
    SaveRecord(context);
    if (Slurp(savePath) != expected)
        std::abort();
    return 0;
}
