/*
 * Starts and stops sound and display in mirrored order; CreateSurfaces does nothing unless
 * CreateDisplay has run before it.
 */
#include "render/devices.h"

namespace zeltra {

void Devices::OpenDevices() {
    log_.WriteLog("initializing directx...");
    sound.OpenOutput();
    display.CreateDisplay();
    display.CreateSurfaces();
}

void Devices::CloseDevices() {
    log_.WriteLog("releasing memories...");
    display.ReleaseDisplay();
    sound.ReleaseSound();
}

} // namespace zeltra
