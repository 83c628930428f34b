/*
 * Follows the branch commands of a chart on a stack of frames, one for each open draw or #IF
 * block. Take turns a command into a push, a change or a pop of a frame and answers false; other
 * lines get the state of the top frame as their answer. A block remembers whether the frame around
 * it is read, so nothing inside a skipped part can become active. Lines must come in file order,
 * since an answer rests on the commands before it.
 */
#include "chart/random_branches.h"

#include "chart/header_fields.h"
#include "chart/numbers.h"

#include <algorithm>

namespace zeltra {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The command word (upper case) and the text after it, blanks trimmed.
std::pair<std::string, std::string_view> SplitCommand(std::string_view line) {
    size_t end = 0;
    while (end < line.size() && !IsBlank(line[end]))
        ++end;
    std::string_view rest = line.substr(end);
    while (!rest.empty() && IsBlank(rest.front()))
        rest.remove_prefix(1);
    while (!rest.empty() && IsBlank(rest.back()))
        rest.remove_suffix(1);
    return {UpperAscii(line.substr(0, end)), rest};
}

// A number argument; 0 (which no branch matches) when there is none.
int32_t Argument(std::string_view text) {
    return ParseWhole(text).value_or(0);
}

} // namespace

RandomBranches::RandomBranches(RandomChoice choice, DrawNotice notice)
    : choice_(choice), notice_(std::move(notice)) {}

bool RandomBranches::Take(std::string_view line) {
    // Channel lines are nearly all of a chart: they never hold a branch command.
    if (line.empty() || (line[0] >= '0' && line[0] <= '9'))
        return Active();
    // Clearing bit 0x20 folds a lower-case letter to upper case, so header lines starting with
    // other letters skip the split below.
    const char first = static_cast<char>(line[0] & ~0x20);
    if (first != 'R' && first != 'S' && first != 'I' && first != 'E')
        return Active();

    const auto [word, argument] = SplitCommand(line);
    if (word == "RANDOM") {
        const bool active = Active();
        // Inside a branch not taken nothing is drawn and no notice is sent, but the frame is still
        // pushed so that its #ENDRANDOM has something to close.
        OpenDraw(active ? Draw(Argument(argument)) : 0, active);
    } else if (word == "SETRANDOM") {
        OpenDraw(Argument(argument), Active());
    } else if (word == "IF") {
        OpenBlock(Argument(argument));
    } else if (word == "ELSEIF") {
        NextBranch(Argument(argument) == CurrentNumber());
    } else if (word == "ELSE") {
        NextBranch(true);
    } else if (word == "ENDIF") {
        CloseBlock();
    } else if (word == "ENDRANDOM") {
        CloseDraw();
    } else {
        return Active();
    }
    return false;
}

int32_t RandomBranches::CurrentNumber() const {
    // Searches from the innermost frame outwards, so a nested draw hides the outer one until it is
    // closed.
    for (auto frame = frames_.rbegin(); frame != frames_.rend(); ++frame)
        if (frame->isRandom)
            return frame->number;
    return 0;
}

int32_t RandomBranches::Draw(int32_t range) {
    if (range < 1)
        return 0;
    int32_t drawn = range;
    switch (choice_.mode) {
    case RandomChoice::Mode::Max:
        break;
    case RandomChoice::Mode::AtMost:
        // With a value of 5, #RANDOM 3 gives 3 and #RANDOM 8 gives 5; a value below 1 gives 1.
        drawn = std::clamp(choice_.value, 1, range);
        break;
    case RandomChoice::Mode::Draw:
        if (!seeded_) {
            engine_.seed(std::random_device{}());
            seeded_ = true;
        }
        drawn = std::uniform_int_distribution<int32_t>(1, range)(engine_);
        break;
    }
    if (notice_)
        notice_(drawn, range);
    return drawn;
}

void RandomBranches::OpenDraw(int32_t number, bool active) {
    frames_.push_back({true, active, active, false, number});
}

void RandomBranches::OpenBlock(int32_t k) {
    const bool parentActive = Active();
    const bool matches = parentActive && k == CurrentNumber();
    frames_.push_back({false, matches, parentActive, matches, 0});
}

void RandomBranches::NextBranch(bool matches) {
    // An #ELSEIF or #ELSE outside any #IF block has nothing to continue.
    if (frames_.empty() || frames_.back().isRandom)
        return;
    Frame& block = frames_.back();
    // With 2 drawn, #IF 1 is skipped, #ELSEIF 2 is read and sets taken, and a later #ELSE then
    // stays closed.
    block.active = block.parentActive && !block.taken && matches;
    block.taken = block.taken || block.active;
}

void RandomBranches::CloseBlock() {
    if (!frames_.empty() && !frames_.back().isRandom)
        frames_.pop_back();
}

void RandomBranches::CloseDraw() {
    const auto draw = std::find_if(frames_.rbegin(), frames_.rend(),
                                   [](const Frame& frame) { return frame.isRandom; });
    // The base of the next reverse iterator points at the draw itself, so the draw goes together
    // with the blocks above it.
    if (draw != frames_.rend())
        frames_.erase(std::next(draw).base(), frames_.end());
}

} // namespace zeltra
