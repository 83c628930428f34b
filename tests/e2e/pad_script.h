#pragma once
// A scripted controller: what a virtual pad does and when, in ms after the play's zero. One
// step a line, "<ms> button <index> <0|1>" or "<ms> axis <index> <value>"; "#" starts a comment.

#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace zeltra::e2e {

struct PadStep {
    enum class Kind { Button, Axis };
    double atMs = 0;
    Kind kind = Kind::Button;
    int index = 0;
    int32_t value = 0;
};

struct PadScript {
    std::vector<PadStep> steps;
    std::string problem; // the first bad line, with its number; empty when all read
};

inline PadScript ReadPadScript(std::istream& in) {
    PadScript script;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (const size_t hash = line.find('#'); hash != std::string::npos)
            line.resize(hash);
        std::istringstream words(line);
        std::string kind;
        PadStep step;
        if (!(words >> step.atMs)) {
            if (line.find_first_not_of(" \t\r") == std::string::npos)
                continue;
        } else if (words >> kind >> step.index >> step.value) {
            std::string rest;
            const bool button = kind == "button" && (step.value == 0 || step.value == 1);
            const bool axis = kind == "axis" && step.value >= -32768 && step.value <= 32767;
            if ((button || axis) && step.index >= 0 && !(words >> rest)) {
                step.kind = button ? PadStep::Kind::Button : PadStep::Kind::Axis;
                script.steps.push_back(step);
                continue;
            }
        }
        script.problem = "line " + std::to_string(number) + ": " + line;
        return script;
    }
    return script;
}

} // namespace zeltra::e2e
