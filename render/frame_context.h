#pragma once
// Everything one frame's drawing reads and writes: the play session, the display's surfaces,
// the skin layout, the sound device's play positions, the key-command message, and the
// frame's own scratch state.

#include "engine/play_session.h"
#include "render/bga_movies.h"
#include "render/display_device.h"
#include "render/rect_layout.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace zeltra {

// The message a key command puts on the playfield for about a second.
struct KeyMessage {
    std::string MessageText;
    bool MessageShown = false;
    int32_t MessageTick = 0;
};

// Numbers in [0, 1) for the flickering gauge end; tests inject fixed ones.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual double Next() = 0;
};

// The gauge percentage text, remade only when the rounded gauge changes.
struct GaugeTextCache {
    int32_t rounded = -1;
    std::string text;
};

struct FrameContext {
    PlaySession& session;
    DisplayDevice& display;
    RectLayout& layout;
    EngineSound& sound;
    KeyMessage& message;
    RandomSource& random;

    // Scratch of one frame: extra width on each side of bar lines, notes and judgements.
    int32_t Stretch = 0;
    bool Blink = false;
    std::array<GaugeTextCache, 2> gaugeText{};
    // Where this frame draws what scrolls (render/drawn_position.h), found once by DrawFrame;
    // a step called on its own draws at the play position.
    std::optional<double> drawnPosition{};
    // Where the movies on show started, kept from frame to frame.
    BgaMovieStarts movieStarts{};

    double DrawnPos() const { return drawnPosition.value_or(session.clock.CurrentPosition); }
    int32_t Now() { return session.ports.ticks.Ticks(); }
    int32_t H() const { return display.state.DispHeight; }
};

} // namespace zeltra
