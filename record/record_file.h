#pragma once
// The play record file (.zxd): the presses of one user play, bound to its chart by the BMS-ID.
// Little-endian, no magic number: BmsId, the J-Pts field, RecordCount (n), then n + 1 entries of
// 22 bytes (Measure, Position, MeasureOffset, Channel, Value as 32 bits, Judged as 16 bits).

#include "base/log_service.h"
#include "chart/chart.h"
#include "engine/play_state.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zeltra {

inline constexpr size_t kRecordHeaderBytes = 12;
inline constexpr size_t kRecordEntryBytes = 22;
inline constexpr std::string_view kRecordFileFilter = "Zeltrix Play Data|*.zxd|All Files|*.*";
inline constexpr std::string_view kRecordMismatchText = "this record file cannot use for this BMS!";
inline constexpr std::string_view kRecordMismatchTitle = "bms-id is not collect";

// What the record operations ask of the user. The window shows dialogs and message boxes;
// tests answer from a script.
class RecordFileUi {
public:
    virtual ~RecordFileUi() = default;
    // The path to save to or to open; empty when the user cancelled.
    virtual std::string ChooseSave() = 0;
    virtual std::string ChooseOpen() = 0;
    // True when the existing file `path` may be replaced.
    virtual bool AskReplace(const std::string& path) = 0;
    // A critical-error message with an OK button.
    virtual void ShowMessage(const std::string& text, const std::string& title) = 0;
};

struct RecordFileContext {
    RecordState& record;
    const Chart& chart;
    Log& log;
    RecordFileUi& ui;
    // The overall J-Pts of the play. Nothing computes it yet, so it stays 0.
    double overallJPts = 0;
};

// Offers the save dialog and writes the recorded presses; nothing when there are none. The file
// is written whole beside its name and renamed over it, so a failed save leaves the old one.
void SaveRecord(const RecordFileContext& context);
// Reads a record file into the record buffer; with an empty `path` the open dialog chooses it
// and the choice is stored back. A record made on another chart is refused with a message.
void LoadRecord(const RecordFileContext& context, std::string& path);

// The pieces, apart for tests and the fuzzer.

// J to one decimal bound to the chart's note count, Rank and Bpm, rounded to 32 bits.
int32_t JPtsField(double jpts, const Chart& chart);
// J back from the field with the same chart's values, to one decimal.
double JPtsFromField(int32_t field, const Chart& chart);
// The file's bytes: the header, then entries 0 to RecordCount of the buffer (missing ones zero).
std::string RecordFileBytes(int32_t bmsId, int32_t jptsField, const RecordState& record);
// ".zxd" appended when the file name (after the last "/" or "\") holds no dot.
std::string WithRecordExtension(std::string path);

} // namespace zeltra
