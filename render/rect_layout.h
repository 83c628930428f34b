#pragma once
// The skin layout tables a Rect file fills, and the reading of its records.

#include "render/surface.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zeltra {

// Sprite rectangles in the skin image are surface rectangles (right and bottom exclusive).
using LayoutRect = SurfaceRect;

struct LaneEntry {
    int32_t ObjIndex = 0;
    int32_t X = 0;
    int16_t Style = 0;
    bool operator==(const LaneEntry&) const = default;
};

struct SpriteSize {
    int32_t OffsetY = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    bool operator==(const SpriteSize&) const = default;
};

// The pictures of a long note on one kind of lane; an empty rectangle where the Rect file gives
// none (the body then takes the lane's note picture, stretched).
struct LongNotePictures {
    LayoutRect Body;
    LayoutRect HeldBody; // while the lane's key holds the note
    LayoutRect Tail;
    bool operator==(const LongNotePictures&) const = default;
};

// Lane kinds of the long-note pictures: white keys (lanes x1, x3, x5, x9), blue keys (x2, x4,
// x8) and the turntable (x6). Channels 17 and 27 have none.
enum class LongNoteLaneKind { White, Blue, Turntable, None };
LongNoteLaneKind LongNoteLaneKindOf(int32_t channel);
inline constexpr size_t kLongNoteLaneKinds = 3;

enum class TimingPicture : size_t { Fast, Slow };

struct BgaPlacement {
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    bool operator==(const BgaPlacement&) const = default;
};

// Tables keep their values from one Rect file to the next unless a load resets them.
struct RectLayout {
    std::array<LaneEntry, 256> LaneLayout{};
    std::array<LayoutRect, 256> ObjSource{};
    std::array<SpriteSize, 256> ObjSize{};
    // By LongNoteLaneKind; reset at the start of every load, since they address that file's
    // skin image.
    std::array<LongNotePictures, kLongNoteLaneKinds> LongNoteSource{};
    std::array<LayoutRect, 4> JudgeSource{}; // POOR, BAD, GOOD, GREAT
    std::array<int32_t, 5> JudgeWidth{};     // [4] is FGREAT
    std::array<int32_t, 5> JudgeHeight{};
    std::vector<LayoutRect> FGreatFrames;
    int32_t FGreatFrameCount = 0;
    // FAST and SLOW beside an early or late judgement, by TimingPicture; reset at every load
    // like the long-note pictures. An empty one is written in the skin font instead.
    std::array<LayoutRect, 2> TimingSource{};
    std::array<LayoutRect, 10> DigitSource{};
    int32_t DigitWidth = 0;
    std::array<LayoutRect, 127> GlyphSource{}; // codes 33 to 126
    std::array<LayoutRect, 2> GaugeSource{};   // fill, frame
    BgaPlacement BgaRect;
    bool BgaRectSet = false;
};

// Far beyond any skin image or screen, and small enough that every sum the layout and the
// renderer make of a few such numbers stays within 32 bits.
inline constexpr int32_t kRectNumberLimit = 1'000'000;

// What a record asks of the display while the file is read, in file order.
struct RectFileActions {
    std::function<void()> fullScreen;                  // "FUL"
    std::function<void(const std::string&)> skinImage; // "FIL": the name as written
    // A record with a number beyond kRectNumberLimit: it applies with that number held at the
    // limit.
    std::function<void(std::string_view)> numberClamped;
};

// Splits at CR LF, lone CR or lone LF and applies every record to `layout` in file order.
// Returns how many lines were records of a kind the file knows.
int ApplyRectRecords(std::string_view text, RectLayout& layout, const RectFileActions& actions);

// The fixed cells of the 3 x 5 font and the gauge sprites every skin image holds.
void FillGlyphSource(RectLayout& layout);
void FillGaugeSource(RectLayout& layout);

} // namespace zeltra
