#pragma once
// The numeric combo boxes (frequencyCombo, hiSpeedCombo, sizeCombo, sleepCombo) take only digits,
// "." and backspace from the keyboard; any other typed character is dropped before it reaches the
// text. Only keys are filtered, not the text: "1..5" typed stays "1..5", and text set in code or
// chosen from the list is not checked.

#include <QObject>

class QComboBox;

namespace zeltra {

class NumericEntryFilter final : public QObject {
public:
    explicit NumericEntryFilter(QObject* parent = nullptr) : QObject(parent) {}

    // Filters the combo box and its line edit (keys typed into the combo box reach the line
    // edit without passing its event filters). The filter belongs to the combo box.
    static void InstallOn(QComboBox* combo);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace zeltra
