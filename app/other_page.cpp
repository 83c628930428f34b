#include "app/other_page.h"

#include "app/numeric_entry_filter.h"
#include "app/option_pages_context.h"
#include "config/settings_values.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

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

    lblCap7_ = new QLabel(QStringLiteral("Real Hi-Speed"), this);
    lblCap7_->setObjectName(ControlName("lblCap", 7));
    lblCap7_->setProperty("tag", 87);
    grid->addWidget(lblCap7_, 0, 0);
    cmbFreq_ = new QComboBox(this);
    cmbFreq_->setObjectName(QStringLiteral("cmbFreq"));
    cmbFreq_->setProperty("tag", 88);
    cmbFreq_->setEditable(true);
    cmbFreq_->setInsertPolicy(QComboBox::NoInsert);
    cmbFreq_->addItems({"3.0x", "2.5x", "2.0x", "1.75x", "1.5x", "1.25x", "1.0x", "0.75x", "0.5x"});
    cmbFreq_->setCurrentIndex(6);
    grid->addWidget(cmbFreq_, 0, 1);
    NumericEntryFilter::InstallOn(cmbFreq_);

    // These two have no tag: their captions are fixed.
    chkNoEndWait_ = new QCheckBox(QStringLiteral("演奏完了後音停止を待たない(&P)"), this);
    chkNoEndWait_->setObjectName(QStringLiteral("chkNoEndWait"));
    grid->addWidget(chkNoEndWait_, 1, 0, 1, 3);
    chkNouseStretch_ = new QCheckBox(QStringLiteral("判定表示の拡縮を行わない(&N)"), this);
    chkNouseStretch_->setObjectName(QStringLiteral("chkNouseStretch"));
    grid->addWidget(chkNouseStretch_, 2, 0, 1, 3);

    cmdKeyConf_ = new QPushButton(QStringLiteral("KeyConfig"), this);
    cmdKeyConf_->setObjectName(QStringLiteral("cmdKeyConf"));
    cmdKeyConf_->setProperty("tag", 86);
    grid->addWidget(cmdKeyConf_, 3, 0);
    spnNextAfter_ = new QSpinBox(this);
    spnNextAfter_->setObjectName(QStringLiteral("spnNextAfter"));
    spnNextAfter_->setRange(0, kLongestNextAfter);
    grid->addWidget(spnNextAfter_, 3, 1, 1, 2);
    NextAfterTexts(UiLanguage::English);

    grid->setRowStretch(4, 1);
    grid->setColumnStretch(2, 1);
}

void OtherPage::ConnectWidgets() {
    // Typing and choosing both act; a choice that changes the text acts twice, which only sets
    // the same value again.
    connect(cmbFreq_, &QComboBox::editTextChanged, this, [this] { SpeedChanged(); });
    connect(cmbFreq_, &QComboBox::activated, this, [this] { SpeedChanged(); });
    // Not guarded: these two act even while the settings are applied.
    connect(chkNoEndWait_, &QCheckBox::stateChanged, this,
            [this] { context_.options.DontWait = NotClear(chkNoEndWait_); });
    connect(chkNouseStretch_, &QCheckBox::stateChanged, this,
            [this] { context_.options.DontStretch = NotClear(chkNouseStretch_); });
    connect(spnNextAfter_, &QSpinBox::valueChanged, this,
            [this](int seconds) { context_.options.NextAfter = seconds; });
    connect(cmdKeyConf_, &QPushButton::clicked, this, [this] {
        if (context_.showKeyConfig)
            context_.showKeyConfig();
    });
}

void OtherPage::Load() {
    const PlayOptions& o = context_.options;
    for (auto [box, ticked] :
         {std::pair{chkNoEndWait_, o.DontWait}, std::pair{chkNouseStretch_, o.DontStretch}}) {
        const QSignalBlocker block(box);
        SetCheckValue(box, ticked ? 1 : 0);
    }
    // The list writes rates with a decimal point: "1.0x".
    QString rate = ShortestNumber(o.RealHiSpeed);
    if (!rate.contains(QLatin1Char('.')) && !rate.contains(QLatin1Char('e')))
        rate += QStringLiteral(".0");
    const QSignalBlocker block(cmbFreq_);
    cmbFreq_->setEditText(rate + QLatin1Char('x'));
    const QSignalBlocker blockNext(spnNextAfter_);
    spnNextAfter_->setValue(o.NextAfter);
}

void OtherPage::ApplyStrings(UiLanguage language) {
    chkNoEndWait_->setText(Text(kNoEndWaitBox, language));
    chkNouseStretch_->setText(Text(kNoStretchBox, language));
    NextAfterTexts(language);
}

void OtherPage::NextAfterTexts(UiLanguage language) {
    spnNextAfter_->setPrefix(Text(kNextAfterBox, language));
    spnNextAfter_->setSuffix(Text(kNextAfterBox + 1, language));
    spnNextAfter_->setSpecialValueText(Text(kNextAfterBox + 2, language));
}

void OtherPage::SpeedChanged() {
    if (!context_.speedChanged)
        return;
    if (const auto speed = LeadingFloat(cmbFreq_->currentText()))
        context_.speedChanged(*speed);
}

} // namespace zeltra
