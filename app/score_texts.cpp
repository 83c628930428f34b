/*
 * Turns a clear lamp into its short text and colour, and a best score into a percentage, without
 * keeping any state.
 */
#include "app/score_texts.h"

namespace zeltra {

QString LampShortText(ClearLamp lamp) {
    switch (lamp) {
    case ClearLamp::NoPlay:
        return {};
    case ClearLamp::Failed:
        return QStringLiteral("FAILED");
    case ClearLamp::Clear:
        return QStringLiteral("CLEAR");
    case ClearLamp::FullCombo:
        return QStringLiteral("FC");
    case ClearLamp::Perfect:
        return QStringLiteral("PERFECT");
    case ClearLamp::Max:
        return QStringLiteral("MAX");
    }
    // A value outside the cases above reads like no play.
    return {};
}

QColor LampColour(ClearLamp lamp) {
    switch (lamp) {
    case ClearLamp::NoPlay:
        return Qt::transparent;
    case ClearLamp::Failed:
        return QColor(150, 40, 40);
    case ClearLamp::Clear:
        return QColor(40, 160, 60);
    case ClearLamp::FullCombo:
        return QColor(30, 150, 220);
    case ClearLamp::Perfect:
        return QColor(225, 170, 20);
    case ClearLamp::Max:
        return QColor(200, 200, 230);
    }
    return Qt::transparent;
}

QString ShortRateText(const BestScore& best) {
    // Also keeps the division below from dividing by zero.
    if (best.totalNotes <= 0)
        return {};
    // A note counts for at most 2, so 181 on 100 notes gives 18100 / 200 = 90.5.
    const double rate = 100.0 * best.exScore / (2.0 * best.totalNotes);
    // Rounding can show "100.0%" below the maximum: 4999 on 2500 notes is 99.98.
    return QString::number(rate, 'f', 1) + QLatin1Char('%');
}

} // namespace zeltra
