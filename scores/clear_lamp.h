#pragma once
// The lamp a play earns and the grade of an EX score.

#include "scores/score_types.h"

#include <optional>
#include <string>
#include <string_view>

namespace zeltra {

// Max, Perfect and FullCombo need every note judged and hold whatever the gauge did; otherwise
// Clear or Failed by the gauge. A chart without notes: NoPlay.
ClearLamp LampOf(const PlayFigures& play);

// Of the EX score's maximum (2 x notes): AAA from 8/9, AA 7/9, A 6/9 ... E 2/9, F below.
enum class Grade : int32_t { F = 0, E, D, C, B, A, AA, AAA };
Grade GradeOf(int32_t exScore, int32_t totalNotes);
// "AAA" ... "F".
std::string_view GradeName(Grade grade);

// "no-play", "failed", "clear", "full-combo", "perfect", "max".
std::string_view LampName(ClearLamp lamp);
std::optional<ClearLamp> LampFromName(std::string_view name);

} // namespace zeltra
