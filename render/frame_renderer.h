#pragma once
// DrawFrame: one whole frame, composed in the back surface and presented.

#include "engine/engine_ports.h"
#include "render/frame_context.h"

#include <random>

namespace zeltra {

// A seeded generator: frames differ as they should, yet a run can be repeated.
class SeededRandom final : public RandomSource {
public:
    explicit SeededRandom(uint32_t seed = 0x5EED) : engine_(seed) {}
    double Next() override { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }

private:
    std::mt19937 engine_;
};

class FrameRenderer final : public FrameDrawer {
public:
    explicit FrameRenderer(FrameContext& context) : f_(context) {}

    void DrawFrame(int32_t startIndex) override;
    int32_t FieldHeight() override;
    void ComposeBga() override;
    void DrawSoundMonitor(const PlayingSound* sounds, int count) override;

private:
    FrameContext& f_;
};

} // namespace zeltra
