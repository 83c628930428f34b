#pragma once
// What the page selector and the three settings pages of the main window share: the option
// fields their handlers write, the window state, the eleven display check boxes (spread over
// pages 0 and 1, and a click on any of them re-reads all) and the calls into the rest of the
// window. The main window owns one instance; it outlives the pages, which keep a reference.
//
// Control names: an element of a control array is named name_index ("chkSet_0", "lblCap_4",
// "optSelSet_2", "frSet_1"), a single control by its plain name ("cmbSleep"). A control with a
// tag carries it as the int property "tag"; the window applies captions and tool tips from it.
// The captions set here are the design captions.
//
// Setting a control's value in code runs its handler as a user's action would: a check box's
// handler runs when its state changes (QCheckBox::setCheckState), a combo box's when its text
// changes (setEditText, setCurrentIndex) or when ChooseEntry reports a choice.

#include "app/window_state.h"
#include "chart/numbers.h"
#include "engine/play_options.h"

#include <QCheckBox>
#include <QComboBox>
#include <QString>

#include <array>
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>

namespace zeltra {

struct OptionPagesContext {
    OptionPagesContext(PlayOptions& playOptions, WindowState& windowState)
        : options(playOptions), window(windowState) {}

    PlayOptions& options;
    WindowState& window;
    // Any of these may stay empty: the call then does nothing (isPlaying: nothing plays).
    std::function<bool()> isPlaying;
    std::function<void()> focusDrawingArea;
    std::function<void(const QString&)> sizePresetChanged;
    std::function<void()> rectChanged;
    std::function<void(float)> speedChanged;
    std::function<void()> showKeyConfig;
    std::function<void()> calibrate;
    std::function<void(int)> turntableTimeoutChanged;
    std::function<void(bool)> fitFrameChanged;

    // displayBoxes (0) to (10), filled in by the pages that create them; null until then.
    std::array<QCheckBox*, 11> displayBoxes{};
};

// While a chart plays the play keys must keep reaching the drawing area, so a click on a page
// control hands the keyboard focus straight back.
inline void RefocusIfPlaying(const OptionPagesContext& context) {
    if (context.isPlaying && context.isPlaying() && context.focusDrawingArea)
        context.focusDrawingArea();
}

inline QString ControlName(const char* name, int index) {
    return QString::fromLatin1(name) + QLatin1Char('_') + QString::number(index);
}

// A check box's value: 0 clear, 1 ticked, 2 grey.
inline int CheckValue(const QCheckBox* box) {
    switch (box->checkState()) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    default:
        return 0;
    }
}

inline void SetCheckValue(QCheckBox* box, int value) {
    box->setCheckState(value == 1 ? Qt::Checked
                                  : (value == 2 ? Qt::PartiallyChecked : Qt::Unchecked));
}

inline bool NotClear(const QCheckBox* box) {
    return box->checkState() != Qt::Unchecked;
}

// Selects the entry and reports it as chosen, the way a choice from the list does: the handler
// runs even when the text stays the same.
inline void ChooseEntry(QComboBox* combo, int index) {
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// The text's leading number ("1.5x" 1.5, "" and "abc" 0); nothing when it does not fit a float.
inline std::optional<float> LeadingFloat(const QString& text) {
    const double value = LeadingNumber(text.toStdString());
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
        return std::nullopt;
    return static_cast<float>(value);
}

// The shortest decimal form that reads back as the same float: 1 "1", 1.5 "1.5".
inline QString ShortestNumber(float value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return QString::fromLatin1(text, static_cast<int>(result.ptr - text));
}

// A display check box: it can hold the grey value, but a click only toggles clear and ticked
// (grey goes to clear), so the user never produces the grey state by clicking.
class DisplayCheckBox final : public QCheckBox {
public:
    DisplayCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent) {
        setTristate(true);
    }

protected:
    void nextCheckState() override {
        setCheckState(checkState() == Qt::Unchecked ? Qt::Checked : Qt::Unchecked);
    }
};

// The click handler of every display check box: all eleven are read back into their fields.
inline void ReadDisplayBoxes(OptionPagesContext& context) {
    RefocusIfPlaying(context); // even while the settings are applied
    if (context.window.ApplyingSettings)
        return;
    PlayOptions& o = context.options;
    const auto& box = context.displayBoxes;
    // The load boxes say "load"; their fields say "do not load", and grey means do not load.
    if (box[0])
        o.NoWAV = CheckValue(box[0]) != 1;
    if (box[1])
        o.NoBGA = CheckValue(box[1]) != 1;
    bool* const shown[] = {&o.ShowObj, &o.ShowBGA,   &o.PlaySound, &o.PlayKeySound, &o.PlayRec,
                           &o.ShowRec, &o.ShowVLine, &o.ShowGlid,  &o.ShowGauge};
    for (int element = 2; element <= 10; ++element) {
        QCheckBox* b = box[element];
        if (!b)
            continue;
        // What only matters where notes are drawn is greyed out without them; a disabled box
        // still gives its value.
        if (element >= 7)
            b->setEnabled(o.ShowObj && !(element == 7 && o.UserRec));
        *shown[element - 2] = NotClear(b);
    }
}

} // namespace zeltra
