/*
 * Test double for ChartResources: four of the overrides append a Call to the public list, in call
 * order, for a test to read back. No path is opened, so a missing file also yields a fresh object
 * with fixed numbers.
 */
#pragma once
// A chart-resource fake that "loads" every file it is given and remembers each call.

#include "chart/chart_resources.h"

#include <string>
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
    // Hands out the field below, which a test may change first; this query leaves no entry in
    // calls.
    int64_t FreeDisplayMemory() override { return freeMemory; }
    LoadedSound LoadSound(int slot, const std::string& path, float realHiSpeed) override {
        calls.push_back({"sound", slot, path, false, realHiSpeed});
        return {std::make_shared<ChartSound>(), 1000.0f, 22050};
    }
    LoadedPicture LoadPicture(int slot, const std::string& path, bool direct) override {
        calls.push_back({"picture", slot, path, direct, 0});
        return {std::make_shared<ChartPicture>(), 256, 128};
    }
    void ReloadRect() override { calls.push_back(Call{"rect", -1, "", false, 0}); }

    std::vector<Call> calls;
    int64_t freeMemory = 123456;
};

} // namespace zeltra::test
