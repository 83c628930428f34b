#pragma once
// The overlay steps of a frame: the BGA area, the sound usage grid, the groove gauge, the debug
// line, the key-command message, and the judgement display with the combo. Each draws into
// BackSurface and checks its own switch, so DrawFrame may call them in frame order without
// testing the options again. UI thread only.

#include "render/frame_context.h"

#include <string>

namespace zeltra {

// Composes the BGA canvas afresh: black, the base picture centred in the 256-wide square, the
// layer picture over it with black transparent, then that square scaled over the whole canvas
// (left out when a picture copy failed).
void ComposeBga(FrameContext& f);

// The BGA area (ShowBGA): the poor picture while one is on show, else the composed canvas,
// composed again first when BgaChanged is set.
void DrawBga(FrameContext& f);

// The grid of playing sounds over the top-left corner (PolMode).
void DrawSoundUsage(FrameContext& f);

// The groove gauge of each side that has notes and is its own player's (UserPlay, ShowGauge).
void DrawGauge(FrameContext& f);

// The debug line in `out`, which keeps its capacity from call to call.
void FormatDebugText(const FrameContext& f, std::string& out);
void DrawDebugText(FrameContext& f); // DebugDisplay

// The key-command message, while it is on show; it goes off 1000 ms after it was given.
void DrawKeyMessage(FrameContext& f);

// Sets Blink, then draws each side's judgement and combo (UserPlay); a judgement goes off
// 1000 ms after it was given.
void DrawJudgement(FrameContext& f);

} // namespace zeltra
