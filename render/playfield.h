#pragma once
// The playfield steps of a frame: lane background, guide lines, the measure pulse, bar lines and
// notes scrolling with hi-speed and the display modes, and the recorded presses.

#include "render/frame_context.h"

namespace zeltra {

// An object at position p sits at y = nearest(H + (pos - p) x HiSpeed): on the judgement line
// (y = H) when play reaches it.
int32_t ScreenY(const FrameContext& f, double position);

// The top of the frame as a position: objects at or beyond it are not on screen.
float TopPosition(const FrameContext& f);

const LaneEntry& Lane(const FrameContext& f, int key);
// The note sprite of lane key `key`.
size_t SpriteOf(const FrameContext& f, int key);

// The display modes applied to one item's y; false when a visibility mode hides it. `note` marks
// the items Hidden, Sudden and Stealth apply to. May set f.Stretch (Nazo).
bool PlaceItem(FrameContext& f, int32_t& y, bool note);
// Its moving steps alone, in the order PlaceItem takes them: Accel, then Nazo (which sets
// f.Stretch).
void ApplyAccel(const FrameContext& f, int32_t& y);
void ApplyNazo(FrameContext& f, int32_t& y);

// The rectangle of lane key `key`'s sprite for a placed y, with the current Stretch.
SurfaceRect ItemRect(const FrameContext& f, int key, int32_t y, int32_t stretch);

void DrawLaneBackground(FrameContext& f);
void DrawGuideLines(FrameContext& f);
void ApplyMeasurePulse(FrameContext& f);
// Bar lines, channel 17/27 objects and notes from `scanStart` up to the top of the frame.
void DrawObjects(FrameContext& f, int32_t scanStart);
void DrawRecordedPresses(FrameContext& f);

} // namespace zeltra
