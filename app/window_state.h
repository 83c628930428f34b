#pragma once
// The window fields and run-time flags the main window's parts share. One instance lives in the
// application object; each part gets a reference.

#include <cstdint>

namespace zeltra {

struct WindowState {
    // 0 "L" (normal) or 1 "M" (smaller).
    int16_t WndMode = 0;
    bool AutoHide = false;
    // The settings page shown: 0 to 2.
    int16_t SettingPage = 0;
    // While the settings are pushed into the controls, the guarded handlers change nothing.
    bool ApplyingSettings = false;
    // The main window is minimized: frames are not drawn.
    bool Minimized = false;
};

} // namespace zeltra
