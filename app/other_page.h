#pragma once
// Settings page 2 (frSet (2)): the playback rate, the end-of-play and judgement-display options,
// the pause before a play list's next entry and the key configuration button.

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

    QComboBox* cmbFreq() const { return cmbFreq_; }
    QCheckBox* chkNoEndWait() const { return chkNoEndWait_; }
    QCheckBox* chkNouseStretch() const { return chkNouseStretch_; }
    QPushButton* cmdKeyConf() const { return cmdKeyConf_; }
    // NextAfter: the seconds a play list waits after a play the user played; 0 waits for
    // the user.
    QSpinBox* spnNextAfter() const { return spnNextAfter_; }
    QLabel* lblCap(int index) const { return index == 7 ? lblCap7_ : nullptr; }

private:
    void CreateWidgets();
    void ConnectWidgets();
    void SpeedChanged();
    void NextAfterTexts(UiLanguage language);

    OptionPagesContext& context_;
    QLabel* lblCap7_ = nullptr;
    QComboBox* cmbFreq_ = nullptr;
    QCheckBox* chkNoEndWait_ = nullptr;
    QCheckBox* chkNouseStretch_ = nullptr;
    QPushButton* cmdKeyConf_ = nullptr;
    QSpinBox* spnNextAfter_ = nullptr;
};

} // namespace zeltra
