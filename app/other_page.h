#pragma once
// Settings page 2 (optionFrames (2)): the playback rate, the end-of-play and judgement-display
// options, the pause before a play list's next entry, how long notes are judged and the key
// configuration button; behind its "Timing" button, a second sheet with the judge and visual
// offsets, the judgement windows, when key sounds start and the calibration's button; behind
// that one's arrow, the controller and display sheet with the turntable's timeout and the frame
// fitted to the window. The page is too small for more than one at once.

#include "app/string_table.h"

#include <QFrame>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QStackedLayout;
class QToolButton;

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

    // Switch between the two sheets.
    QToolButton* timingButton() const { return timingButton_; }
    QToolButton* timingBackButton() const { return timingBackButton_; }
    // JudgeOffsetMs.
    QSpinBox* judgeOffsetBox() const { return judgeOffsetBox_; }
    // VisualOffsetMs; its lowest value, below -300, is "auto" (VisualOffsetAuto).
    QSpinBox* visualOffsetBox() const { return visualOffsetBox_; }
    // JudgeInMs: classic, ms.
    QComboBox* judgeModeCombo() const { return judgeModeCombo_; }
    // KeySoundsAtOnce: on their sample, at once.
    QComboBox* keySoundsCombo() const { return keySoundsCombo_; }
    QPushButton* calibrateButton() const { return calibrateButton_; }
    // Between the timing sheet and the controllers' sheet.
    QToolButton* controllerButton() const { return controllerButton_; }
    QToolButton* controllerBackButton() const { return controllerBackButton_; }
    // TurntableTimeoutMs, on the controllers' sheet.
    QSpinBox* turntableTimeoutBox() const { return turntableTimeoutBox_; }
    // FitFrame, on the same sheet.
    QCheckBox* fitFrameBox() const { return fitFrameBox_; }
    // Shows the timing sheet (true) or the first one.
    void ShowTiming(bool shown);
    void ShowControllerSheet();

private:
    void CreateWidgets();
    void ConnectWidgets();
    void SpeedChanged();
    void NextAfterTexts(UiLanguage language);
    void LongNoteModeTexts(UiLanguage language);
    void CreateTimingSheet(QWidget* sheet);
    void TimingTexts(UiLanguage language);
    void CreateControllerSheet(QWidget* sheet);

    OptionPagesContext& context_;
    QLabel* captionLabel7_ = nullptr;
    QComboBox* frequencyCombo_ = nullptr;
    QCheckBox* noEndWaitBox_ = nullptr;
    QCheckBox* noStretchBox_ = nullptr;
    QPushButton* keyConfigButton_ = nullptr;
    QSpinBox* nextAfterBox_ = nullptr;
    QLabel* longNoteModeLabel_ = nullptr;
    QComboBox* longNoteModeCombo_ = nullptr;
    QStackedLayout* sheets_ = nullptr;
    QToolButton* timingButton_ = nullptr;
    QToolButton* timingBackButton_ = nullptr;
    QLabel* judgeOffsetLabel_ = nullptr;
    QSpinBox* judgeOffsetBox_ = nullptr;
    QLabel* visualOffsetLabel_ = nullptr;
    QSpinBox* visualOffsetBox_ = nullptr;
    QLabel* judgeModeLabel_ = nullptr;
    QComboBox* judgeModeCombo_ = nullptr;
    QLabel* keySoundsLabel_ = nullptr;
    QComboBox* keySoundsCombo_ = nullptr;
    QPushButton* calibrateButton_ = nullptr;
    QToolButton* controllerButton_ = nullptr;
    QToolButton* controllerBackButton_ = nullptr;
    QLabel* turntableTimeoutLabel_ = nullptr;
    QSpinBox* turntableTimeoutBox_ = nullptr;
    QCheckBox* fitFrameBox_ = nullptr;
};

} // namespace zeltra
