/*
 * Carries a chart's sounds and pictures from file paths to device slots in two phases. LoadSound
 * and LoadPicture submit a decode the first time a file is named and note one line per call.
 * FinishLoading waits for the pool, then walks those lines in order and hands the results over on
 * the calling thread. When keepWaiting returns false in either step, CallOff drops the whole load
 * and empties the slots.
 */
#include "render/device_chart_resources.h"

#include "audio/sound_decoder.h"

#include <chrono>

namespace zeltra {

namespace {

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

// Written by one worker; read on the UI thread once the pool is idle.
struct DeviceChartResources::SoundFile {
    std::shared_ptr<const DecodedSound> sound;
};

struct DeviceChartResources::PictureFile {
    std::string path;
    DisplayDevice::ChartPictureFile decoded; // written by one worker
    // UI thread: the surface made from it, once, for every slot that names the file.
    bool made = false;
    LoadedPicture picture;
};

DeviceChartResources::DeviceChartResources(DisplayDevice* display, SoundDevice& sound,
                                           FileLoadPool& pool, std::function<void()> reloadRect)
    : display_(display), sound_(sound), pool_(pool), reloadRect_(std::move(reloadRect)) {}

DeviceChartResources::~DeviceChartResources() {
    // After a finished or called-off load the maps are empty, so the pool is then left alone.
    if (!soundFiles_.empty() || !pictureFiles_.empty())
        pool_.Cancel();
}

void DeviceChartResources::RecreateSurfaces() {
    // A new load starts from empty slots.
    sound_.ClearSlots();
    if (display_) {
        display_->ForgetChartPictures();
        display_->CreateSurfaces();
    }
}

void DeviceChartResources::LoadSound(int slot, const std::string& path, float realHiSpeed) {
    std::shared_ptr<SoundFile> file;
    if (sound_.IsOpen()) {
        std::shared_ptr<SoundFile>& known = soundFiles_[path];
        if (!known) {
            known = std::make_shared<SoundFile>();
            // The task holds its own share of the record, so the worker can still write to it
            // after Forget has emptied the maps.
            pool_.Submit([file = known, path] { file->sound = SoundDecoder::Decode(path); });
        }
        file = known;
    }
    // Noted even without a file, so FinishLoading still reports the slot, with a default
    // LoadedSound.
    soundLines_.push_back({slot, std::move(file), realHiSpeed});
}

void DeviceChartResources::LoadPicture(int slot, const std::string& path, bool direct) {
    std::shared_ptr<PictureFile> file;
    if (display_)
        display_->RememberChartPicture(slot, path, direct);
    if (display_ && display_->HasDevice()) {
        // The prefix keeps the two decode modes apart: a.bmp asked for both ways becomes B:a.bmp
        // and -:a.bmp and is decoded twice.
        std::shared_ptr<PictureFile>& known = pictureFiles_[(direct ? "B:" : "-:") + path];
        if (!known) {
            known = std::make_shared<PictureFile>();
            known->path = path;
            // BgaSrcRect is captured by value on this thread, so the worker does not reach into
            // the display's state.
            pool_.Submit([file = known, path, direct, square = display_->state.BgaSrcRect] {
                file->decoded = DisplayDevice::DecodeChartPicture(path, direct, square);
            });
        }
        file = known;
    }
    pictureLines_.push_back({slot, std::move(file)});
}

bool DeviceChartResources::WaitForFiles() {
    if (!keepWaiting) {
        pool_.WaitIdle();
        return true;
    }
    // Once at least, so that a stop or a request made meanwhile is seen however quick the
    // files were.
    do {
        if (!keepWaiting())
            return false;
    } while (!pool_.WaitIdle(std::chrono::milliseconds(kWaitSliceMs)));
    sliceStartMs_ = NowMs();
    return true;
}

bool DeviceChartResources::ContinueSlice() {
    // Cheap enough to call after each line: keepWaiting runs only once 10 ms have gone by, and the
    // new slice starts after it returns, so its own time is not counted.
    if (!keepWaiting || NowMs() - sliceStartMs_ < kWaitSliceMs)
        return true;
    if (!keepWaiting())
        return false;
    sliceStartMs_ = NowMs();
    return true;
}

std::optional<LoadedFiles> DeviceChartResources::FinishLoading() {
    if (!WaitForFiles())
        return CallOff();
    LoadedFiles files;
    files.sounds.reserve(soundLines_.size());
    for (const SoundLine& line : soundLines_) {
        LoadedSound sound;
        if (line.file)
            sound = sound_.SetSlotSound(line.slot, line.file->sound, line.realHiSpeed);
        files.sounds.push_back({line.slot, std::move(sound)});
        if (!ContinueSlice())
            return CallOff();
    }
    files.pictures.reserve(pictureLines_.size());
    for (const PictureLine& line : pictureLines_) {
        LoadedPicture picture;
        if (line.file) {
            PictureFile& file = *line.file;
            // The first line that names the record makes the surface; later lines copy the same
            // LoadedPicture, and a path that gave no surface is listed once per record.
            if (!file.made) {
                // A line has a file only when display_ was set, so no null test is needed here.
                file.picture =
                    DisplayDevice::ChartPictureSurface(file.decoded, display_->state.BgaSrcRect);
                if (!file.picture.Surface)
                    files.unopenedPictures.push_back(file.path);
                // Dropped at once, so that decoded data does not pile up beside the surfaces.
                file.decoded = {};
                file.made = true;
            }
            picture = file.picture;
        }
        files.pictures.push_back({line.slot, std::move(picture)});
        if (!ContinueSlice())
            return CallOff();
    }
    Forget();
    return files;
}

std::nullopt_t DeviceChartResources::CallOff() {
    // Comes first, so that decodes still queued do not run for records that are about to be
    // forgotten.
    pool_.Cancel();
    Forget();
    // Whatever reached a slot goes too: nothing of this chart stays.
    sound_.ClearSlots();
    if (display_)
        display_->ForgetChartPictures();
    return std::nullopt;
}

void DeviceChartResources::Forget() {
    soundFiles_.clear();
    pictureFiles_.clear();
    soundLines_.clear();
    pictureLines_.clear();
}

void DeviceChartResources::ReloadRect() {
    if (reloadRect_)
        reloadRect_();
}

} // namespace zeltra
