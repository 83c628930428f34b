#pragma once
// An off-screen drawing surface on a Format_RGB32 QImage, with the operations the frame drawing
// uses: plain, colour-keyed and scaled copies, colour fills, and lines, boxes and text through
// QPainter. Every colour is a colour value (red + 256 green + 65536 blue). UI thread only.

#include "chart/chart_resources.h"

#include <QFont>
#include <QImage>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QPainter;

namespace zeltra {

// Right and bottom are exclusive.
struct SurfaceRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;

    int32_t Width() const { return Right - Left; }
    int32_t Height() const { return Bottom - Top; }
    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    bool operator==(const SurfaceRect&) const = default;
};

// Interior of DrawBox.
inline constexpr int kFillSolid = 0;
inline constexpr int kFillNone = 1;
inline constexpr int kFillDiagCross = 7;

// A chart's picture slots hold these directly, hence the ChartPicture base; a movie's slot
// holds one whose pixels change (render/movie_surface.h).
class Surface : public ChartPicture {
public:
    Surface() = default;                     // 0 x 0: every copy to or from it draws nothing
    Surface(int width, int height);          // filled black
    explicit Surface(const QImage& picture); // converted to RGB32; alpha is dropped, not composed
    Surface(Surface&&) noexcept = default;
    Surface& operator=(Surface&&) noexcept = default;
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    int width() const { return image_.width(); }
    int height() const { return image_.height(); }
    bool IsNull() const { return image_.isNull(); }
    SurfaceRect Bounds() const { return {0, 0, width(), height()}; }
    const QImage& image() const { return image_; }

    // Runs `paint` with a painter on this surface, antialiasing off (e.g. to copy a decoded
    // picture in). Does nothing on a 0 x 0 surface.
    void WithPainter(const std::function<void(QPainter&)>& paint);

    // Fills the part of `rect` that lies on the surface. False when that part is empty.
    bool ColorFill(const SurfaceRect& rect, int32_t colour);

    // Copies `srcRect` of `source` with its top-left corner at (x, y). Keyed copies skip the
    // source pixels that are black. A copy that would not lie wholly inside both surfaces, or
    // whose source is null or rectangle empty, draws nothing and returns false.
    bool BltFast(int x, int y, const Surface* source, const SurfaceRect& srcRect, bool keyed);
    // The same, scaled from `srcRect` onto `dstRect` with nearest-pixel sampling (each
    // destination pixel takes the source pixel under its centre).
    bool Blt(const SurfaceRect& dstRect, const Surface* source, const SurfaceRect& srcRect,
             bool keyed);

    // The source colour key is always black; callers that check it read it here. The `keyed`
    // argument of the copies decides whether black is skipped.
    void SetColorKey(bool on) { colorKey_ = on; }
    bool ColorKey() const { return colorKey_; }

    // Drawing state for lines, boxes and text.
    void SetForeColor(int32_t colour) { foreColor_ = colour; }
    int32_t ForeColor() const { return foreColor_; }
    void SetFillColor(int32_t colour) { fillColor_ = colour; }
    int32_t FillColor() const { return fillColor_; }
    void SetFillStyle(int style) { fillStyle_ = style; }
    int FillStyle() const { return fillStyle_; }
    void SetDrawWidth(int width) { drawWidth_ = width; }
    int DrawWidth() const { return drawWidth_; }
    void SetFont(const QFont& font) { font_ = font; }
    const QFont& Font() const { return font_; }
    void SetFontTransparency(bool transparent) { fontTransparent_ = transparent; }
    bool FontTransparency() const { return fontTransparent_; }
    void SetFontBackColor(int32_t colour) { fontBackColor_ = colour; }
    int32_t FontBackColor() const { return fontBackColor_; }

    // A line in the fore colour, DrawWidth thick; the end point itself is not drawn.
    void DrawLine(int x1, int y1, int x2, int y2);
    // The box covering columns left to right - 1 and rows top to bottom - 1: outline in the fore
    // colour, interior per the fill style in the fill colour (the hatch leaves its gaps as they
    // were).
    void DrawBox(int left, int top, int right, int bottom);
    // One line of UTF-8 text with its cell's top-left corner at (x, y), in the fore colour; an
    // opaque text first fills its cell with the font back colour. Text needs a QGuiApplication
    // (Qt's font database does): without one nothing is drawn and the result is false.
    bool DrawText(int x, int y, const std::string& text);

    // The colour value at (x, y); -1 outside the surface.
    int32_t Pixel(int x, int y) const;

protected:
    // For a surface whose pixels come from elsewhere; the size stays.
    QImage& MutableImage() { return image_; }

private:
    QImage image_;
    bool colorKey_ = false;
    int32_t foreColor_ = 0;
    int32_t fillColor_ = 0;
    int fillStyle_ = kFillNone;
    int drawWidth_ = 1;
    QFont font_;
    bool fontTransparent_ = true;
    int32_t fontBackColor_ = 0xFFFFFF;
    // Reused between copies so that per-frame copies do not allocate.
    std::vector<uint32_t> overlapScratch_;
    std::vector<int32_t> columnScratch_;
};

} // namespace zeltra
