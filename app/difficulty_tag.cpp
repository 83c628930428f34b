/*
 * Draws a chart's difficulty as a filled box with a short text. DrawDifficultyTag takes its width
 * from DifficultyTagWidth, so a caller that measures first with the same font and text reserves
 * exactly the room that is drawn. No state is kept between calls.
 */
#include "app/difficulty_tag.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRect>

#include <algorithm>

namespace zeltra {

QColor DifficultyColour(Difficulty difficulty) {
    switch (difficulty) {
    case Difficulty::Beginner:
        return QColor(64, 200, 64);
    case Difficulty::Normal:
        return QColor(32, 128, 255);
    case Difficulty::Hyper:
        return QColor(255, 176, 0);
    case Difficulty::Another:
        return QColor(232, 32, 32);
    case Difficulty::Insane:
        return QColor(160, 32, 224);
    case Difficulty::Unknown:
        // Falls through to the invalid colour, which DrawDifficultyTag takes as nothing to draw.
        break;
    }
    return {};
}

QString DifficultyTagText(Difficulty difficulty, bool initial) {
    const QString name = QString::fromLatin1(DifficultyName(difficulty)).toUpper();
    return initial ? name.left(1) : name;
}

int DifficultyTagWidth(const QPainter& painter, const QString& text) {
    // Four pixels of margin, two on either side once the text is centred: a text 30 wide gives a
    // tag of 34.
    return text.isEmpty() ? 0 : QFontMetrics(painter.font()).horizontalAdvance(text) + 4;
}

int DrawDifficultyTag(QPainter& painter, const QRect& room, Difficulty difficulty,
                      const QString& text) {
    const QColor colour = DifficultyColour(difficulty);
    if (!colour.isValid() || text.isEmpty())
        return 0;
    const QFontMetrics metrics(painter.font());
    const int width = DifficultyTagWidth(painter, text);
    const int height = std::min(room.height(), metrics.height());
    // With a room 20 high and a font 14 high the box starts 3 pixels down; a lower room limits the
    // box to its own height.
    const QRect box(room.left(), room.top() + (room.height() - height) / 2, width, height);
    // The caller gets its own pen back afterwards.
    painter.save();
    painter.fillRect(box, colour);
    // The light colours take black text, the dark ones white.
    const bool light = difficulty == Difficulty::Beginner || difficulty == Difficulty::Hyper;
    painter.setPen(light ? Qt::black : Qt::white);
    painter.drawText(box, Qt::AlignCenter, text);
    painter.restore();
    return width;
}

} // namespace zeltra
