// skin_gen: draws the default skin image of the playfield.
//
// Usage: skin_gen OUT.bmp
//
// Writes an uncompressed 24-bit BMP. Black (0, 0, 0) is the transparent key colour of every
// sprite, so sprite backgrounds are left black and sprite content never uses pure black; where
// a sprite wants an opaque near-black it uses (1, 1, 1). The output is the same bytes on every
// run.
//
// Two areas at the left edge of the image are fixed, because the player reads them without
// any layout record: the gauge fill at (0, 102)-(99, 111), the gauge frame at (0, 112)-(99, 121)
// (right and bottom exclusive), and the 3 x 5 font from row 122 on, where the glyph of
// character code c is the cell at x = ((c mod 32) - 1) * 3, y = 117 + 5 * (c / 32). Every
// other sprite lies elsewhere; its rectangle is listed below and in the layout files.

#include "glyphs.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// ---------------------------------------------------------------------------------------------
// Pixels and the BMP file

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
};

constexpr Rgb kNearBlack{1, 1, 1};

int Clamp8(int v) {
    return std::clamp(v, 0, 255);
}

Rgb Mix(Rgb a, Rgb b, double t) {
    auto lerp = [t](int x, int y) {
        return Clamp8(static_cast<int>(std::lround(x + (y - x) * t)));
    };
    return {lerp(a.r, b.r), lerp(a.g, b.g), lerp(a.b, b.b)};
}

// Content colours stay off the key colour: a colour that would come out black is lifted to
// the near-black content colour.
Rgb NotKey(Rgb c) {
    if (c.r == 0 && c.g == 0 && c.b == 0)
        return kNearBlack;
    return c;
}

class Image {
public:
    Image(int width, int height)
        : width_(width), height_(height), pixels_(static_cast<size_t>(width * height)) {}

    int width() const { return width_; }
    int height() const { return height_; }

    void Set(int x, int y, Rgb c) {
        if (x < 0 || y < 0 || x >= width_ || y >= height_)
            return;
        pixels_[static_cast<size_t>(y * width_ + x)] = NotKey(c);
    }

    Rgb Get(int x, int y) const {
        if (x < 0 || y < 0 || x >= width_ || y >= height_)
            return {};
        return pixels_[static_cast<size_t>(y * width_ + x)];
    }

    bool IsKey(int x, int y) const {
        const Rgb c = Get(x, y);
        return c.r == 0 && c.g == 0 && c.b == 0;
    }

    void Fill(int x, int y, int w, int h, Rgb c) {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i)
                Set(i, j, c);
    }

private:
    int width_;
    int height_;
    std::vector<Rgb> pixels_;
};

void Put16(std::vector<unsigned char>& out, uint32_t v) {
    out.push_back(static_cast<unsigned char>(v & 0xFF));
    out.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}

void Put32(std::vector<unsigned char>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

bool WriteBmp(const std::string& path, const Image& image) {
    const uint32_t rowBytes = (static_cast<uint32_t>(image.width()) * 3 + 3) & ~3u;
    const uint32_t imageBytes = rowBytes * static_cast<uint32_t>(image.height());
    constexpr uint32_t kHeaderBytes = 14 + 40;
    std::vector<unsigned char> out;
    out.reserve(kHeaderBytes + imageBytes);
    // File header.
    out.push_back('B');
    out.push_back('M');
    Put32(out, kHeaderBytes + imageBytes);
    Put32(out, 0);
    Put32(out, kHeaderBytes);
    // Info header: bottom-up rows, 24 bits per pixel, no compression, 72 dpi.
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(image.width()));
    Put32(out, static_cast<uint32_t>(image.height()));
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0);
    Put32(out, imageBytes);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    for (int y = image.height() - 1; y >= 0; --y) {
        const size_t start = out.size();
        for (int x = 0; x < image.width(); ++x) {
            const Rgb c = image.Get(x, y);
            out.push_back(static_cast<unsigned char>(c.b));
            out.push_back(static_cast<unsigned char>(c.g));
            out.push_back(static_cast<unsigned char>(c.r));
        }
        out.resize(start + rowBytes, 0);
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        return false;
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    file.close();
    return !file.fail();
}

// ---------------------------------------------------------------------------------------------
// Where everything lies in the image

constexpr int kImageWidth = 256;
constexpr int kImageHeight = 256;

struct Box {
    int x;
    int y;
    int w;
    int h;
};

// Fixed areas.
constexpr Box kGaugeFill{0, 102, 99, 9};
constexpr Box kGaugeFrame{0, 112, 99, 9};
// The 3 x 5 font covers rows 122 to 136, columns 0 to 92.

// Note sprites. Each keeps its first and last column black, so that lanes which share their
// border column show the border between two notes.
constexpr Box kWhiteNote{0, 0, 23, 6};
constexpr Box kBlueNote{24, 0, 19, 6};
constexpr Box kTurntableNote{44, 0, 41, 6};
constexpr Box kPedalNote{86, 0, 41, 6};
// The bar line of one side: as wide as the side's lanes together.
constexpr Box kBarLine{0, 8, 183, 1};

// Long notes per lane kind (white key, blue key, turntable), each as wide as its note: the
// body (stretched over the note's length, so every row is alike), the body while held, and
// the tail.
constexpr int kLongNoteKinds = 3;
constexpr Box kLongNoteBody[kLongNoteKinds] = {{0, 52, 23, 4}, {24, 52, 19, 4}, {44, 52, 41, 4}};
constexpr Box kLongNoteHeld[kLongNoteKinds] = {{0, 58, 23, 4}, {24, 58, 19, 4}, {44, 58, 41, 4}};
constexpr Box kLongNoteTail[kLongNoteKinds] = {{0, 64, 23, 6}, {24, 64, 19, 6}, {44, 64, 41, 6}};

// Judgements: the word's outline covers rows 0 to 13, rows 14 and 15 stay clear.
constexpr Box kPoor{0, 12, 54, 16};
constexpr Box kBad{58, 12, 42, 16};
constexpr Box kGood{104, 12, 54, 16};
constexpr Box kGreat{162, 12, 66, 16};
// FGREAT: kFGreatFrames frames of this size, frame k at y + k * h.
constexpr Box kFGreat{128, 32, 66, 16};
constexpr int kFGreatFrames = 4;
// Digits 0 to 9 side by side, digit k at x + k * w.
constexpr Box kDigit{0, 32, 12, 16};
// FAST and SLOW, beside an early or late judgement: the bold letters unscaled, outlined.
constexpr Box kFast{0, 72, 25, 8};
constexpr Box kSlow{28, 72, 25, 8};

// ---------------------------------------------------------------------------------------------
// Gauge

Rgb GaugeColour(int column) {
    // Red at the empty end, through orange, to yellow at the full end.
    const double t = column / 98.0;
    if (t < 0.5)
        return Mix({235, 40, 40}, {255, 140, 30}, t / 0.5);
    return Mix({255, 140, 30}, {255, 235, 70}, (t - 0.5) / 0.5);
}

void DrawGauge(Image& image) {
    // The fill: rows 2 to 6 of the cell, so that drawn over the frame it leaves a dark gap
    // inside the outline. Column 0 and the last column stay clear for the frame's sides.
    const int fillRows = 5;
    for (int row = 0; row < fillRows; ++row) {
        for (int col = 1; col < kGaugeFill.w - 1; ++col) {
            Rgb c = GaugeColour(col);
            if (row == 0)
                c = Mix(c, {255, 255, 255}, 0.55);
            else if (row == 1)
                c = Mix(c, {255, 255, 255}, 0.2);
            else if (row == fillRows - 1)
                c = Mix(c, {0, 0, 0}, 0.35);
            image.Set(kGaugeFill.x + col, kGaugeFill.y + 2 + row, c);
        }
    }

    // The frame: a light outline around a near-black inside, which masks the lanes under the
    // gauge, with a small tick every tenth of the way.
    const Box& f = kGaugeFrame;
    image.Fill(f.x + 1, f.y + 1, f.w - 2, f.h - 2, kNearBlack);
    const Rgb outline{200, 200, 210};
    for (int col = 0; col < f.w; ++col) {
        image.Set(f.x + col, f.y, outline);
        image.Set(f.x + col, f.y + f.h - 1, outline);
    }
    for (int row = 0; row < f.h; ++row) {
        image.Set(f.x, f.y + row, outline);
        image.Set(f.x + f.w - 1, f.y + row, outline);
    }
    for (int col = 9; col < f.w - 1; col += 10) {
        image.Set(f.x + col, f.y + 1, {90, 90, 100});
        image.Set(f.x + col, f.y + f.h - 2, {90, 90, 100});
    }
}

// ---------------------------------------------------------------------------------------------
// The 3 x 5 font

void DrawSmallFont(Image& image) {
    const Rgb ink{235, 235, 240};
    for (int code = 33; code <= 126; ++code) {
        if (code % 32 == 0)
            continue; // the cell would lie left of the image; the player never draws it
        const int x = ((code % 32) - 1) * 3;
        const int y = 117 + 5 * (code / 32);
        const skin::SmallGlyph& glyph = skin::kSmallFont[static_cast<size_t>(code - 33)];
        // Each cell is opaque: the unlit pixels are near-black, so a glyph stays readable over
        // lane lines.
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 3; ++col)
                image.Set(x + col, y + row,
                          glyph[static_cast<size_t>(row)][col] == 'X' ? ink : kNearBlack);
    }
}

// ---------------------------------------------------------------------------------------------
// Notes and bar lines

void DrawNote(Image& image, const Box& b, Rgb highlight, Rgb body, Rgb shade, Rgb edge) {
    for (int row = 0; row < b.h; ++row) {
        Rgb c = body;
        if (row == 0)
            c = highlight;
        else if (row == b.h - 2)
            c = shade;
        else if (row == b.h - 1)
            c = edge;
        for (int col = 1; col < b.w - 1; ++col) {
            // Slightly darker ends give the note a rounded look.
            const bool end = col == 1 || col == b.w - 2;
            image.Set(b.x + col, b.y + row, end ? Mix(c, {0, 0, 0}, 0.25) : c);
        }
    }
}

void DrawPedalNote(Image& image, const Box& b) {
    // A dim outlined note, set apart from the playable notes.
    const Rgb outline{90, 180, 140};
    const Rgb inside{20, 52, 40};
    for (int row = 0; row < b.h; ++row) {
        for (int col = 1; col < b.w - 1; ++col) {
            const bool border = row == 0 || row == b.h - 1 || col == 1 || col == b.w - 2;
            image.Set(b.x + col, b.y + row, border ? outline : inside);
        }
    }
}

// A body row: the note's colour dimmed, darker towards its sides, the border columns left clear
// as the notes leave theirs.
void DrawLongNoteBody(Image& image, const Box& b, Rgb colour, double brightness) {
    for (int col = 1; col < b.w - 1; ++col) {
        const double fromCentre = std::fabs(col - (b.w - 1) / 2.0) / ((b.w - 1) / 2.0);
        const Rgb c = Mix(colour, {0, 0, 0}, 1.0 - brightness * (1.0 - 0.45 * fromCentre));
        for (int row = 0; row < b.h; ++row)
            image.Set(b.x + col, b.y + row, c);
    }
}

void DrawLongNotes(Image& image) {
    struct Colours {
        Rgb highlight, body, shade, edge;
    };
    const Colours kinds[kLongNoteKinds] = {
        {{255, 255, 255}, {222, 222, 230}, {170, 170, 185}, {110, 110, 130}},
        {{170, 205, 255}, {60, 125, 255}, {35, 85, 205}, {20, 50, 145}},
        {{255, 205, 165}, {255, 90, 40}, {210, 60, 20}, {145, 30, 10}},
    };
    for (int k = 0; k < kLongNoteKinds; ++k) {
        const Colours& c = kinds[k];
        DrawLongNoteBody(image, kLongNoteBody[k], c.body, 0.45);
        // Held: lit up towards white.
        DrawLongNoteBody(image, kLongNoteHeld[k], Mix(c.highlight, {255, 255, 255}, 0.3), 1.0);
        // The tail: a note with the shade on top, so that it reads as the body's end.
        DrawNote(image, kLongNoteTail[k], c.edge, c.body, c.body, c.highlight);
    }
}

void DrawBarLine(Image& image, const Box& b) {
    image.Fill(b.x, b.y, b.w, b.h, {150, 150, 160});
}

// ---------------------------------------------------------------------------------------------
// Bold words and digits: 5 x 6 glyphs scaled by two, with a one-pixel outline

using Paint = std::function<Rgb(int x, int row)>; // x in the sprite, row 0 to 11 of the glyph

const skin::BoldGlyph* BoldLetter(char code) {
    for (const skin::BoldLetter& letter : skin::kBoldLetters)
        if (letter.code == code)
            return &letter.rows;
    return nullptr;
}

// Draws the glyph's body, `scale` pixels to a glyph pixel, with its top-left corner at (x, y)
// into `mask`.
void MarkGlyph(std::vector<int>& mask, int maskWidth, int x, int y, const skin::BoldGlyph& g,
               int scale = 2) {
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 5; ++col)
            if (g[static_cast<size_t>(row)][col] == 'X')
                for (int dy = 0; dy < scale; ++dy)
                    for (int dx = 0; dx < scale; ++dx)
                        mask[static_cast<size_t>((y + scale * row + dy) * maskWidth + x +
                                                 scale * col + dx)] = 1;
}

// Draws the glyphs of `mask` (1 marks a body pixel) into the box: bodies painted by `paint`,
// the pixels around them in `outline`.
void DrawMask(Image& image, const Box& b, const std::vector<int>& mask, int bodyTop,
              const Paint& paint, Rgb outline) {
    auto body = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < b.w && y < b.h && mask[static_cast<size_t>(y * b.w + x)];
    };
    for (int y = 0; y < b.h; ++y) {
        for (int x = 0; x < b.w; ++x) {
            if (body(x, y)) {
                image.Set(b.x + x, b.y + y, paint(x, y - bodyTop));
                continue;
            }
            bool near = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    near = near || body(x + dx, y + dy);
            if (near)
                image.Set(b.x + x, b.y + y, outline);
        }
    }
}

constexpr int kBodyTop = 1;      // glyph bodies cover rows 1 to 12, their outline rows 0 to 13
constexpr int kLetterPitch = 12; // 10 columns of letter, 2 of space
constexpr int kWordLeft = 3;     // first body column of a word

void DrawWord(Image& image, const Box& b, std::string_view word, const Paint& paint, Rgb outline) {
    std::vector<int> mask(static_cast<size_t>(b.w * b.h), 0);
    int x = kWordLeft;
    for (const char c : word) {
        if (const skin::BoldGlyph* g = BoldLetter(c))
            MarkGlyph(mask, b.w, x, kBodyTop, *g);
        x += kLetterPitch;
    }
    DrawMask(image, b, mask, kBodyTop, paint, outline);
}

// A vertical gradient from `top` to `bottom` over the 12 rows of a glyph, with a bright first
// row.
Paint Gradient(Rgb top, Rgb bottom) {
    return [top, bottom](int, int row) {
        const Rgb c = Mix(top, bottom, std::clamp(row / 11.0, 0.0, 1.0));
        return row == 0 ? Mix(c, {255, 255, 255}, 0.5) : c;
    };
}

Rgb Hue(double degrees) {
    const double h = std::fmod(std::fmod(degrees, 360.0) + 360.0, 360.0) / 60.0;
    const double x = 1.0 - std::fabs(std::fmod(h, 2.0) - 1.0);
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(h)) {
    case 0:
        r = 1, g = x;
        break;
    case 1:
        r = x, g = 1;
        break;
    case 2:
        g = 1, b = x;
        break;
    case 3:
        g = x, b = 1;
        break;
    case 4:
        r = x, b = 1;
        break;
    default:
        r = 1, b = x;
        break;
    }
    return {static_cast<int>(std::lround(255 * r)), static_cast<int>(std::lround(255 * g)),
            static_cast<int>(std::lround(255 * b))};
}

void DrawJudgements(Image& image) {
    DrawWord(image, kPoor, "POOR", Gradient({255, 200, 190}, {220, 40, 40}), {90, 0, 0});
    DrawWord(image, kBad, "BAD", Gradient({240, 200, 255}, {160, 70, 230}), {55, 0, 85});
    DrawWord(image, kGood, "GOOD", Gradient({200, 255, 200}, {40, 195, 60}), {0, 65, 15});
    DrawWord(image, kGreat, "GREAT", Gradient({255, 255, 190}, {250, 180, 0}), {105, 55, 0});

    // FGREAT: a rainbow that runs along the word from frame to frame, pale at the top, with a
    // white glint that sweeps across.
    for (int k = 0; k < kFGreatFrames; ++k) {
        const Box frame{kFGreat.x, kFGreat.y + k * kFGreat.h, kFGreat.w, kFGreat.h};
        const int glint = kWordLeft + k * 15;
        const Paint paint = [k, glint](int x, int row) {
            Rgb c = Hue(x * 6.0 - k * 90.0);
            c = Mix(c, {255, 255, 255}, 0.55 - row * 0.04);
            const int d = (x - glint) - (11 - row) / 2;
            if (d >= 0 && d < 4)
                c = Mix(c, {255, 255, 255}, 0.85);
            return c;
        };
        DrawWord(image, frame, "GREAT", paint, {35, 25, 95});
    }
}

// A word of unscaled letters 6 columns apart, outlined, in a gradient over its 6 rows.
void DrawSmallWord(Image& image, const Box& b, std::string_view word, Rgb top, Rgb bottom,
                   Rgb outline) {
    std::vector<int> mask(static_cast<size_t>(b.w * b.h), 0);
    int x = 1;
    for (const char c : word) {
        if (const skin::BoldGlyph* g = BoldLetter(c))
            MarkGlyph(mask, b.w, x, 1, *g, 1);
        x += 6;
    }
    const Paint paint = [top, bottom](int, int row) {
        const Rgb c = Mix(top, bottom, std::clamp(row / 5.0, 0.0, 1.0));
        return row == 0 ? Mix(c, {255, 255, 255}, 0.4) : c;
    };
    DrawMask(image, b, mask, 1, paint, outline);
}

void DrawTimings(Image& image) {
    DrawSmallWord(image, kFast, "FAST", {170, 225, 255}, {40, 140, 255}, {0, 30, 90});
    DrawSmallWord(image, kSlow, "SLOW", {255, 200, 170}, {255, 80, 40}, {90, 15, 0});
}

void DrawDigits(Image& image) {
    const Paint paint = Gradient({255, 255, 255}, {110, 190, 255});
    for (int d = 0; d < 10; ++d) {
        const Box cell{kDigit.x + d * kDigit.w, kDigit.y, kDigit.w, kDigit.h};
        std::vector<int> mask(static_cast<size_t>(cell.w * cell.h), 0);
        MarkGlyph(mask, cell.w, 1, kBodyTop, skin::kBoldDigits[static_cast<size_t>(d)]);
        DrawMask(image, cell, mask, kBodyTop, paint, {0, 35, 95});
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: skin_gen OUT.bmp\n");
        return 2;
    }
    Image image(kImageWidth, kImageHeight);
    DrawGauge(image);
    DrawSmallFont(image);
    DrawNote(image, kWhiteNote, {255, 255, 255}, {222, 222, 230}, {170, 170, 185}, {110, 110, 130});
    DrawNote(image, kBlueNote, {170, 205, 255}, {60, 125, 255}, {35, 85, 205}, {20, 50, 145});
    DrawNote(image, kTurntableNote, {255, 205, 165}, {255, 90, 40}, {210, 60, 20}, {145, 30, 10});
    DrawPedalNote(image, kPedalNote);
    DrawBarLine(image, kBarLine);
    DrawLongNotes(image);
    DrawJudgements(image);
    DrawDigits(image);
    DrawTimings(image);
    if (!WriteBmp(argv[1], image)) {
        std::fprintf(stderr, "skin_gen: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
