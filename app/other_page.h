#pragma once
// Settings page 2 (optionFrames (2)): the playback rate, the end-of-play and judgement-display
// options, the pause before a play list's next entry, how long notes are judged and the key
// configuration button.

#include "app/string_table.h"

#include <QFrame>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace zeltra {

struct OptionPagesContext;

class OtherPage final : public QFrame {
public:
    explicit OtherPage(OptionPagesContext& context, QWidget* parent = nullptr);

    // Shows the option fields in the controls without running their handlers.
    void Load();
    // The texts of the controls without a tag, in `language`; they start as the Japanese
    // design texts.
    void ApplyStrings(UiLanguage language);

    QComboBox* frequencyCombo() const { return frequencyCombo_; }
    QCheckBox* noEndWaitBox() const { return noEndWaitBox_; }
    QCheckBox* noStretchBox() const { return noStretchBox_; }
    QPushButton* keyConfigButton() const { return keyConfigButton_; }
    // NextAfter: the seconds a play list waits after a play the user played; 0 waits for
    // the user.
    QSpinBox* nextAfterBox() const { return nextAfterBox_; }
    QLabel* captionLabel(int index) const { return index == 7 ? captionLabel7_ : nullptr; }
    // LongNoteMode: LN, CN and HCN in that order (a chart's #LNMODE still wins).
    QComboBox* longNoteModeCombo() const { return longNoteModeCombo_; }

private:
    void CreateWidgets();
    void ConnectWidgets();
    void SpeedChanged();
    void NextAfterTexts(UiLanguage language);
    void LongNoteModeTexts(UiLanguage language);

    OptionPagesContext& context_;
    QLabel* captionLabel7_ = nullptr;
    QComboBox* frequencyCombo_ = nullptr;
    QCheckBox* noEndWaitBox_ = nullptr;
    QCheckBox* noStretchBox_ = nullptr;
    QPushButton* keyConfigButton_ = nullptr;
    QSpinBox* nextAfterBox_ = nullptr;
    QLabel* longNoteModeLabel_ = nullptr;
    QComboBox* longNoteModeCombo_ = nullptr;
};

} // namespace zeltra
