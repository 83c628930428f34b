#pragma once
// The one compiled chart the whole program plays, and the header record shared with play lists.

#include "chart/chart_details.h"
#include "chart/chart_resources.h"
#include "chart/tempo_map.h"
#include "chart/units.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zeltra {

// Sound and picture slots: 256 for hexadecimal indexes, 1296 when a chart names its slots in
// base 36 (00 to ZZ). Tables are sized for the larger; Chart::SlotCount says which applies.
inline constexpr int kHexSlotCount = 256;
inline constexpr int kSlotCount = 36 * 36;

// Flags are 16-bit: true is -1, false is 0.
using Flag = int16_t;
inline constexpr Flag kTrue = -1;
inline constexpr Flag kFalse = 0;

inline constexpr int32_t kChannelSeparator = -1;
inline constexpr int32_t kChannelBackground = 1;
inline constexpr int32_t kChannelMeasureLength = 2;
inline constexpr int32_t kChannelTempo = 3;
inline constexpr int32_t kChannelBgaBase = 4;
inline constexpr int32_t kChannelBgaPoor = 6;
inline constexpr int32_t kChannelBgaLayer = 7;
inline constexpr int32_t kChannelExtendedTempo = 8; // value: a #BPMxx index
inline constexpr int32_t kChannelStop = 9;          // value: a #STOPxx index

// #BPMxx and #STOPxx are indexed by two base-36 digits.
inline constexpr int kTimingSlotCount = 36 * 36;

inline bool IsTempoChannel(int32_t channel) {
    return channel == kChannelTempo || channel == kChannelExtendedTempo;
}
// The objects that shape the time line: tempo changes and stops.
inline bool IsTimingChannel(int32_t channel) {
    return IsTempoChannel(channel) || channel == kChannelStop;
}

inline bool IsNoteChannel(int32_t channel) {
    return (channel >= 11 && channel <= 19) || (channel >= 21 && channel <= 29);
}
// Invisible notes (31-39, 41-49) only set the key sound of their lane (channel - 20).
inline bool IsInvisibleNoteChannel(int32_t channel) {
    return (channel >= 31 && channel <= 39) || (channel >= 41 && channel <= 49);
}
// Long notes are written on 51-59 and 61-69, lane channel + 40 (or marked by #LNOBJ).
inline bool IsLongNoteChannel(int32_t channel) {
    return (channel >= 51 && channel <= 59) || (channel >= 61 && channel <= 69);
}
inline constexpr int32_t kLongNoteChannelOffset = 40;
// Channels 17 and 27 are counted and drawn but never sounded or judged.
inline bool IsJudgedNoteChannel(int32_t channel) {
    return IsNoteChannel(channel) && channel % 10 != 7;
}
// 1 for channels 11-19, 2 for 21-29.
inline int SideOfChannel(int32_t channel) {
    return channel / 10;
}

// Positions are exact (192 x the lengths of the measures before + the pair's share of its own
// measure): never rounded, so that a chart plays at the times its author wrote.
struct ChartObject {
    int32_t Measure = 0;
    double Position = 0;
    int32_t MeasureOffset = 0;
    int32_t Channel = 0;
    int32_t Value = 0;
    Flag Judged = kFalse;
};

// One long note of the sorted object list: the note at its start (on its lane's channel) and
// its end object (on the lane's channel + 40), by index in Chart::Objects.
struct LongNote {
    int32_t Start = -1;
    int32_t End = -1;
};

// How long notes are judged: one judgement from the press, the key held to the end (LN); the
// start and the end each (CN); CN with the gauge falling while the body is not held (HCN).
inline constexpr int32_t kLongNoteModeLn = 1;
inline constexpr int32_t kLongNoteModeCn = 2;
inline constexpr int32_t kLongNoteModeHcn = 3;

struct KeySoundChange {
    int32_t Channel = 0;
    double Position = 0;
    int32_t Value = 0;
};

struct WavSlot {
    std::shared_ptr<ChartSound> Buffer; // empty when not loaded
    float Bytes = 0;
    int32_t Frequency = 0;
};

struct SlotRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
};

struct BmpSlot {
    std::shared_ptr<ChartPicture> Surface; // empty when not loaded
    SlotRect SourceRect;
};

// The tempos of #BPMxx lines and the stop lengths (in 1/192 of a 4/4 measure) of #STOPxx lines.
struct TimingDefinitions {
    std::array<std::optional<double>, kTimingSlotCount> Bpm{};
    std::array<std::optional<double>, kTimingSlotCount> Stop{};
};

struct ChartSummary {
    std::string Title;
    std::string Artist;
    std::string Genre;
    float Bpm = 0;
    int32_t Player = 0;
    int32_t PlayLevel = 0;
    std::string MidiFile;
    int32_t Rank = 0;
    int32_t VolWav = 0;
    int32_t Total = 0;
    int32_t LengthMs = 0;
    std::string ChartPath;
};

// The chart file's bytes as its load read them, in the loader's digest (lower-case hex); empty
// when the load was given none.
struct ChartDigest {
    std::string Sha256;
    std::string Md5;
};

// A long note is compiled as an ordinary note at its start, on its lane (11-29), followed in
// the list by its end: an object on the lane's long-note channel (lane + 40) that is no note,
// no sound and not counted, so that the end position stays known.
//
// About 120 KB of slot and timing tables: hold it on the heap, e.g. std::make_unique<Chart>().
struct Chart {
    ChartSummary header;
    // The header lines a play list does not keep.
    ChartDetails details;
    ChartDigest FileDigest;
    std::vector<ChartObject> Objects;
    int32_t MaxMeasure = 0;
    std::vector<KeySoundChange> KeySoundChanges;
    std::array<int32_t, 2> TotalNotes{};
    std::array<Flag, 2> HasNotes{};
    std::array<int32_t, 2> SideOwner{0, 1};
    int32_t BmsId = 0;
    std::array<float, 2> GaugeStep{};
    std::array<double, 2> ScoreUnit{};
    // 256, or kSlotCount for a chart read in base 36.
    int32_t SlotCount = kHexSlotCount;
    std::array<WavSlot, kSlotCount> Wav{};
    std::array<BmpSlot, kSlotCount> Bmp{};
    TimingDefinitions Timing;
    // The long notes in the order of their starts, and per object index the entry it starts
    // or ends (-1 for none); paired once the objects are sorted.
    std::vector<LongNote> LongNotes;
    std::vector<int32_t> LongNoteOf;
    // Per LongNotes entry: the furthest end position of it and every entry before it, so a
    // frame finds the first long note still ahead of a position without walking them all.
    std::vector<double> LongNoteReach;
    // #LNMODE as the chart wrote it (kLongNoteModeLn, Cn or Hcn); 0 when it wrote none and the
    // player's choice applies.
    int32_t LongNoteModeWritten = 0;
    // Whether the chart wrote a #RANK that reads as a number: windows in ms tell a missing
    // #RANK from #RANK 0.
    bool RankWritten = false;
    // When the play reaches each position and where it stands at each time, at speed 1; built
    // once per load from the sorted objects.
    TempoMap Timeline;

    int32_t ObjectCount() const { return static_cast<int32_t>(Objects.size()); }
    int32_t KeySoundChangeCount() const { return static_cast<int32_t>(KeySoundChanges.size()); }
};

} // namespace zeltra
