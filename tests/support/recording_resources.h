#pragma once
// A chart-resource fake that "loads" every file it is given and remembers each call.

#include "chart/chart_resources.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace zeltra::test {

class RecordingChartResources final : public ChartResources {
public:
    struct Call {
        std::string kind; // "surfaces", "sound", "picture", "rect"
        int slot = -1;
        std::string path;
        bool direct = false;
        float speed = 0;
    };

    void RecreateSurfaces() override { calls.push_back(Call{"surfaces", -1, "", false, 0}); }
    int64_t FreeDisplayMemory() override { return freeMemory; }
    void LoadSound(int slot, const std::string& path, float realHiSpeed) override {
        calls.push_back({"sound", slot, path, false, realHiSpeed});
        files_.sounds.push_back({slot, {std::make_shared<ChartSound>(), 1000.0f, 22050}});
    }
    void LoadPicture(int slot, const std::string& path, bool direct) override {
        calls.push_back({"picture", slot, path, direct, 0});
        if (std::find(unopened.begin(), unopened.end(), path) != unopened.end()) {
            files_.pictures.push_back({slot, {}});
            files_.unopenedPictures.push_back(path);
            return;
        }
        files_.pictures.push_back({slot, {std::make_shared<ChartPicture>(), 256, 128}});
    }
    std::optional<LoadedFiles> FinishLoading() override {
        LoadedFiles files = std::exchange(files_, {});
        if (whileWaiting && !whileWaiting())
            return std::nullopt;
        return files;
    }
    void ReloadRect() override { calls.push_back(Call{"rect", -1, "", false, 0}); }

    std::vector<Call> calls;
    // What runs while the load waits for its files, as the window's events would; false calls
    // the load off.
    std::function<bool()> whileWaiting;
    int64_t freeMemory = 123456;
    // Picture files that open as nothing.
    std::vector<std::string> unopened;

private:
    LoadedFiles files_;
};

} // namespace zeltra::test
