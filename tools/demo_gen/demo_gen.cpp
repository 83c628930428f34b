// demo_gen: writes the sounds and pictures of the bundled demo chart.
//
// Usage: demo_gen OUT_DIR
//
// Every file is synthesized or drawn here, so the demo needs no binary assets in the
// repository. The output is deterministic: the noise sources use fixed seeds, and a run
// produces the same bytes every time.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kSampleRate = 44100;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
// The chart stacks drums, bass and up to three lead notes at once; every sound is scaled down
// by this much so that the mix keeps its peaks below full scale.
constexpr double kHeadroom = 0.7;

using Bytes = std::vector<unsigned char>;
using Samples = std::vector<double>;

// WAV and BMP store numbers low byte first; shifting the value out byte by byte gives that order
// on any host. 0x1234 becomes 0x34, 0x12.
void put16(Bytes& out, std::uint16_t v) {
    out.push_back(static_cast<unsigned char>(v & 0xFF));
    out.push_back(static_cast<unsigned char>(v >> 8));
}

void put32(Bytes& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>((v >> (8 * i)) & 0xFF));
}

void putTag(Bytes& out, std::string_view tag) {
    out.insert(out.end(), tag.begin(), tag.end());
}

bool writeFile(const fs::path& path, const Bytes& data) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        return false;
    file.write(reinterpret_cast<const char*>(data.data()),
               static_cast<std::streamsize>(data.size()));
    // Closing flushes the buffered bytes, so an error that shows up only then still sets the fail
    // state tested below; leaving it to the destructor would lose it.
    file.close();
    return !file.fail();
}

// ---------------------------------------------------------------------------------------------
// Sound synthesis

// Small xorshift generator; each sound seeds its own so the files do not depend on the order
// in which they are made.
class Noise {
public:
    // Zero must be replaced: shifts and XORs of zero give zero, so the generator would return -1.0
    // for ever.
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1u) {}

    // Uniform in [-1, 1].
    double next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // The state runs from 1 to 4294967295 and is divided by half of that maximum, which gives
        // 0 to 2 before the shift down by 1.
        return static_cast<double>(state_) / 2147483647.5 - 1.0;
    }

private:
    std::uint32_t state_;
};

// One-pole low-pass filter; the high-pass output is the input minus the low-pass output.
class OnePole {
public:
    // The coefficient is the share of the gap to the input that the state closes in one sample:
    // about 0.157 at 1200 Hz and 0.604 at 6500 Hz.
    explicit OnePole(double cutoffHz) : coeff_(1.0 - std::exp(-kTwoPi * cutoffHz / kSampleRate)) {}

    double lowPass(double x) {
        state_ += coeff_ * (x - state_);
        return state_;
    }
    // This moves the same state as lowPass, so a filter object takes one call per sample, of one
    // kind or the other; two calls would advance it twice.
    double highPass(double x) { return x - lowPass(x); }

private:
    double coeff_;
    double state_ = 0.0;
};

int sampleCount(double seconds) {
    return static_cast<int>(std::lround(seconds * kSampleRate));
}

double timeOf(int i) {
    return static_cast<double>(i) / kSampleRate;
}

// Scales the sound to the given peak (before headroom) and ramps its last few milliseconds
// down to silence, so that a sound cut off by its own length does not click.
void finish(Samples& s, double peak) {
    // The peak is measured first, so the make functions need no exact level of their own. A peak
    // of 0.5 is scaled to 0.5 * 0.7 = 0.35.
    double maxAbs = 0.0;
    for (double v : s)
        maxAbs = std::max(maxAbs, std::abs(v));
    // A silent buffer stays as it is; dividing by its zero peak would turn every sample into NaN.
    if (maxAbs > 0.0) {
        for (double& v : s)
            v *= peak * kHeadroom / maxAbs;
    }
    // Counts back from the end: the last sample is multiplied by 0, the one before by 1/265, and
    // so on. The limit by size keeps the index in range for very short sounds.
    const int fade = std::min<int>(sampleCount(0.006), static_cast<int>(s.size()));
    for (int i = 0; i < fade; ++i)
        s[s.size() - 1 - i] *= static_cast<double>(i) / fade;
}

// Inharmonic square partials: the metallic part of hi-hats and cymbals.
double metal(double t) {
    // Each partial adds +1 or -1, so the average stays within -1 to 1. The factor 1.47 below puts
    // the lowest at about 302 Hz and the highest at 1176 Hz.
    static constexpr std::array<double, 6> partials = {205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
    double sum = 0.0;
    for (double f : partials)
        sum += std::sin(kTwoPi * f * 1.47 * t) >= 0.0 ? 1.0 : -1.0;
    return sum / static_cast<double>(partials.size());
}

Samples makeKick() {
    Samples s(sampleCount(0.4));
    Noise noise(0x4B1C4u);
    double phase = 0.0;
    for (int i = 0; i < static_cast<int>(s.size()); ++i) {
        const double t = timeOf(i);
        const double freq = 46.0 + 115.0 * std::exp(-t / 0.035);
        // The phase is summed sample by sample because the frequency changes; multiplying the
        // current frequency by t instead would give the wrong pitch during the fall from 161 Hz to
        // 46 Hz.
        phase += kTwoPi * freq / kSampleRate;
        const double body = std::sin(phase) * std::exp(-t / 0.11);
        const double click = noise.next() * std::exp(-t / 0.0025) * 0.35;
        s[i] = std::tanh(1.6 * (body + click));
    }
    finish(s, 0.5);
    return s;
}

Samples makeSnare() {
    Samples s(sampleCount(0.28));
    Noise noise(0x5A4E3u);
    OnePole filter(1200.0);
    for (int i = 0; i < static_cast<int>(s.size()); ++i) {
        const double t = timeOf(i);
        const double tone =
            (0.65 * std::sin(kTwoPi * 188.0 * t) + 0.35 * std::sin(kTwoPi * 331.0 * t)) *
            std::exp(-t / 0.045);
        const double rattle = filter.highPass(noise.next()) * std::exp(-t / 0.075);
        s[i] = 0.55 * tone + 0.8 * rattle;
    }
    finish(s, 0.45);
    return s;
}

// decay is the time in seconds in which the level falls to 1/e. With seconds = 0.1 and decay =
// 0.018 about 0.4 % is left at the end; 0.4 and 0.11 leave about 2.6 %.
Samples makeHat(double seconds, double decay, std::uint32_t seed, double peak) {
    Samples s(sampleCount(seconds));
    Noise noise(seed);
    // Two filters in series cut the lows twice as steeply as one. They must be separate objects
    // since each keeps its own state.
    OnePole first(6500.0);
    OnePole second(6500.0);
    for (int i = 0; i < static_cast<int>(s.size()); ++i) {
        const double t = timeOf(i);
        const double raw = 0.65 * noise.next() + 0.35 * metal(t);
        s[i] = second.highPass(first.highPass(raw)) * std::exp(-t / decay);
    }
    finish(s, peak);
    return s;
}

Samples makeCrash() {
    Samples s(sampleCount(1.4));
    Noise noise(0xC7A54u);
    OnePole filter(3800.0);
    OnePole body(9000.0);
    for (int i = 0; i < static_cast<int>(s.size()); ++i) {
        const double t = timeOf(i);
        const double raw = 0.7 * noise.next() + 0.3 * metal(t * 1.13);
        // The exponential alone would still be at 6 % after 1.4 s; the linear factor brings it to
        // zero there and must use the same length as sampleCount above.
        const double env = std::exp(-t / 0.5) * (1.0 - t / 1.4);
        s[i] = body.lowPass(filter.highPass(raw)) * env;
    }
    finish(s, 0.3);
    return s;
}

// A short record scratch: a buzzy tone sweeping up or down under band-limited noise.
Samples makeScratch(bool up) {
    const double seconds = 0.22;
    Samples s(sampleCount(seconds));
    Noise noise(up ? 0x5C0u : 0x5C1u);
    OnePole low(2500.0);
    OnePole high(400.0);
    double phase = 0.0;
    for (int i = 0; i < static_cast<int>(s.size()); ++i) {
        const double t = timeOf(i);
        const double x = t / seconds;
        const double sweep = up ? x : 1.0 - x;
        // Four to the power of sweep spans two octaves, 260 Hz to 1040 Hz, at an even musical
        // pace: halfway the pitch is 520 Hz, one octave from either end.
        const double freq = 260.0 * std::pow(4.0, sweep);
        phase += kTwoPi * freq / kSampleRate;
        double tone = 0.0;
        for (int k = 1; k <= 6; ++k)
            tone += std::sin(k * phase) / k;
        const double hiss = high.highPass(low.lowPass(noise.next()));
        const double env = std::sin(std::numbers::pi * x);
        s[i] = (0.6 * tone + 0.9 * hiss) * env * env;
    }
    finish(s, 0.35);
    return s;
}

// Note 69 is A at 440 Hz and 12 notes make an octave, so note 81 gives 880 Hz and note 29 about
// 43.7 Hz.
double midiFrequency(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

Samples makeBass(int note) {
    const double freq = midiFrequency(note);
    Samples s(sampleCount(0.32));
    for (int i = 0; i < static_cast<int>(s.size()); ++i) {
        const double t = timeOf(i);
        const double w = kTwoPi * freq * t;
        const double tone = std::sin(w) + 0.35 * std::sin(2.0 * w) + 0.15 * std::sin(3.0 * w);
        const double attack = std::min(1.0, t / 0.004);
        s[i] = std::tanh(1.2 * tone) * attack * std::exp(-t / 0.14);
    }
    finish(s, 0.32);
    return s;
}

// Plucked synth lead: two slightly detuned band-limited saw waves whose upper harmonics fade
// faster than the fundamental.
Samples makeLead(int note) {
    const double freq = midiFrequency(note);
    const double seconds = 0.5;
    Samples s(sampleCount(seconds));
    // Keeps the harmonics below about 18 kHz, as those above half the sample rate would alias;
    // 1.01 leaves room for the detuning. Note 84 (1046.5 Hz) allows 17, so the cap of 14 applies;
    // note 88 would get 13.
    const int harmonics = std::min(14, static_cast<int>(18000.0 / (freq * 1.01)));
    const std::array<double, 2> detune = {0.9971, 1.0029};
    for (int i = 0; i < static_cast<int>(s.size()); ++i) {
        const double t = timeOf(i);
        double tone = 0.0;
        for (double d : detune) {
            const double w = kTwoPi * freq * d * t;
            // The first harmonic has no decay here. The 14th falls to 1/e in about 11 ms, so the
            // tone starts bright and soon turns mellow.
            for (int k = 1; k <= harmonics; ++k)
                tone += std::sin(k * w) / k * std::exp(-(k - 1) * t * 7.0);
        }
        const double attack = std::min(1.0, t / 0.006);
        const double sustain = 0.55 + 0.45 * std::exp(-t / 0.08);
        const double release = t < 0.34 ? 1.0 : std::max(0.0, (seconds - t) / (seconds - 0.34));
        s[i] = tone * attack * sustain * release;
    }
    finish(s, 0.26);
    return s;
}

Bytes encodeWav(const Samples& samples) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    Bytes out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    // The RIFF size leaves out the eight bytes of the tag and of this field itself: 44 - 8 = 36,
    // plus the data.
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1); // mono
    put32(out, kSampleRate);
    put32(out, kSampleRate * 2); // bytes per second
    put16(out, 2);               // block align
    put16(out, 16);              // bits per sample
    putTag(out, "data");
    put32(out, dataBytes);
    for (double v : samples) {
        // Clamping comes before scaling, since a value beyond full scale would wrap to the
        // opposite sign in 16 bits. The casts keep the two's complement bits: -1 is stored as
        // 0xFF, 0xFF.
        const long q = std::lround(std::clamp(v, -1.0, 1.0) * 32767.0);
        put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(q)));
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Pictures

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
};

constexpr int kPictureSize = 256;

class Image {
public:
    Image() : pixels_(kPictureSize * kPictureSize) {}

    // Pixels outside the picture are dropped, so drawText may run over an edge. get has no such
    // check and needs coordinates from 0 to 255.
    void set(int x, int y, Rgb c) {
        if (x >= 0 && y >= 0 && x < kPictureSize && y < kPictureSize)
            pixels_[y * kPictureSize + x] = c;
    }
    Rgb get(int x, int y) const { return pixels_[y * kPictureSize + x]; }

    // Calls fn(x, y) for every pixel and stores the colour it returns.
    void fill(const std::function<Rgb(int, int)>& fn) {
        for (int y = 0; y < kPictureSize; ++y)
            for (int x = 0; x < kPictureSize; ++x)
                set(x, y, fn(x, y));
    }

private:
    std::vector<Rgb> pixels_; // top row first
};

int clampByte(double v) {
    return std::clamp(static_cast<int>(std::lround(v)), 0, 255);
}

// t = 0 gives a and t = 1 gives b; clamping t lets callers pass a ramp that overshoots.
Rgb mix(Rgb a, Rgb b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return {clampByte(a.r + (b.r - a.r) * t), clampByte(a.g + (b.g - a.g) * t),
            clampByte(a.b + (b.b - a.b) * t)};
}

Rgb scale(Rgb c, double f) {
    return {clampByte(c.r * f), clampByte(c.g * f), clampByte(c.b * f)};
}

// Black is the transparent colour of every picture, so the base pictures keep every pixel at
// least slightly lit.
Rgb opaque(Rgb c) {
    if (c.r == 0 && c.g == 0 && c.b == 0)
        c.b = 1;
    return c;
}

// Measures from the pixel's centre, hence the 0.5. With a centre of 128.0 the pixels 127 and 128
// lie equally far away, so the shapes come out symmetrical.
double distance(int x, int y, double cx, double cy) {
    return std::hypot(x + 0.5 - cx, y + 0.5 - cy);
}

// 5x7 glyphs for the few letters the pictures spell.
const std::array<std::string_view, 7>* glyph(char c) {
    static constexpr std::array<std::string_view, 7> z = {"#####", "....#", "...#.", "..#..",
                                                          ".#...", "#....", "#####"};
    static constexpr std::array<std::string_view, 7> e = {"#####", "#....", "#....", "####.",
                                                          "#....", "#....", "#####"};
    static constexpr std::array<std::string_view, 7> l = {"#....", "#....", "#....", "#....",
                                                          "#....", "#....", "#####"};
    static constexpr std::array<std::string_view, 7> t = {"#####", "..#..", "..#..", "..#..",
                                                          "..#..", "..#..", "..#.."};
    static constexpr std::array<std::string_view, 7> r = {"####.", "#...#", "#...#", "####.",
                                                          "#.#..", "#..#.", "#...#"};
    static constexpr std::array<std::string_view, 7> i = {"#####", "..#..", "..#..", "..#..",
                                                          "..#..", "..#..", "#####"};
    static constexpr std::array<std::string_view, 7> x = {"#...#", "#...#", ".#.#.", "..#..",
                                                          ".#.#.", "#...#", "#...#"};
    static constexpr std::array<std::string_view, 7> p = {"####.", "#...#", "#...#", "####.",
                                                          "#....", "#....", "#...."};
    static constexpr std::array<std::string_view, 7> o = {".###.", "#...#", "#...#", "#...#",
                                                          "#...#", "#...#", ".###."};
    // Covers the letters of ZELTRIX and POOR. A new word needs its letters added here; otherwise
    // the null result makes drawText leave a gap.
    switch (c) {
    case 'Z':
        return &z;
    case 'E':
        return &e;
    case 'L':
        return &l;
    case 'T':
        return &t;
    case 'R':
        return &r;
    case 'I':
        return &i;
    case 'X':
        return &x;
    case 'P':
        return &p;
    case 'O':
        return &o;
    default:
        return nullptr;
    }
}

// Draws text centred on row y with square dots of `dot` pixels and a one-dot drop shadow.
void drawText(Image& img, std::string_view text, int y, int dot, Rgb colour, Rgb shadow) {
    // A letter takes six dots, five plus a gap, less the gap after the last one. ZELTRIX with dot
    // = 4 is 7 * 24 - 4 = 164 wide and starts at x = 46. Centring is horizontal; y is the top row
    // of the letters.
    const int width = static_cast<int>(text.size()) * 6 * dot - dot;
    const int left = (kPictureSize - width) / 2;
    // Pass 0 lays down the shadow of the whole text, shifted by half a dot down and right, and
    // pass 1 puts the letters on top.
    for (int pass = 0; pass < 2; ++pass) {
        const int shift = pass == 0 ? dot / 2 : 0;
        const Rgb c = pass == 0 ? shadow : colour;
        for (std::size_t n = 0; n < text.size(); ++n) {
            const auto* g = glyph(text[n]);
            if (!g)
                continue;
            for (int row = 0; row < 7; ++row)
                for (int col = 0; col < 5; ++col) {
                    if ((*g)[row][col] != '#')
                        continue;
                    const int x0 = left + (static_cast<int>(n) * 6 + col) * dot + shift;
                    const int y0 = y + row * dot + shift;
                    for (int dy = 0; dy < dot; ++dy)
                        for (int dx = 0; dx < dot; ++dx)
                            img.set(x0 + dx, y0 + dy, c);
                }
        }
    }
}

// Title picture: a striped sunset over a perspective grid, with the program's name.
Image makeTitlePicture() {
    Image img;
    const Rgb skyTop{14, 16, 70};
    const Rgb skyLow{170, 40, 120};
    const Rgb sunTop{255, 230, 90};
    const Rgb sunLow{255, 90, 60};
    const Rgb ground{24, 8, 48};
    const Rgb gridLine{240, 70, 200};
    constexpr int horizon = 172;
    img.fill([&](int x, int y) {
        if (y < horizon) {
            Rgb c = mix(skyTop, skyLow, y / static_cast<double>(horizon));
            const double d = distance(x, y, 128.0, 150.0);
            // Cuts stripes into the lower sun every 12 rows. Integer division makes them thicker
            // downwards: one row at y = 132, two from 144, three from 156, four from 168.
            const bool gap = y > 120 && (y - 120) % 12 < (y - 120) / 10;
            if (d < 62.0 && !gap)
                c = mix(sunTop, sunLow, (y - 88) / 84.0);
            return c;
        }
        // Floor: horizontal lines closer together towards the horizon, rays from its middle.
        const double depth = (y - horizon + 1) / static_cast<double>(kPictureSize - horizon);
        // Distance is the reciprocal of depth, from 84 at the horizon to 1 in the bottom row, so
        // evenly spaced floor lines crowd together upwards. depth starts at 1/84, so there is no
        // division by zero.
        const double z = 1.0 / depth;
        // The limit grows with z so that far lines do not vanish between rows. In the first ten
        // rows below the horizon it exceeds 1 and the whole strip is lit.
        const bool hLine = std::fmod(z * 3.0, 1.0) < 0.12 * z;
        // ray is constant along a straight line from the middle of the horizon; a line is drawn
        // where ray * 4 is near a whole number, which is every 21 pixels in the bottom row.
        const double ray = (x + 0.5 - 128.0) / (y - horizon + 1.0);
        const bool vLine = std::abs(ray * 4.0 - std::round(ray * 4.0)) < 0.06 * (2.0 - depth);
        return (hLine || vLine) ? mix(ground, gridLine, 0.4 + 0.6 * depth) : ground;
    });
    drawText(img, "ZELTRIX", 24, 4, Rgb{250, 250, 255}, Rgb{60, 20, 90});
    return img;
}

// Diagonal teal stripes, darker towards the corners.
Image makeStripePicture() {
    Image img;
    const Rgb light{40, 190, 180};
    const Rgb dark{10, 70, 90};
    img.fill([&](int x, int y) {
        const bool band = ((x + y) / 24) % 2 == 0;
        // 181 is about the distance from the centre to a corner, so d runs from 0 to 1 and the
        // brightness from 1.0 down to 0.4.
        const double d = distance(x, y, 128.0, 128.0) / 181.0;
        return opaque(scale(band ? light : dark, 1.0 - 0.6 * d * d));
    });
    return img;
}

// Orange checkerboard with a bright centre.
Image makeCheckerPicture() {
    Image img;
    const Rgb light{240, 130, 30};
    const Rgb dark{100, 40, 20};
    img.fill([&](int x, int y) {
        const bool square = ((x / 32) + (y / 32)) % 2 == 0;
        const double d = distance(x, y, 128.0, 128.0) / 181.0;
        // The factor starts near 1.15 in the centre, where scale limits the light squares' red of
        // about 275 to 255, and falls to about 0.45 in the corners.
        return opaque(scale(square ? light : dark, 1.15 - 0.7 * d));
    });
    return img;
}

// Concentric rings running from red through pink to violet.
Image makeRingPicture() {
    Image img;
    static constexpr std::array<Rgb, 4> palette = {Rgb{220, 30, 50}, Rgb{250, 110, 150},
                                                   Rgb{150, 40, 190}, Rgb{60, 20, 110}};
    img.fill([&](int x, int y) {
        const double d = distance(x, y, 128.0, 128.0) / 14.0;
        const int ring = static_cast<int>(d);
        const double t = d - ring;
        const Rgb a = palette[ring % palette.size()];
        const Rgb b = palette[(ring + 1) % palette.size()];
        // Cubing t holds each ring near its own colour: halfway across, the mix is 12.5 %. At the
        // outer edge it reaches the colour the next ring begins with, so no hard step appears.
        return opaque(mix(a, b, t * t * t));
    });
    return img;
}

// Green halftone: lime dots that grow towards the centre on a dark green field.
Image makeDotPicture() {
    Image img;
    const Rgb field{10, 44, 28};
    const Rgb dotColour{150, 240, 70};
    img.fill([&](int x, int y) {
        const int cellX = x / 16;
        const int cellY = y / 16;
        const double cx = cellX * 16 + 8.0;
        const double cy = cellY * 16 + 8.0;
        const double fromCentre = std::hypot(cx - 128.0, cy - 128.0) / 181.0;
        // Dots next to the centre get a radius of about 8, just reaching the edges of their
        // 16-pixel cell; those in the corners shrink to about 1.5. A bigger radius would be cut at
        // the cell border.
        const double radius = 7.5 * (1.0 - fromCentre) + 1.0;
        return distance(x, y, cx, cy) < radius ? dotColour : field;
    });
    return img;
}

// Layer picture: a yellow ring with four corner squares on a transparent black background.
Image makeRingLayer() {
    Image img;
    const Rgb gold{255, 215, 40};
    const Rgb white{255, 255, 230};
    img.fill([&](int x, int y) {
        const double d = distance(x, y, 128.0, 128.0);
        if (d >= 88.0 && d < 102.0)
            return gold;
        if (d >= 70.0 && d < 74.0)
            return white;
        // Distance to the nearer side edge, and below to the nearer top or bottom edge; folding
        // the picture this way lets one test draw all four 24-pixel squares.
        const int ex = std::min(x, kPictureSize - 1 - x);
        const int ey = std::min(y, kPictureSize - 1 - y);
        if (ex >= 12 && ex < 36 && ey >= 12 && ey < 36)
            return gold;
        return Rgb{};
    });
    return img;
}

// Layer picture: nested cyan and white diamonds on a transparent black background.
Image makeDiamondLayer() {
    Image img;
    const Rgb cyan{60, 230, 255};
    const Rgb white{240, 255, 255};
    img.fill([&](int x, int y) {
        // Adding the two axis distances instead of taking the hypotenuse turns circles of equal
        // distance into diamonds.
        const double d = std::abs(x + 0.5 - 128.0) + std::abs(y + 0.5 - 128.0);
        if (d >= 100.0 && d < 114.0)
            return cyan;
        if (d >= 56.0 && d < 64.0)
            return white;
        if (d < 16.0)
            return cyan;
        return Rgb{};
    });
    return img;
}

// Shown after a Poor judgement: a red cross on a dark red field.
Image makePoorPicture() {
    Image img;
    const Rgb top{110, 14, 20};
    const Rgb bottom{40, 4, 8};
    const Rgb cross{245, 70, 60};
    img.fill([&](int x, int y) {
        // a is zero on one diagonal and b on the other, so limiting each to under 14 draws the two
        // bars of the cross, 27 pixels wide along a row.
        const int a = std::abs(x - y);
        const int b = std::abs(x + y - (kPictureSize - 1));
        const bool inside = x >= 40 && x < 216 && y >= 40 && y < 216;
        if (inside && (a < 14 || b < 14))
            return cross;
        return mix(top, bottom, y / 255.0);
    });
    drawText(img, "POOR", 104, 6, Rgb{255, 240, 220}, Rgb{70, 0, 0});
    return img;
}

Bytes encodeBmp(const Image& img) {
    // BMP rows are padded to a multiple of four bytes. 256 * 3 = 768 already is one, so no padding
    // is written; a width of 257 would turn 771 into 772.
    const int rowBytes = (kPictureSize * 3 + 3) / 4 * 4;
    const auto imageBytes = static_cast<std::uint32_t>(rowBytes * kPictureSize);
    constexpr std::uint32_t headerBytes = 14 + 40;
    Bytes out;
    out.reserve(headerBytes + imageBytes);
    // BITMAPFILEHEADER
    putTag(out, "BM");
    put32(out, headerBytes + imageBytes);
    put16(out, 0);
    put16(out, 0);
    put32(out, headerBytes);
    // BITMAPINFOHEADER
    put32(out, 40);
    put32(out, kPictureSize);
    put32(out, kPictureSize); // positive height: rows stored bottom-up
    put16(out, 1);            // planes
    put16(out, 24);           // bits per pixel
    put32(out, 0);            // BI_RGB, uncompressed
    put32(out, imageBytes);
    put32(out, 2835); // 72 dpi
    put32(out, 2835);
    put32(out, 0);
    put32(out, 0);
    // Image keeps the top row first while the file wants the bottom row first, so the rows are
    // walked backwards. Each pixel goes out as blue, green, red.
    for (int y = kPictureSize - 1; y >= 0; --y) {
        for (int x = 0; x < kPictureSize; ++x) {
            const Rgb c = img.get(x, y);
            out.push_back(static_cast<unsigned char>(c.b));
            out.push_back(static_cast<unsigned char>(c.g));
            out.push_back(static_cast<unsigned char>(c.r));
        }
        for (int pad = kPictureSize * 3; pad < rowBytes; ++pad)
            out.push_back(0);
    }
    return out;
}

// ---------------------------------------------------------------------------------------------

struct Asset {
    const char* name;
    // Held as a function, so a sound or picture is built when main reaches it and its bytes are
    // freed before the next one.
    std::function<Bytes()> make;
};

std::vector<Asset> demoAssets() {
    auto sound = [](const char* name, std::function<Samples()> fn) {
        return Asset{name, [fn] { return encodeWav(fn()); }};
    };
    auto picture = [](const char* name, Image (*fn)()) {
        return Asset{name, [fn] { return encodeBmp(fn()); }};
    };
    // Capturing by reference works in this helper because it runs before demoAssets returns. The
    // inner function is kept in the list and must capture note by value.
    auto bass = [&](const char* name, int note) {
        return sound(name, [note] { return makeBass(note); });
    };
    auto lead = [&](const char* name, int note) {
        return sound(name, [note] { return makeLead(note); });
    };
    return {
        sound("kick.wav", makeKick),
        sound("snare.wav", makeSnare),
        sound("hihat.wav", [] { return makeHat(0.1, 0.018, 0x1A7u, 0.24); }),
        sound("openhat.wav", [] { return makeHat(0.4, 0.11, 0x0A7u, 0.2); }),
        sound("crash.wav", makeCrash),
        sound("scratch_up.wav", [] { return makeScratch(true); }),
        sound("scratch_down.wav", [] { return makeScratch(false); }),
        bass("bass_f1.wav", 29),
        bass("bass_g1.wav", 31),
        bass("bass_a1.wav", 33),
        bass("bass_b1.wav", 35),
        bass("bass_c2.wav", 36),
        bass("bass_d2.wav", 38),
        bass("bass_e2.wav", 40),
        bass("bass_a2.wav", 45),
        lead("lead_a4.wav", 69),
        lead("lead_b4.wav", 71),
        lead("lead_c5.wav", 72),
        lead("lead_d5.wav", 74),
        lead("lead_e5.wav", 76),
        lead("lead_f5.wav", 77),
        lead("lead_g5.wav", 79),
        lead("lead_a5.wav", 81),
        lead("lead_b5.wav", 83),
        lead("lead_c6.wav", 84),
        picture("bga01.bmp", makeTitlePicture),
        picture("bga02.bmp", makeStripePicture),
        picture("bga03.bmp", makeCheckerPicture),
        picture("bga04.bmp", makeRingPicture),
        picture("bga05.bmp", makeDotPicture),
        picture("layer01.bmp", makeRingLayer),
        picture("layer02.bmp", makeDiamondLayer),
        picture("poor.bmp", makePoorPicture),
    };
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: demo_gen OUT_DIR\n");
        return 2;
    }
    const fs::path outDir = argv[1];
    std::error_code ec;
    // With ec given, a failure comes back as a code to report instead of an exception; a folder
    // that exists already is no error.
    fs::create_directories(outDir, ec);
    if (ec) {
        std::fprintf(stderr, "demo_gen: cannot create %s: %s\n", outDir.string().c_str(),
                     ec.message().c_str());
        return 1;
    }
    for (const Asset& asset : demoAssets()) {
        const fs::path file = outDir / asset.name;
        // Stops at the first failure and leaves the files written so far in place; a new run
        // overwrites them.
        if (!writeFile(file, asset.make())) {
            std::fprintf(stderr, "demo_gen: cannot write %s\n", file.string().c_str());
            return 1;
        }
    }
    return 0;
}
