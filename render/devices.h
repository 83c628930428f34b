#pragma once
// Both devices together, created and released in their fixed order with their log lines.

#include "audio/file_load_pool.h"
#include "audio/sound_device.h"
#include "render/display_device.h"

namespace zeltra {

class Devices {
public:
    Devices(Log& log, Chart& chart) : display(log, chart), sound(log), log_(log) {}

    // Sound first, then the display and its frame surfaces. A device that cannot start logs
    // its error and stays off; everything else goes on.
    void OpenDevices();
    // The display, then every sound buffer and the sound device.
    void CloseDevices();

    DisplayDevice display;
    SoundDevice sound;
    // Decodes the files of each chart load.
    FileLoadPool loads;

private:
    Log& log_;
};

} // namespace zeltra
