#pragma once
// The chart loader's resources on the real devices: sounds into the sound device's slots,
// pictures onto display surfaces. The files are decoded on the load pool's threads while the
// chart is read, each file once however many lines name it, and reach their slots when the
// load finishes; the slots that name one file share its sound or picture.
//
// UI thread, like the devices. The pool's workers touch only the file each was given.

#include "audio/file_load_pool.h"
#include "audio/sound_device.h"
#include "chart/chart_resources.h"
#include "render/display_device.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace zeltra {

class DeviceChartResources final : public ChartResources {
public:
    // The longest the load goes without calling keepWaiting while it waits for its files or
    // hands them to their slots.
    static constexpr int kWaitSliceMs = 10;

    // `reloadRect` reads the chosen Rect file again; `display` may be null (no pictures).
    DeviceChartResources(DisplayDevice* display, SoundDevice& sound, FileLoadPool& pool,
                         std::function<void()> reloadRect = {});
    // Decodes not yet started are dropped.
    ~DeviceChartResources() override;
    DeviceChartResources(const DeviceChartResources&) = delete;
    DeviceChartResources& operator=(const DeviceChartResources&) = delete;

    // Runs at least once while the load finishes and then every kWaitSliceMs at most (the
    // window lets its events run there); false calls the load off. Unset: the load waits for
    // its files without a break.
    std::function<bool()> keepWaiting;

    void RecreateSurfaces() override;
    int64_t FreeDisplayMemory() override { return display_ ? display_->FreeMemory() : 0; }
    void LoadSound(int slot, const std::string& path, float realHiSpeed) override;
    void LoadPicture(int slot, const std::string& path, bool direct) override;
    std::optional<LoadedFiles> FinishLoading() override;
    void ReloadRect() override;

private:
    struct SoundFile;
    struct PictureFile;
    struct SoundLine {
        int slot = 0;
        std::shared_ptr<SoundFile> file; // null: nothing to decode, the slot stays empty
        float realHiSpeed = 1.0f;
    };
    struct PictureLine {
        int slot = 0;
        std::shared_ptr<PictureFile> file;
    };

    // Waits for the pool, calling keepWaiting between slices; false when it said stop.
    bool WaitForFiles();
    // True when the load may go on: the slice is not over, or keepWaiting said so.
    bool ContinueSlice();
    std::nullopt_t CallOff();
    void Forget();

    DisplayDevice* display_;
    SoundDevice& sound_;
    FileLoadPool& pool_;
    std::function<void()> reloadRect_;
    std::unordered_map<std::string, std::shared_ptr<SoundFile>> soundFiles_;
    std::unordered_map<std::string, std::shared_ptr<PictureFile>> pictureFiles_;
    std::vector<SoundLine> soundLines_;
    std::vector<PictureLine> pictureLines_;
    int64_t sliceStartMs_ = 0;
};

} // namespace zeltra
