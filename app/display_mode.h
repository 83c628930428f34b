#pragma once
// The display's full-screen mode and the drawing area's place on the screen, as the window's
// key commands and mouse see them; the composition root switches and tracks them.

namespace zeltra {

class DisplayMode {
public:
    virtual ~DisplayMode() = default;
    virtual bool FullScreen() const = 0;
    virtual void SetFullScreen(bool on) = 0;
    // The panels moved the drawing area: the display's screen rectangle follows.
    virtual void RefreshWindowRect() = 0;
};

} // namespace zeltra
