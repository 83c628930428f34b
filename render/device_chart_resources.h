#pragma once
// The chart loader's resources on the real devices: sounds into the sound device's slots
// (decoded in parallel while the chart is read), pictures onto display surfaces.

#include "chart/chart_resources.h"
#include "render/display_device.h"
#include "render/sound_device.h"

#include <functional>

namespace zeltra {

class DeviceChartResources final : public ChartResources {
public:
    // `reloadRect` reads the chosen Rect file again; `display` may be null (no pictures).
    DeviceChartResources(DisplayDevice* display, SoundDevice& sound,
                         std::function<void()> reloadRect = {})
        : display_(display), sound_(sound), reloadRect_(std::move(reloadRect)) {}

    void RecreateSurfaces() override;
    int64_t FreeDisplayMemory() override { return display_ ? display_->FreeMemory() : 0; }
    LoadedSound LoadSound(int slot, const std::string& path, float realHiSpeed) override;
    LoadedPicture LoadPicture(int slot, const std::string& path, bool direct) override;
    void FinishLoading() override;
    void ReloadRect() override;

private:
    DisplayDevice* display_;
    SoundDevice& sound_;
    std::function<void()> reloadRect_;
    bool batch_ = false;
};

} // namespace zeltra
