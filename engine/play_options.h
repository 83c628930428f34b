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
};

} // namespace zeltra
