#pragma once
// What the chart loader needs from the display and sound devices. The device layer implements
// it; tests and the command-line tool use the null or recording versions.

#include <cstdint>
#include <memory>
#include <string>

namespace zeltra {

// Opaque handles to a loaded sound buffer and picture surface; the device layer derives from them.
class ChartSound {
public:
    virtual ~ChartSound() = default;
};
class ChartPicture {
public:
    virtual ~ChartPicture() = default;
};

struct LoadedSound {
    std::shared_ptr<ChartSound> Buffer;
    float Bytes = 0;       // data length in bytes of the file's own format
    int32_t Frequency = 0; // the file's own sample rate
};

struct LoadedPicture {
    std::shared_ptr<ChartPicture> Surface;
    int32_t Width = 0;
    int32_t Height = 0;
};

class ChartResources {
public:
    virtual ~ChartResources() = default;
    // Releases and re-creates the frame surfaces before a load (logs its own lines).
    virtual void RecreateSurfaces() = 0;
    virtual int64_t FreeDisplayMemory() = 0;
    // Loads the sound file into `slot` and sets its rate to Frequency x realHiSpeed.
    // An empty Buffer means the file could not be decoded.
    virtual LoadedSound LoadSound(int slot, const std::string& path, float realHiSpeed) = 0;
    // `direct` is true for ".bmp" names, which the display decodes itself.
    virtual LoadedPicture LoadPicture(int slot, const std::string& path, bool direct) = 0;
    // Every sound and picture line has been read: loads still running finish before this returns.
    virtual void FinishLoading() {}
    // The sides with notes are known now: the skin layout is read again.
    virtual void ReloadRect() = 0;
};

// No display, no sound device: nothing loads, nothing is logged, free memory reads 0.
class NullChartResources final : public ChartResources {
public:
    void RecreateSurfaces() override {}
    int64_t FreeDisplayMemory() override { return 0; }
    LoadedSound LoadSound(int, const std::string&, float) override { return {}; }
    LoadedPicture LoadPicture(int, const std::string&, bool) override { return {}; }
    void ReloadRect() override {}
};

} // namespace zeltra
