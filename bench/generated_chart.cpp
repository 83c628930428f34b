/*
 * Builds chart texts in memory for the benchmarks. Each generator starts with header lines, adds
 * its sound definitions, then appends object lines measure by measure, written as a three-digit
 * measure, a two-digit channel and pairs of characters that divide the measure evenly. Sounds,
 * channels and tempos come from the loop counters by remainders, with no randomness, so the same
 * call gives the same text and runs can be compared.
 */
#include "bench/generated_chart.h"

#include <cstdio>

namespace zeltra::bench {

namespace {

// #WAV01 to #WAVFF, naming files that do not exist.
void AppendSoundLines(std::string& text) {
    char line[64];
    for (int i = 1; i < 256; ++i) {
        std::snprintf(line, sizeof line, "#WAV%02X sound%02x.wav\r\n", i, i);
        text += line;
    }
}

const char kBase36[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Two base-36 digits, high digit first: 35 gives 0Z, 36 gives 10 and 1295 gives ZZ. From 1296 on
// the names wrap round to 00.
std::string Base36Name(int index) {
    return {kBase36[(index / 36) % 36], kBase36[index % 36]};
}

} // namespace

std::string GenerateDenseChart() {
    static const int kNoteChannels[] = {11, 12, 13, 14, 15, 16, 17, 18, 19,
                                        21, 22, 23, 24, 25, 26, 27, 28, 29};
    std::string text = "#PLAYER 3\r\n#TITLE Dense\r\n#BPM 150\r\n#PLAYLEVEL 12\r\n#RANK 2\r\n";
    char line[128];
    AppendSoundLines(text);
    for (int m = 0; m < 999; ++m) {
        const int channel = kNoteChannels[m % 18];
        // Stays within 1 to 200, so even v + 7 is at most 207: always two hex digits, never the
        // empty 00, and always a defined sound. Measure 30 gives 210 % 200 + 1 = 11, so its notes
        // run from 0B to 12.
        const int v = 1 + (m * 7) % 200;
        std::snprintf(line, sizeof line, "#%03d%02d:%02X%02X%02X%02X%02X%02X%02X%02X\r\n", m,
                      channel, v, v + 1, v + 2, v + 3, v + 4, v + 5, v + 6, v + 7);
        text += line;
        // Every tenth measure has a tempo change in place of its background sound. Channel 03
        // holds the tempo itself in hex: measure 20 writes 100 + 2 = 102 as 66.
        if (m % 10 == 0) {
            std::snprintf(line, sizeof line, "#%03d03:%02X\r\n", m, 100 + (m / 10) % 100);
            text += line;
        } else {
            std::snprintf(line, sizeof line, "#%03d01:%02X00\r\n", m, 1 + m % 255);
            text += line;
        }
        if (m % 50 == 7) {
            std::snprintf(line, sizeof line, "#%03d02:0.75\r\n", m);
            text += line;
        }
    }
    return text;
}

std::string GenerateTimingChart() {
    static const int kNoteChannels[] = {11, 12, 13, 14, 15, 18, 19, 16};
    std::string text = "#PLAYER 1\r\n#TITLE Timing\r\n#BPM 150\r\n#PLAYLEVEL 12\r\n#RANK 2\r\n";
    char line[160];
    AppendSoundLines(text);
    for (int i = 1; i <= 100; ++i) {
        std::snprintf(line, sizeof line, "#BPM%02d %d.5\r\n#STOP%02d %d\r\n", i, 90 + i, i,
                      6 + i % 42);
        text += line;
    }
    for (int m = 0; m < 999; ++m) {
        const int channel = kNoteChannels[m % 8];
        const int v = 1 + (m * 7) % 200;
        std::snprintf(line, sizeof line, "#%03d%02d:%02X%02X%02X%02X%02X%02X\r\n", m, channel, v,
                      v + 1, v + 2, v + 3, v + 4, v + 5);
        text += line;
        std::snprintf(line, sizeof line, "#%03d01:00%02X\r\n", m, 1 + m % 255);
        text += line;
        // The two ways to change tempo take turns. Even measures write the value in hex; odd ones
        // name a #BPM line by number, so measure 5 writes 03, which stands for 93.5.
        if (m % 2 == 0)
            std::snprintf(line, sizeof line, "#%03d03:%02X00\r\n", m, 100 + (m / 2) % 100);
        else
            std::snprintf(line, sizeof line, "#%03d08:%02d00\r\n", m, 1 + (m / 2) % 100);
        text += line;
        std::snprintf(line, sizeof line, "#%03d09:000000%02d\r\n", m, 1 + m % 100);
        text += line;
        if (m % 50 == 7) {
            std::snprintf(line, sizeof line, "#%03d02:0.75\r\n", m);
            text += line;
        }
    }
    return text;
}

std::string GenerateBase36Chart() {
    static const int kNoteChannels[] = {11, 12, 13, 14, 15, 18, 19, 16};
    std::string text = "#PLAYER 1\r\n#TITLE Base36\r\n#BPM 150\r\n#PLAYLEVEL 12\r\n#RANK 2\r\n";
    for (int i = 0; i < 36 * 36; ++i)
        text += "#WAV" + Base36Name(i) + " sound" + Base36Name(i) + ".wav\r\n";
    for (int m = 0; m < 999; ++m) {
        // Adding 1000 and dropping the first digit pads with zeros: 7 becomes 1007, then 007.
        const std::string measure = std::to_string(1000 + m).substr(1);
        std::string notes;
        // The remainder plus one runs from 1 to 1295, which leaves out 00, the mark for an empty
        // place.
        for (int k = 0; k < 7; ++k)
            notes += Base36Name(1 + (m * 7 + k) % 1295);
        text += "#" + measure + std::to_string(kNoteChannels[m % 8]) + ":" + notes + "\r\n";
        text += "#" + measure + "01:00" + Base36Name(1 + (m * 13) % 1295) + "\r\n";
        text += "#" + measure + "3" + std::to_string(1 + m % 5) + ":" +
                Base36Name(1 + (m * 17) % 1295) + "\r\n";
        // The pair starts at one quarter of the measure and ends at three quarters. Measure 10
        // writes 000B000C on channel 51.
        if (m % 2 == 0)
            text += "#" + measure + "5" + std::to_string(1 + m % 5) + ":00" +
                    Base36Name(1 + m % 1295) + "00" + Base36Name(2 + m % 1294) + "\r\n";
    }
    return text;
}

std::string GenerateLongNoteChart(bool taps) {
    static const int kLanes[] = {11, 12, 13, 14, 15, 16, 18, 19};
    std::string text = "#TITLE Long notes\r\n#BPM 150\r\n";
    AppendSoundLines(text);
    char line[64];
    for (int m = 0; m < 500; ++m) {
        const int lane = kLanes[m % 8];
        // Adding 40 moves a lane to its long-note channel, 11 to 51. Of eight places, the long
        // notes fill all, as four start and end pairs; the taps fill the first, third, fifth and
        // seventh, exactly where those pairs start.
        std::snprintf(line, sizeof line, "#%03d%02d:%s\r\n", m, taps ? lane : lane + 40,
                      taps ? "0100010001000100" : "0101010101010101");
        text += line;
    }
    return text;
}

} // namespace zeltra::bench
