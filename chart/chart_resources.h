#pragma once
// What the chart loader needs from the display and sound devices. The device layer implements
// it; tests and the command-line tool use the null or recording versions.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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

// What one load's files came to, each line's in the order the lines asked for them. An empty
// Buffer or Surface: the file could not be decoded.
struct SoundLoad {
    int slot = 0;
    LoadedSound sound;
};
struct PictureLoad {
    int slot = 0;
    LoadedPicture picture;
};
struct LoadedFiles {
    std::vector<SoundLoad> sounds;
    std::vector<PictureLoad> pictures;
    // Picture files found that open neither as a picture nor as a movie, once each: they count
    // as missing.
    std::vector<std::string> unopenedPictures;
};

class ChartResources {
public:
    virtual ~ChartResources() = default;
    // Releases and re-creates the frame surfaces before a load (logs its own lines).
    virtual void RecreateSurfaces() = 0;
    virtual int64_t FreeDisplayMemory() = 0;
    // Asks for the sound file of `slot`, to play at its Frequency x realHiSpeed. It may be
    // decoded later, beside the rest of the load: FinishLoading hands it over.
    virtual void LoadSound(int slot, const std::string& path, float realHiSpeed) = 0;
    // The same for a picture; `direct` is true for ".bmp" names, which the display decodes
    // itself.
    virtual void LoadPicture(int slot, const std::string& path, bool direct) = 0;
    // Every sound and picture line has been read: what the files came to, once all are done.
    // Nothing when the load was called off while it waited for them; the files asked for are
    // then dropped.
    virtual std::optional<LoadedFiles> FinishLoading() = 0;
    // The sides with notes are known now: the skin layout is read again.
    virtual void ReloadRect() = 0;
};

// No display, no sound device: nothing loads, nothing is logged, free memory reads 0.
class NullChartResources final : public ChartResources {
public:
    void RecreateSurfaces() override {}
    int64_t FreeDisplayMemory() override { return 0; }
    void LoadSound(int, const std::string&, float) override {}
    void LoadPicture(int, const std::string&, bool) override {}
    std::optional<LoadedFiles> FinishLoading() override { return LoadedFiles{}; }
    void ReloadRect() override {}
};

} // namespace zeltra
