#include "app/other_page.h"

#include "app/numeric_entry_filter.h"
#include "app/option_pages_context.h"
#include "chart/chart.h"
#include "config/settings_values.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include <algorithm>

namespace zeltra {

namespace {

QString Text(int id, UiLanguage language) {
    return QString::fromStdString(LoadResString(id, language).value_or(std::string()));
}

} // namespace

OtherPage::OtherPage(OptionPagesContext& context, QWidget* parent)
    : QFrame(parent), context_(context) {
    CreateWidgets();
    ConnectWidgets();
}

void OtherPage::CreateWidgets() {
    setObjectName(ControlName("frSet", 2));
    setWindowTitle(QStringLiteral("Frame1"));
    setFrameShape(QFrame::NoFrame);
    resize(200, 113);

    auto* grid = new QGridLayout(this);
    // The fixed captions need nearly the whole width.
    grid->setContentsMargins(1, 2, 1, 2);
    grid->setHorizontalSpacing(2);
    grid->setVerticalSpacing(2);

    captionLabel7_ = new QLabel(QStringLiteral("Real Hi-Speed"), this);
    captionLabel7_->setObjectName(ControlName("lblCap", 7));
    captionLabel7_->setProperty("tag", 87);
    grid->addWidget(captionLabel7_, 0, 0);
    frequencyCombo_ = new QComboBox(this);
    frequencyCombo_->setObjectName(QStringLiteral("cmbFreq"));
    frequencyCombo_->setProperty("tag", 88);
    frequencyCombo_->setEditable(true);
    frequencyCombo_->setInsertPolicy(QComboBox::NoInsert);
    frequencyCombo_->addItems(
        {"3.0x", "2.5x", "2.0x", "1.75x", "1.5x", "1.25x", "1.0x", "0.75x", "0.5x"});
    frequencyCombo_->setCurrentIndex(6);
    grid->addWidget(frequencyCombo_, 0, 1);
    NumericEntryFilter::InstallOn(frequencyCombo_);

    // These two have no tag: their captions are fixed.
    noEndWaitBox_ = new QCheckBox(QStringLiteral("演奏完了後音停止を待たない(&P)"), this);
    noEndWaitBox_->setObjectName(QStringLiteral("chkNoEndWait"));
    grid->addWidget(noEndWaitBox_, 1, 0, 1, 3);
    noStretchBox_ = new QCheckBox(QStringLiteral("判定表示の拡縮を行わない(&N)"), this);
    noStretchBox_->setObjectName(QStringLiteral("chkNouseStretch"));
    grid->addWidget(noStretchBox_, 2, 0, 1, 3);

    keyConfigButton_ = new QPushButton(QStringLiteral("KeyConfig"), this);
    keyConfigButton_->setObjectName(QStringLiteral("cmdKeyConf"));
    keyConfigButton_->setProperty("tag", 86);
    grid->addWidget(keyConfigButton_, 3, 0);
    nextAfterBox_ = new QSpinBox(this);
    nextAfterBox_->setObjectName(QStringLiteral("spnNextAfter"));
    nextAfterBox_->setRange(0, kLongestNextAfter);
    grid->addWidget(nextAfterBox_, 3, 1, 1, 2);
    NextAfterTexts(UiLanguage::English);

    longNoteModeLabel_ = new QLabel(this);
    longNoteModeLabel_->setObjectName(QStringLiteral("lblLNMode"));
    grid->addWidget(longNoteModeLabel_, 4, 0);
    longNoteModeCombo_ = new QComboBox(this);
    longNoteModeCombo_->setObjectName(QStringLiteral("cmbLNMode"));
    longNoteModeCombo_->addItems({QString(), QString(), QString()});
    // The page is narrow: the closed box shows the mode's start, the list shows it whole.
    longNoteModeCombo_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    longNoteModeCombo_->setMinimumContentsLength(3);
    grid->addWidget(longNoteModeCombo_, 4, 1, 1, 2);
    LongNoteModeTexts(UiLanguage::English);

    grid->setRowStretch(5, 1);
    grid->setColumnStretch(2, 1);
}

void OtherPage::ConnectWidgets() {
    // Typing and choosing both act; a choice that changes the text acts twice, which only sets
    // the same value again.
    connect(frequencyCombo_, &QComboBox::editTextChanged, this, [this] { SpeedChanged(); });
    connect(frequencyCombo_, &QComboBox::activated, this, [this] { SpeedChanged(); });
    // Not guarded: these two act even while the settings are applied.
    connect(noEndWaitBox_, &QCheckBox::stateChanged, this,
            [this] { context_.options.DontWait = NotClear(noEndWaitBox_); });
    connect(noStretchBox_, &QCheckBox::stateChanged, this,
            [this] { context_.options.DontStretch = NotClear(noStretchBox_); });
    connect(nextAfterBox_, &QSpinBox::valueChanged, this,
            [this](int seconds) { context_.options.NextAfter = seconds; });
    // Items 0 to 2 are the modes 1 to 3.
    connect(longNoteModeCombo_, &QComboBox::currentIndexChanged, this,
            [this](int index) { context_.options.LongNoteMode = kLongNoteModeLn + index; });
    connect(keyConfigButton_, &QPushButton::clicked, this, [this] {
        if (context_.showKeyConfig)
            context_.showKeyConfig();
    });
}

void OtherPage::Load() {
    const PlayOptions& o = context_.options;
    for (auto [box, ticked] :
         {std::pair{noEndWaitBox_, o.DontWait}, std::pair{noStretchBox_, o.DontStretch}}) {
        const QSignalBlocker block(box);
        SetCheckValue(box, ticked ? 1 : 0);
    }
    // The list writes rates with a decimal point: "1.0x".
    QString rate = ShortestNumber(o.RealHiSpeed);
    if (!rate.contains(QLatin1Char('.')) && !rate.contains(QLatin1Char('e')))
        rate += QStringLiteral(".0");
    const QSignalBlocker block(frequencyCombo_);
    frequencyCombo_->setEditText(rate + QLatin1Char('x'));
    const QSignalBlocker blockNext(nextAfterBox_);
    nextAfterBox_->setValue(o.NextAfter);
    const QSignalBlocker blockMode(longNoteModeCombo_);
    longNoteModeCombo_->setCurrentIndex(
        std::clamp(o.LongNoteMode, kLongNoteModeLn, kLongNoteModeHcn) - kLongNoteModeLn);
}

void OtherPage::ApplyStrings(UiLanguage language) {
    noEndWaitBox_->setText(Text(kNoEndWaitBox, language));
    noStretchBox_->setText(Text(kNoStretchBox, language));
    NextAfterTexts(language);
    LongNoteModeTexts(language);
}

void OtherPage::LongNoteModeTexts(UiLanguage language) {
    longNoteModeLabel_->setText(Text(kLongNoteModeLabel, language));
    for (int i = 0; i < 3; ++i)
        longNoteModeCombo_->setItemText(i, Text(kLongNoteModeLabel + 1 + i, language));
}

void OtherPage::NextAfterTexts(UiLanguage language) {
    nextAfterBox_->setPrefix(Text(kNextAfterBox, language));
    nextAfterBox_->setSuffix(Text(kNextAfterBox + 1, language));
    nextAfterBox_->setSpecialValueText(Text(kNextAfterBox + 2, language));
}

void OtherPage::SpeedChanged() {
    if (!context_.speedChanged)
        return;
    if (const auto speed = LeadingFloat(frequencyCombo_->currentText()))
        context_.speedChanged(*speed);
}

} // namespace zeltra
