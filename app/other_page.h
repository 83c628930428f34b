#pragma once
// Settings page 2 (frSet (2)): the playback rate, the end-of-play and judgement-display options
// and the key configuration button.

#include "app/string_table.h"

#include <QFrame>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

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
    QLabel* lblCap(int index) const { return index == 7 ? lblCap7_ : nullptr; }

private:
    void CreateWidgets();
    void ConnectWidgets();
    void SpeedChanged();

    OptionPagesContext& context_;
    QLabel* lblCap7_ = nullptr;
    QComboBox* cmbFreq_ = nullptr;
    QCheckBox* chkNoEndWait_ = nullptr;
    QCheckBox* chkNouseStretch_ = nullptr;
    QPushButton* cmdKeyConf_ = nullptr;
};

} // namespace zeltra
