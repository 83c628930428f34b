#pragma once
// A chart's difficulty as a small coloured tag: the song information and the play list draw the
// same colours, so that a Hyper chart looks alike in both.

#include "chart/chart_details.h"

#include <QColor>
#include <QString>

class QPainter;
class QRect;

namespace zeltra {

// Green, blue, amber, red and purple from Beginner to Insane; invalid for Unknown.
QColor DifficultyColour(Difficulty difficulty);

// "BEGINNER" ... "INSANE"; with `initial` only its first letter. Empty for Unknown.
QString DifficultyTagText(Difficulty difficulty, bool initial = false);

// The tag's width for `text` in the painter's font.
int DifficultyTagWidth(const QPainter& painter, const QString& text);

// The tag at the left of `room`, vertically centred: a filled box of the difficulty's colour with
// `text` in black or white, whichever reads better on it. Returns its width; 0 for Unknown.
int DrawDifficultyTag(QPainter& painter, const QRect& room, Difficulty difficulty,
                      const QString& text);

} // namespace zeltra
