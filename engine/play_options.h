#pragma once
// The user options a play reads, one field per settings key.

#include <cstdint>
#include <string>

namespace zeltra {

struct PlayOptions {
    int32_t Sleep = 5;
    bool NoBGA = false;
    bool NoWAV = false;
    bool ShowObj = true;
    bool ShowBGA = true;
    bool PlaySound = true;
    bool PlayKeySound = true;
    bool UserPlay = false;
    bool UserRec = false;
    bool ShowRec = false;
    bool PlayRec = false;
    bool DEMOMode = false;
    bool ShowVLine = false;
    bool ShowGlid = false;
    float HiSpeed = 1.0f;
    float RealHiSpeed = 1.0f;
    bool PolMode = false;
    std::string Rect = "default.zxr";
    bool ShowGauge = true;
    bool Hidden = false;
    bool Sudden = false;
    bool Stealth = false;
    bool Reverse = false;
    bool Accel = false;
    bool Nazo = false;
    bool DontStretch = false;
    bool DontWait = false;
    bool DebugDisplay = false;
    // Seconds the play list waits after a play the user played, before its next entry; 0: it
    // waits until the user asks.
    int32_t NextAfter = 0;
    // How long notes are judged when the chart writes no #LNMODE: kLongNoteModeLn, Cn or Hcn
    // (chart/chart.h).
    int32_t LongNoteMode = 1;
    // Presses and releases are judged as if they came this many ms earlier (-300 to 300).
    int32_t JudgeOffsetMs = 0;
    // Notes are drawn where they stood this many ms earlier in the play (-300 to 300); with
    // VisualOffsetAuto, OutputLatencyMs instead (what the player sees waits for what they hear).
    int32_t VisualOffsetMs = 0;
    bool VisualOffsetAuto = false;
    // The sound output's latency as the device last reported it (ms); set by the window side.
    int32_t OutputLatencyMs = 0;
    // Judgement windows in ms by #RANK on the time line instead of the classic position units.
    bool JudgeInMs = false;
    // A key's sound starts in the next mixed block instead of on the sample of its press.
    bool KeySoundsAtOnce = false;
    // A controller's turntable that stands still this long comes up (ms).
    int32_t TurntableTimeoutMs = 100;
    // Windowed frames are drawn at the layout's own size and scaled to fit the drawing area,
    // so that a layout wider than the area shows whole; off, pixel for pixel.
    bool FitFrame = true;
};

// The visual offset in force (ms).
inline int32_t VisualOffsetOf(const PlayOptions& o) {
    return o.VisualOffsetAuto ? o.OutputLatencyMs : o.VisualOffsetMs;
}

} // namespace zeltra
