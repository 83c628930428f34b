#pragma once
// What a chart tells of itself beyond the twelve fields a play list keeps: its title picture
// (#STAGEFILE), its banner (#BANNER), a subtitle, further artists and its difficulty. None of it
// goes into a list file; a list read from one learns it again from the chart files.

#include <cstdint>
#include <string>

namespace zeltra {

// #DIFFICULTY as written: 1 to 5; 0 when the chart wrote none (or another value).
enum class Difficulty : int32_t { Unknown = 0, Beginner, Normal, Hyper, Another, Insane };

struct ChartDetails {
    std::string StageFile; // file name as written, relative to the chart's folder
    std::string Banner;
    // Several #SUBTITLE lines are further lines of one subtitle: joined with a blank.
    std::string SubTitle;
    // Several #SUBARTIST lines name one more artist each: joined with " / ".
    std::string SubArtist;
    Difficulty Level = Difficulty::Unknown;
};

// "Beginner", "Normal", "Hyper", "Another", "Insane"; empty for Unknown.
const char* DifficultyName(Difficulty difficulty);

} // namespace zeltra
