#pragma once
// How scores read on screen: a clear lamp's short name and colour, an EX score's rate.

#include "scores/score_types.h"

#include <QColor>
#include <QString>

namespace zeltra {

// "FAILED", "CLEAR", "FC", "PERFECT", "MAX"; empty for no play.
QString LampShortText(ClearLamp lamp);
QColor LampColour(ClearLamp lamp);
// EX score / max EX in percent with one decimal ("88.9%"); empty without notes.
QString ShortRateText(const BestScore& best);

} // namespace zeltra
