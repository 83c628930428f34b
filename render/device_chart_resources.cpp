#include "render/device_chart_resources.h"

namespace zeltra {

void DeviceChartResources::RecreateSurfaces() {
    // A new load starts from empty slots.
    sound_.ClearSlots();
    if (display_) {
        display_->ForgetChartPictures();
        display_->CreateSurfaces();
    }
}

LoadedSound DeviceChartResources::LoadSound(int slot, const std::string& path, float realHiSpeed) {
    if (!batch_) {
        sound_.BeginLoadBatch();
        batch_ = true;
    }
    return sound_.LoadSlot(slot, path, realHiSpeed);
}

LoadedPicture DeviceChartResources::LoadPicture(int slot, const std::string& path, bool direct) {
    return display_ ? display_->LoadChartPicture(slot, path, direct) : LoadedPicture{};
}

void DeviceChartResources::FinishLoading() {
    if (batch_)
        sound_.FinishLoadBatch();
    batch_ = false;
}

void DeviceChartResources::ReloadRect() {
    if (reloadRect_)
        reloadRect_();
}

} // namespace zeltra
