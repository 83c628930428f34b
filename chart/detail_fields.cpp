/*
 * Picks a chart's detail commands out of its header lines and stores their values in ChartDetails.
 * ApplyDetailField tries one command after another through IsCommand, and its result tells the
 * caller whether the line was used, was a bad difficulty, or is still free for ApplyHeaderField.
 */
#include "chart/detail_fields.h"

#include "chart/header_fields.h"
#include "chart/numbers.h"

#include <string>

namespace zeltra {

const char* DifficultyName(Difficulty difficulty) {
    switch (difficulty) {
    case Difficulty::Beginner:
        return "Beginner";
    case Difficulty::Normal:
        return "Normal";
    case Difficulty::Hyper:
        return "Hyper";
    case Difficulty::Another:
        return "Another";
    case Difficulty::Insane:
        return "Insane";
    case Difficulty::Unknown:
        break;
    }
    return "";
}

namespace {

// The value of `line` when it is the command `word`: from one separating character after the
// word on, trimmed of spaces.
bool IsCommand(std::string_view line, std::string_view word, std::string_view& value) {
    if (!StartsWithUpper(line, word))
        return false;
    // The word must end here, so "BANNERX a.png" is not taken for BANNER.
    if (line.size() > word.size() && line[word.size()] != ' ' && line[word.size()] != '\t')
        return false;
    value = TrimSpaces(FromColumn(line, word.size() + 2));
    return true;
}

void Join(std::string& field, std::string_view value, std::string_view separator) {
    // An empty value adds no stray separator: "A", "" and "B" join with " / " to "A / B".
    if (value.empty())
        return;
    if (!field.empty())
        field += separator;
    field += value;
}

} // namespace

DetailLine ApplyDetailField(std::string_view line, ChartDetails& details) {
    // Every command here begins with S, B or D: the other lines go by at once.
    const char first = line.empty() ? '\0' : static_cast<char>(line[0] & ~0x20);
    // Clearing bit 0x20 folds lower case to upper: 's' (0x73) becomes 'S' (0x53).
    if (first != 'S' && first != 'B' && first != 'D')
        return DetailLine::Other;
    std::string_view value;
    if (IsCommand(line, "STAGEFILE", value)) {
        // A later line replaces an earlier one, unlike the joined fields below.
        details.StageFile = std::string(value);
    } else if (IsCommand(line, "BANNER", value)) {
        details.Banner = std::string(value);
    } else if (IsCommand(line, "SUBTITLE", value)) {
        Join(details.SubTitle, value, " ");
    } else if (IsCommand(line, "SUBARTIST", value)) {
        Join(details.SubArtist, value, " / ");
    } else if (IsCommand(line, "DIFFICULTY", value)) {
        const auto number = ParseWhole(value);
        // Keeps the cast below within Beginner to Insane; a rejected value leaves Level as it was.
        if (!number || *number < 1 || *number > 5)
            return DetailLine::BadDifficulty;
        details.Level = static_cast<Difficulty>(*number);
    } else {
        return DetailLine::Other;
    }
    return DetailLine::Applied;
}

} // namespace zeltra
