#pragma once
// The mouse on the drawing area: a double-click switches full screen; the left button holds
// the chart and scrubs it up and down; in Poly mode it plays the sound grid's cells like a pad;
// with auto-hide on, moving over the drawing area shows and hides the control panels.

#include <QPointF>

#include <cstdint>

namespace zeltra {

class DisplayMode;
class EngineSound;
class MainWindow;
class PlaySession;
struct WindowState;

// The sound slot under (x, y) of the sound grid, for a chart of `slotCount` slots: 16 x 16 cells
// of 16 pixels, or the 36 x 36 grid of a base-36 chart. A point right of the grid names a slot
// of a later row. -1 above or left of it.
int PadSlotAt(double x, double y, int slotCount);

// Scrubbing: the position after the mouse moved `dy` pixels down, one pixel's worth of chart a
// pixel, within 0 and the last object.
double ScrubbedPosition(double current, double dy, double hiSpeed, double last);

// What the mouse reaches: the play (its chart and options too), the pads' sounds, the window
// and its panels' state, and the display's mode.
struct PlayfieldMousePorts {
    PlaySession& session;
    EngineSound& sound;
    MainWindow& window;
    const WindowState& windowState;
    DisplayMode& display;
};

class PlayfieldMouse {
public:
    explicit PlayfieldMouse(PlayfieldMousePorts ports) : ports_(ports) {}

    // Points in pixels of the surface the mouse is on (the drawing area or the full-screen
    // view); the grid and the chart are reached in frame pixels.
    void Down(bool left, double x, double y);
    void Move(bool left, double x, double y);
    void Up(bool left);
    void DoubleClick();

private:
    QPointF InFrame(double x, double y) const;
    void AutoHide(double x, double y);
    // Plays the pad cell under the mouse: always on a click, only when silent on a drag.
    void PlayPad(double x, double y, bool restart);

    PlayfieldMousePorts ports_;
    int32_t dragOrigin_ = 0;
};

} // namespace zeltra
