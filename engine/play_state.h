#pragma once
// The state of one play: clock, lanes, scores, flags and the record buffer.

#include "chart/chart.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zeltra {

inline constexpr int kLaneCount = 19; // note channels 11 to 29
// A sound reached more than one beat of the starting tempo late is not started.
inline constexpr int32_t kLateLimitUnits = kUnitsPerBeat;
inline constexpr int kRecordCapacity = 10001;

inline size_t LaneIndex(int32_t channel) {
    return static_cast<size_t>(channel - 11);
}

// The play's time runs from AnchorTick: ElapsedMs of it at the play speed make the time on the
// chart's time line (Chart::Timeline), and the position is the map's position at that time.
// Tempo changes and stops are in the map, so every moment's position follows from it alone,
// whatever the frame rate, and a key press finds its own position the same way.
struct PlayClock {
    int32_t AnchorTick = 0;
    int32_t ElapsedMs = 0;
    // Time on the time line = ElapsedMs x play speed + MapOffsetMs; a speed change moves the
    // offset so that the position goes on from where it stood.
    double MapOffsetMs = 0;
    double CurrentPosition = 0;
    // Shown by the debug text: where the current tempo segment would have started at
    // ElapsedMs 0 (CurrentPosition - ElapsedMs x UnitsPerMs).
    double BasePosition = 0;
    double ChartTempo = 0; // the chart's tempo in force (BPM), before the play speed
    double Tempo = 0;      // ChartTempo x RealHiSpeed
    double UnitsPerMs = 0;
    double UnitsPerSecond = 0;
    // Where on the time line the last reading was found.
    size_t TimelineHint = 0;
    // Tempo changes at indexes below this have been reported already (after a seek, those
    // before its target).
    int32_t TimingApplied = 0;
    int32_t NextObject = 0;
    int32_t NextKeySoundChange = 0;
    int32_t BgaBase = -1;
    int32_t BgaLayer = -1;
    int32_t BgaPoor = 0;
    bool PoorShowing = false;
    int32_t Fps = 0;
    int32_t FrameCount = 0;
    int32_t LastFpsTick = 0;
};

enum JudgeKind : int32_t { kPoor = 0, kBad = 1, kGood = 2, kGreat = 3, kFGreat = 4 };

struct PlayerScore {
    int32_t FGreat = 0;
    int32_t Great = 0;
    int32_t Good = 0;
    int32_t Bad = 0;
    int32_t Poor = 0;
    int32_t Combo = 0;
    // The longest combo of the play so far.
    int32_t MaxCombo = 0;
    float Gauge = 22;
    float GaugeShown = 0;
    float JPts = 0;
    double Pts = 0;
    int32_t JudgeShown = -1;
    int32_t JudgeTick = 0;
    std::string JudgePointsText = "00000jp";
    std::string PointsText = "000000p";
    // Judgements other than fGreat that came early (FAST) and late (SLOW); TimingShown is what
    // the judgement display shows beside the last one: -1 FAST, 1 SLOW, 0 nothing.
    int32_t Fast = 0;
    int32_t Slow = 0;
    int32_t TimingShown = 0;
    int16_t ComboDigitCount = -1;
    std::array<int16_t, 5> ComboDigits{};
};

struct LaneState {
    std::array<int32_t, kLaneCount> LaneKeySound{};
    std::array<int32_t, kLaneCount> PendingNote{};
    std::array<bool, kLaneCount> LaneDown{};
    // The long note (an index into Chart::LongNotes) the lane's key holds now, -1 for none: its
    // body is drawn lit.
    std::array<int32_t, kLaneCount> HeldLongNote{};
    // The distance the held long note's start was judged at, and whether early (-1) or late
    // (1): in LN an early release makes that judgement a Poor.
    std::array<int32_t, kLaneCount> HeldStartDistance{};
    std::array<int32_t, kLaneCount> HeldStartTiming{};
    // HCN: the long note whose body the lane lets go of (-1 for none), where that began and how
    // many 200-ms falls of the gauge it has cost so far.
    std::array<int32_t, kLaneCount> DrainingLongNote{};
    std::array<double, kLaneCount> DrainFrom{};
    std::array<int32_t, kLaneCount> Drains{};
    LaneState() {
        PendingNote.fill(-1);
        HeldLongNote.fill(-1);
        DrainingLongNote.fill(-1);
    }
};

struct PlayFlags {
    bool Playing = false;
    bool StopRequest = false;
    bool SeekBarSilent = false;
    bool PlayHeld = false;
    bool Minimized = false;
    bool BgaChanged = false;
};

// Every stop of a play is asked for here, whoever asks (the stop and reload buttons, a new
// request, the play list, a command line or hand-off, a display or device switch, the exit,
// Ctrl+C, a test's script): the play loop ends at its next pass without writing results, a
// load waiting for its files is called off, and nothing follows. The play loop and the
// controller clear the request when a new play starts; nothing else writes it.
inline void RequestStop(PlayFlags& flags) {
    flags.StopRequest = true;
}

struct JudgeState {
    int32_t JudgeColour = 0;
    int32_t PoorStart = 0;
    // Key presses stamped before this tick have all been handled: the play loop sets it to
    // the tick at which it last began to pump events. A frame decides misses only up to here,
    // so a press that waited in the queue is still judged as of its own moment. Unset (a step
    // outside the play loop): up to the frame's own reading.
    bool InputKnown = false;
    int32_t InputKnownTick = 0;
    size_t InputKnownHint = 0; // where on the time line that tick was found last
    // How this play judges long notes (kLongNoteModeLn, Cn or Hcn), fixed at its start, and the
    // units that follow from the notes that mode counts; 0 outside a play: the chart's units.
    int32_t LongNoteMode = 0;
    std::array<float, 2> GaugeStep{};
    std::array<double, 2> ScoreUnit{};
};

// A recorded entry with this Judged value is a release of its lane, not a press: files written
// before releases were recorded hold only presses (Judged 0). Releases carry no sound (-1).
inline constexpr Flag kRecordRelease = 1;

struct RecordState {
    std::vector<ChartObject> RecordBuffer = std::vector<ChartObject>(kRecordCapacity);
    int32_t RecordCount = 0;
    int32_t ReplayCursor = 0;
    // The play under way sounds a record's presses (fixed at its start): its score is not the
    // player's own.
    bool Replaying = false;
};

// Points of the gauge graph: point i is a player's gauge once the play had come i % of its way
// from where it started to the chart's last object; the last point is the gauge at the end.
inline constexpr int kGaugeGraphPoints = 101;

struct GaugeGraph {
    // The span on the chart's time line (ms at speed 1) that the points divide; Written counts
    // the points filled so far. Active only during a play.
    double StartMs = 0;
    double EndMs = 0;
    int32_t Written = 0;
    bool Active = false;
    std::array<std::array<float, kGaugeGraphPoints>, 2> Points{};
};

} // namespace zeltra
