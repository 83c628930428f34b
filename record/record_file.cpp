/*
 * Turns a play's recorded presses into a compact byte image and back. Saving asks for a path,
 * settles the extension, lays out header and entries through the Put helpers and writes the result
 * in one go. Loading checks size and chart identity first, logs the J-Pts recovered from the
 * header, then decodes the entries through the Get helpers. The J-Pts field can only be undone
 * with the note total, Rank and Bpm that went into it.
 */
#include "record/record_file.h"

#include "base/regular_file.h"
#include "chart/file_write.h"
#include "chart/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zeltra {

namespace {

constexpr double kTwoTo31 = 2147483648.0;
constexpr double kTwoTo32 = 4294967296.0;

// Into [-2^31, 2^31) modulo 2^32, as a 32-bit field holds it; garbage gives 0.
double Wrap32(double value) {
    if (!std::isfinite(value))
        return 0;
    // fmod keeps the sign of its first argument, so the remainder may need a shift either way:
    // 3000000000 becomes -1294967296, and -3000000000 becomes 1294967296.
    double wrapped = std::fmod(value, kTwoTo32);
    if (wrapped >= kTwoTo31)
        wrapped -= kTwoTo32;
    else if (wrapped < -kTwoTo31)
        wrapped += kTwoTo32;
    return wrapped;
}

// The chart's share of the field. The weights are those of the score log's check value, so that
// J (in tenths, times 7) stays recoverable whatever fraction the tempo brings.
double ChartWeight(const Chart& chart) {
    const double notes = double(chart.TotalNotes[0]) + double(chart.TotalNotes[1]);
    return notes * 131.0 + double(chart.header.Rank) * 1031.0 + double(chart.header.Bpm) * 17.0;
}

void Put32(std::string& out, int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((bits >> shift) & 0xFF));
}

void Put16(std::string& out, int16_t value) {
    const auto bits = static_cast<uint16_t>(value);
    out.push_back(static_cast<char>(bits & 0xFF));
    out.push_back(static_cast<char>(bits >> 8));
}

int32_t Get32(const unsigned char* bytes) {
    return static_cast<int32_t>(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 |
                                uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24);
}

int16_t Get16(const unsigned char* bytes) {
    return static_cast<int16_t>(uint16_t(bytes[0]) | uint16_t(bytes[1]) << 8);
}

ChartObject DecodeEntry(const unsigned char* bytes) {
    ChartObject entry;
    entry.Measure = Get32(bytes);
    entry.Position = Get32(bytes + 4);
    entry.MeasureOffset = Get32(bytes + 8);
    entry.Channel = Get32(bytes + 12);
    entry.Value = Get32(bytes + 16);
    entry.Judged = Get16(bytes + 20);
    return entry;
}

std::string ShortestText(double value) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    return std::string(text, result.ptr);
}

} // namespace

int32_t JPtsField(double jpts, const Chart& chart) {
    const double tenths = RoundHalfEven(jpts * 10.0);
    // With 1000 notes, Rank 2 and Bpm 150 the weight is 131000 + 2062 + 2550 = 135612. A J of 85.3
    // is 853 tenths, so the field is 853 * 7 + 135612 = 141583.
    return static_cast<int32_t>(Wrap32(RoundHalfEven(tenths * 7.0 + ChartWeight(chart))));
}

double JPtsFromField(int32_t field, const Chart& chart) {
    // Takes 141583 back to 5971 and then to 853 tenths. Wrapping the difference undoes a wrap made
    // on saving. A fractional Bpm leaves a rounding error of at most 0.5, which the division by 7
    // shrinks below 0.08, too little to reach another tenth.
    const double tenths = RoundHalfEven(Wrap32(double(field) - ChartWeight(chart)) / 7.0);
    // + 0.0 turns a negative zero into the zero the log shows.
    return tenths / 10.0 + 0.0;
}

std::string RecordFileBytes(int32_t bmsId, int32_t jptsField, const RecordState& record) {
    const auto count = static_cast<size_t>(std::max(record.RecordCount, 0));
    std::string out;
    out.reserve(kRecordHeaderBytes + kRecordEntryBytes * (count + 1));
    Put32(out, bmsId);
    Put32(out, jptsField);
    Put32(out, static_cast<int32_t>(count));
    // Runs to count inclusive, so even a record without presses gives one entry: 12 + 22 = 34
    // bytes.
    for (size_t k = 0; k <= count; ++k) {
        const ChartObject entry =
            k < record.RecordBuffer.size() ? record.RecordBuffer[k] : ChartObject{};
        Put32(out, entry.Measure);
        Put32(out, ToWhole32Clamped(entry.Position));
        Put32(out, entry.MeasureOffset);
        Put32(out, entry.Channel);
        Put32(out, entry.Value);
        Put16(out, entry.Judged);
    }
    return out;
}

std::string WithRecordExtension(std::string path) {
    // Only dots after the last separator count: songs.v2/run gains the extension, while run.dat
    // stays as it is.
    const size_t slash = path.find_last_of("/\\");
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    if (path.find('.', nameStart) == std::string::npos)
        path += ".zxd";
    return path;
}

void SaveRecord(const RecordFileContext& context) {
    RecordState& record = context.record;
    if (record.RecordCount <= 0)
        return;
    std::string path = context.ui.ChooseSave();
    if (path.empty())
        return;
    path = WithRecordExtension(std::move(path));
    // The typed name may have become another file's by its extension: ask before replacing.
    std::error_code ec;
    if (std::filesystem::exists(path, ec) && !context.ui.AskReplace(path))
        return;
    // Makes the caller's own buffer hold the closing entry too, the same count + 1 shape that
    // LoadRecord leaves.
    record.RecordBuffer.resize(static_cast<size_t>(record.RecordCount) + 1);
    const std::string bytes =
        RecordFileBytes(context.chart.BmsId, JPtsField(context.overallJPts, context.chart), record);
    if (std::filesystem::is_directory(path, ec) || !WriteFileWhole(path, bytes))
        context.log.WriteLog("  Err: the record file could not be written: " + path);
}

void LoadRecord(const RecordFileContext& context, std::string& path) {
    if (path.empty()) {
        // The choice lands in the caller's string before any check, so it remains there even when
        // the load is refused.
        path = context.ui.ChooseOpen();
        if (path.empty())
            return;
    }
    Log& log = context.log;
    if (!log.FileExists(path))
        return;
    const FileDescriptor file = OpenRegularFile(path);
    struct stat info {};
    unsigned char header[kRecordHeaderBytes];
    // The size test also protects the unsigned subtraction below, which would wrap for a file
    // shorter than its header.
    if (!file || ::fstat(file.get(), &info) != 0 ||
        info.st_size < static_cast<off_t>(kRecordHeaderBytes) ||
        ReadUpTo(file, header, sizeof header) != sizeof header) {
        log.WriteLog("  Err: not a play record: " + path);
        return;
    }
    if (Get32(header) != context.chart.BmsId) {
        context.ui.ShowMessage(std::string(kRecordMismatchText), std::string(kRecordMismatchTitle));
        return;
    }
    const double jpts = JPtsFromField(Get32(header + 4), context.chart);
    log.WriteLog("----------------");
    log.WriteLog("J-Pts: " + ShortestText(jpts));
    log.WriteLog("----------------");

    // A missing tail reads as zeros, but the count never reaches beyond the entries the file
    // holds at least in part: a lying count must not make a huge buffer.
    const int32_t told = Get32(header + 8);
    // Rounds up, so a partly present entry counts: a 35-byte file has 23 bytes after its header,
    // and (23 + 21) / 22 = 2 entries. A told count of 5 is then cut to 2 and a negative one raised
    // to 0, and either change is logged.
    const auto present =
        (static_cast<uintmax_t>(info.st_size) - kRecordHeaderBytes + kRecordEntryBytes - 1) /
        kRecordEntryBytes;
    const auto count = static_cast<int32_t>(
        std::clamp<uintmax_t>(static_cast<uintmax_t>(std::max(told, 0)), 0, present));
    if (count != told)
        log.WriteLog("  Err: the record file holds fewer presses than it says.");
    std::vector<ChartObject> entries(static_cast<size_t>(count) + 1);
    for (ChartObject& entry : entries) {
        unsigned char bytes[kRecordEntryBytes] = {};
        const size_t got = ReadUpTo(file, bytes, sizeof bytes);
        entry = DecodeEntry(bytes);
        // A short read is taken as the end of the file: the unread bytes of this entry stay zero
        // and later entries keep their defaults.
        if (got < sizeof bytes)
            break;
    }
    // Replaced only now, so the early returns above leave the earlier record as it was.
    context.record.RecordBuffer = std::move(entries);
    context.record.RecordCount = count;
}

} // namespace zeltra
