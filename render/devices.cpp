/*
 * Starts sound, then the display, whose surfaces can be made only once its device exists; releases
 * in reverse.
 */
#include "render/devices.h"

namespace zeltra {

void Devices::InitDirectX() {
    log_.WriteLog("initializing directx...");
    sound.InitDirectSound();
    display.InitDirectDraw();
    display.CreateSurfaces();
}

void Devices::ReleaseAll() {
    log_.WriteLog("releasing memories...");
    display.ReleaseDisplay();
    sound.ReleaseSound();
}

} // namespace zeltra
