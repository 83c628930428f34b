#pragma once
// #RANDOM branches: which lines of a chart a load reads. Every #RANDOM n draws a number from 1
// to n (#SETRANDOM n sets it), and #IF k / #ELSEIF k / #ELSE / #ENDIF blocks read only the
// branch that matches it. Blocks nest to any depth; #ENDRANDOM closes a draw and any block
// left open inside it.

#include <cstdint>
#include <functional>
#include <random>
#include <string_view>
#include <vector>

namespace zeltra {

// How the draws of one load are made.
struct RandomChoice {
    enum class Mode {
        Draw,   // a fresh random number every time
        AtMost, // the smaller of `value` and n, so that a load can be repeated
        Max,    // always n
    };
    Mode mode = Mode::Draw;
    int32_t value = 1;

    static RandomChoice Fixed(int32_t k) { return {Mode::AtMost, k}; }
    static RandomChoice Highest() { return {Mode::Max, 0}; }
};

class RandomBranches {
public:
    // Told of every draw made (not of #SETRANDOM, nor of draws inside a branch not taken).
    using DrawNotice = std::function<void(int32_t drawn, int32_t range)>;

    explicit RandomBranches(RandomChoice choice, DrawNotice notice = {});

    // `line` is the text after "#". True when the line belongs to the branches taken and is
    // to be compiled; the branch commands themselves are consumed here and give false.
    bool Take(std::string_view line);

private:
    struct Frame {
        bool isRandom = false;
        bool active = false;       // lines directly inside are read
        bool parentActive = false; // the frame around it is read
        bool taken = false;        // blocks: a branch of this #IF chain matched already
        int32_t number = 0;        // draws: the number drawn
    };

    bool Active() const { return frames_.empty() || frames_.back().active; }
    int32_t CurrentNumber() const;
    int32_t Draw(int32_t range);
    void OpenDraw(int32_t number, bool active);
    void OpenBlock(int32_t k);
    void NextBranch(bool matches);
    void CloseBlock();
    void CloseDraw();

    RandomChoice choice_;
    DrawNotice notice_;
    std::vector<Frame> frames_;
    std::mt19937 engine_;
    bool seeded_ = false;
};

} // namespace zeltra
