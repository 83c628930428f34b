/*
 * Builds a settings page of three stacked sheets, one visible at a time: play options, timing, and
 * controller. A change in a control goes straight into the shared option fields or out through the
 * context's callbacks, while Load copies the options into the controls with signals blocked. The
 * page sets the texts of its untagged controls itself, from the string table, because the window's
 * own pass over its controls skips those without a tag.
 */
#include "app/other_page.h"

#include "app/numeric_entry_filter.h"
#include "app/option_pages_context.h"
#include "chart/chart.h"
#include "config/settings_values.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedLayout>
#include <QToolButton>

#include <algorithm>

namespace zeltra {

namespace {

// An id without a string in this language gives an empty text, so callers need no check of their
// own.
QString Text(int id, UiLanguage language) {
    return QString::fromStdString(LoadResString(id, language).value_or(std::string()));
}

// The visual offset box's value that stands for "auto".
constexpr int kVisualOffsetAuto = -kLongestOffsetMs - 1;

QGridLayout* SheetGrid(QWidget* sheet) {
    auto* grid = new QGridLayout(sheet);
    // The fixed captions need nearly the whole width.
    grid->setContentsMargins(1, 2, 1, 2);
    grid->setHorizontalSpacing(2);
    grid->setVerticalSpacing(2);
    return grid;
}

} // namespace

OtherPage::OtherPage(OptionPagesContext& context, QWidget* parent)
    : QFrame(parent), context_(context) {
    // Creating comes before connecting, so the start values set on the way reach neither the
    // options nor the callbacks.
    CreateWidgets();
    ConnectWidgets();
}

void OtherPage::CreateWidgets() {
    setObjectName(ControlName("frSet", 2));
    setWindowTitle(QStringLiteral("Frame1"));
    setFrameShape(QFrame::NoFrame);
    resize(200, 113);

    // The order in which the sheets are added fixes their index: 0 for the play options, 1 for
    // timing, 2 for the controller. ShowTiming and ShowControllerSheet rely on these numbers.
    sheets_ = new QStackedLayout(this);
    auto* first = new QWidget(this);
    auto* timing = new QWidget(this);
    sheets_->addWidget(first);
    sheets_->addWidget(timing);
    CreateTimingSheet(timing);
    auto* controller = new QWidget(this);
    sheets_->addWidget(controller);
    CreateControllerSheet(controller);

    QWidget* const page = first;
    QGridLayout* grid = SheetGrid(first);
    captionLabel7_ = new QLabel(QStringLiteral("Real Hi-Speed"), page);
    captionLabel7_->setObjectName(ControlName("lblCap", 7));
    captionLabel7_->setProperty("tag", 87);
    grid->addWidget(captionLabel7_, 0, 0);
    frequencyCombo_ = new QComboBox(page);
    frequencyCombo_->setObjectName(QStringLiteral("cmbFreq"));
    frequencyCombo_->setProperty("tag", 88);
    frequencyCombo_->setEditable(true);
    frequencyCombo_->setInsertPolicy(QComboBox::NoInsert);
    frequencyCombo_->addItems(
        {"3.0x", "2.5x", "2.0x", "1.75x", "1.5x", "1.25x", "1.0x", "0.75x", "0.5x"});
    // Entry 6 is "1.0x", the normal rate.
    frequencyCombo_->setCurrentIndex(6);
    grid->addWidget(frequencyCombo_, 0, 1, 1, 2);
    // Installed once the box is editable, because the line edit that must be filtered too doesn't
    // exist before that.
    NumericEntryFilter::InstallOn(frequencyCombo_);

    // These two have no tag: their captions are fixed.
    noEndWaitBox_ = new QCheckBox(QStringLiteral("演奏完了後音停止を待たない(&P)"), page);
    noEndWaitBox_->setObjectName(QStringLiteral("chkNoEndWait"));
    grid->addWidget(noEndWaitBox_, 1, 0, 1, 3);
    noStretchBox_ = new QCheckBox(QStringLiteral("判定表示の拡縮を行わない(&N)"), page);
    noStretchBox_->setObjectName(QStringLiteral("chkNouseStretch"));
    grid->addWidget(noStretchBox_, 2, 0, 1, 3);

    keyConfigButton_ = new QPushButton(QStringLiteral("KeyConfig"), page);
    keyConfigButton_->setObjectName(QStringLiteral("cmdKeyConf"));
    keyConfigButton_->setProperty("tag", 86);
    grid->addWidget(keyConfigButton_, 3, 0);
    nextAfterBox_ = new QSpinBox(page);
    nextAfterBox_->setObjectName(QStringLiteral("spnNextAfter"));
    // The lowest value, 0, is the one for which the box shows its special text instead of a
    // number; NextAfterTexts sets that text.
    nextAfterBox_->setRange(0, kLongestNextAfter);
    grid->addWidget(nextAfterBox_, 3, 1, 1, 2);
    NextAfterTexts(UiLanguage::English);

    longNoteModeLabel_ = new QLabel(page);
    longNoteModeLabel_->setObjectName(QStringLiteral("lblLNMode"));
    grid->addWidget(longNoteModeLabel_, 4, 0);
    longNoteModeCombo_ = new QComboBox(page);
    longNoteModeCombo_->setObjectName(QStringLiteral("cmbLNMode"));
    // Three empty entries hold the places: LongNoteModeTexts only renames entries and adds none,
    // so the number of modes is fixed here.
    longNoteModeCombo_->addItems({QString(), QString(), QString()});
    // The page is narrow: the closed box shows the mode's start, the list shows it whole.
    longNoteModeCombo_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    longNoteModeCombo_->setMinimumContentsLength(3);
    grid->addWidget(longNoteModeCombo_, 4, 1);
    LongNoteModeTexts(UiLanguage::English);
    // An arrow: a captioned button would not leave the mode's box room enough.
    timingButton_ = new QToolButton(page);
    timingButton_->setObjectName(QStringLiteral("cmdTiming"));
    timingButton_->setArrowType(Qt::RightArrow);
    grid->addWidget(timingButton_, 4, 2);

    // Row 5 is empty and takes the spare height, which keeps the rows above it together at the
    // top.
    grid->setRowStretch(5, 1);
    // The captions' column takes what they need; the arrow keeps its size.
    grid->setColumnStretch(1, 1);
    // This must come last. It sets texts on the arrow button made just above and on widgets of
    // both other sheets, so all of them have to exist by now.
    TimingTexts(UiLanguage::English);
}

// The three helpers below each create a widget, store it in the member passed by reference and put
// it in the given row: labels in column 0, boxes and lists in column 1.
void OtherPage::CreateTimingSheet(QWidget* sheet) {
    QGridLayout* grid = SheetGrid(sheet);
    const auto label = [&](QLabel*& to, const char* name, int row) {
        to = new QLabel(sheet);
        to->setObjectName(QString::fromLatin1(name));
        grid->addWidget(to, row, 0);
    };
    // The lower bound is a parameter because the visual offset box reaches one step further down
    // than the other, to make room for its "auto" value.
    const auto offsetBox = [&](QSpinBox*& to, const char* name, int lowest, int row) {
        to = new QSpinBox(sheet);
        to->setObjectName(QString::fromLatin1(name));
        to->setRange(lowest, kLongestOffsetMs);
        grid->addWidget(to, row, 1);
    };
    const auto choices = [&](QComboBox*& to, const char* name, int row) {
        to = new QComboBox(sheet);
        to->setObjectName(QString::fromLatin1(name));
        to->addItems({QString(), QString()});
        // As the long-note modes: the closed box may show a choice's start only.
        to->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        to->setMinimumContentsLength(6);
        grid->addWidget(to, row, 1);
    };
    label(judgeOffsetLabel_, "lblJudgeOffset", 0);
    offsetBox(judgeOffsetBox_, "spnJudgeOffset", -kLongestOffsetMs, 0);
    label(visualOffsetLabel_, "lblVisualOffset", 1);
    // If the longest offset were 500, this box would run from -501 to 500, with -501 meaning
    // "auto" and -500 still a real offset.
    offsetBox(visualOffsetBox_, "spnVisualOffset", kVisualOffsetAuto, 1);
    visualOffsetBox_->setValue(0);
    label(judgeModeLabel_, "lblJudgeMode", 2);
    choices(judgeModeCombo_, "cmbJudgeMode", 2);
    label(keySoundsLabel_, "lblKeySounds", 3);
    choices(keySoundsCombo_, "cmbKeySounds", 3);
    calibrateButton_ = new QPushButton(sheet);
    calibrateButton_->setObjectName(QStringLiteral("cmdCalibrate"));
    grid->addWidget(calibrateButton_, 4, 0);
    timingBackButton_ = new QToolButton(sheet);
    timingBackButton_->setObjectName(QStringLiteral("cmdTimingBack"));
    timingBackButton_->setArrowType(Qt::LeftArrow);
    controllerButton_ = new QToolButton(sheet);
    controllerButton_->setObjectName(QStringLiteral("cmdController"));
    controllerButton_->setArrowType(Qt::RightArrow);
    auto* arrows = new QHBoxLayout;
    arrows->setSpacing(2);
    arrows->addWidget(timingBackButton_);
    // The stretch between the two arrows pushes the way back to the left edge and the way on to
    // the right edge.
    arrows->addStretch(1);
    arrows->addWidget(controllerButton_);
    grid->addLayout(arrows, 4, 1);
    grid->setRowStretch(5, 1);
    grid->setColumnStretch(1, 1);
}

void OtherPage::CreateControllerSheet(QWidget* sheet) {
    QGridLayout* grid = SheetGrid(sheet);
    turntableTimeoutLabel_ = new QLabel(sheet);
    turntableTimeoutLabel_->setObjectName(QStringLiteral("lblTurntableTimeout"));
    grid->addWidget(turntableTimeoutLabel_, 0, 0);
    turntableTimeoutBox_ = new QSpinBox(sheet);
    turntableTimeoutBox_->setObjectName(QStringLiteral("spnTurntableTimeout"));
    // The range has to be set before the value: a new spin box only accepts 0 to 99 and would cut
    // a larger default down.
    turntableTimeoutBox_->setRange(kShortestTurntableTimeoutMs, kLongestTurntableTimeoutMs);
    turntableTimeoutBox_->setSingleStep(10);
    // Taken from a freshly made PlayOptions, as is the check box's state below, so the defaults
    // are written down in one place only.
    turntableTimeoutBox_->setValue(PlayOptions{}.TurntableTimeoutMs);
    grid->addWidget(turntableTimeoutBox_, 0, 1);
    fitFrameBox_ = new QCheckBox(sheet);
    fitFrameBox_->setObjectName(QStringLiteral("chkFitFrame"));
    fitFrameBox_->setChecked(PlayOptions{}.FitFrame);
    grid->addWidget(fitFrameBox_, 1, 0, 1, 2);
    controllerBackButton_ = new QToolButton(sheet);
    controllerBackButton_->setObjectName(QStringLiteral("cmdControllerBack"));
    controllerBackButton_->setArrowType(Qt::LeftArrow);
    grid->addWidget(controllerBackButton_, 4, 1, Qt::AlignLeft);
    // The empty row 2 takes the spare height and pushes the back arrow to the bottom of the sheet.
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(1, 1);
}

// Passing true serves two ways in: forward from the first sheet and back from the controller
// sheet.
void OtherPage::ShowTiming(bool shown) {
    sheets_->setCurrentIndex(shown ? 1 : 0);
}

void OtherPage::ShowControllerSheet() {
    sheets_->setCurrentIndex(2);
}

void OtherPage::ConnectWidgets() {
    // Typing and choosing both act; a choice that changes the text acts twice, which only sets
    // the same value again.
    connect(frequencyCombo_, &QComboBox::editTextChanged, this, [this] { SpeedChanged(); });
    // Reports a choice from the list even when the text stays the same, which editTextChanged
    // would not do.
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
    // The arrows are tool buttons, yet the QPushButton name fits them: clicked is declared in
    // QAbstractButton, the base of both.
    connect(timingButton_, &QPushButton::clicked, this, [this] { ShowTiming(true); });
    connect(timingBackButton_, &QPushButton::clicked, this, [this] { ShowTiming(false); });
    connect(controllerButton_, &QPushButton::clicked, this, [this] { ShowControllerSheet(); });
    connect(controllerBackButton_, &QPushButton::clicked, this, [this] { ShowTiming(true); });
    connect(judgeOffsetBox_, &QSpinBox::valueChanged, this,
            [this](int ms) { context_.options.JudgeOffsetMs = ms; });
    connect(visualOffsetBox_, &QSpinBox::valueChanged, this, [this](int ms) {
        PlayOptions& o = context_.options;
        // The "auto" value must not end up in VisualOffsetMs as if it were an offset. While "auto"
        // is chosen, the field keeps the last real number.
        o.VisualOffsetAuto = ms == kVisualOffsetAuto;
        if (!o.VisualOffsetAuto)
            o.VisualOffsetMs = ms;
    });
    // Entry 1 of this list, and of the key sound list below, switches its option on; entry 0
    // switches it off. Load maps them back the same way.
    connect(judgeModeCombo_, &QComboBox::currentIndexChanged, this,
            [this](int index) { context_.options.JudgeInMs = index == 1; });
    connect(keySoundsCombo_, &QComboBox::currentIndexChanged, this,
            [this](int index) { context_.options.KeySoundsAtOnce = index == 1; });
    connect(turntableTimeoutBox_, &QSpinBox::valueChanged, this, [this](int ms) {
        // The option is written before the callback runs, so a receiver that reads the options
        // finds the same number it is handed.
        context_.options.TurntableTimeoutMs = ms;
        if (context_.turntableTimeoutChanged)
            context_.turntableTimeoutChanged(ms);
    });
    // Not guarded either: the settings switch the display as a click would.
    connect(fitFrameBox_, &QCheckBox::stateChanged, this, [this] {
        context_.options.FitFrame = NotClear(fitFrameBox_);
        if (context_.fitFrameChanged)
            context_.fitFrameChanged(context_.options.FitFrame);
        // A click on the box takes the keyboard focus, and during play the keys would then no
        // longer reach the drawing area.
        RefocusIfPlaying(context_);
    });
    connect(calibrateButton_, &QPushButton::clicked, this, [this] {
        if (context_.calibrate)
            context_.calibrate();
    });
    connect(keyConfigButton_, &QPushButton::clicked, this, [this] {
        if (context_.showKeyConfig)
            context_.showKeyConfig();
    });
}

// Only fills the controls. With the signals blocked, neither turntableTimeoutChanged nor
// fitFrameChanged is called from here, and a value that a control cuts to its range is not written
// back to the options.
void OtherPage::Load() {
    const PlayOptions& o = context_.options;
    for (auto [box, ticked] :
         {std::pair{noEndWaitBox_, o.DontWait}, std::pair{noStretchBox_, o.DontStretch}}) {
        const QSignalBlocker block(box);
        SetCheckValue(box, ticked ? 1 : 0);
    }
    // The list writes rates with a decimal point: "1.0x".
    QString rate = ShortestNumber(o.RealHiSpeed);
    // A rate of 1 comes as "1" and becomes "1.0x", while 1.75 already has its point. A form with
    // an exponent is left alone, since ".0" behind the exponent would spoil the number.
    if (!rate.contains(QLatin1Char('.')) && !rate.contains(QLatin1Char('e')))
        rate += QStringLiteral(".0");
    const QSignalBlocker block(frequencyCombo_);
    frequencyCombo_->setEditText(rate + QLatin1Char('x'));
    // The blockers from here on last until the method returns. They share one scope, which is why
    // each has a name of its own.
    const QSignalBlocker blockNext(nextAfterBox_);
    nextAfterBox_->setValue(o.NextAfter);
    const QSignalBlocker blockMode(longNoteModeCombo_);
    // Modes count from 1 and entries from 0, so mode 3 selects entry 2. A mode outside the range
    // shows as the nearest valid one, and the option itself stays as it was.
    longNoteModeCombo_->setCurrentIndex(
        std::clamp(o.LongNoteMode, kLongNoteModeLn, kLongNoteModeHcn) - kLongNoteModeLn);
    const QSignalBlocker blockJudge(judgeOffsetBox_);
    judgeOffsetBox_->setValue(o.JudgeOffsetMs);
    const QSignalBlocker blockVisual(visualOffsetBox_);
    // "Auto" is shown by the box's lowest value; the number kept in VisualOffsetMs is not shown
    // meanwhile.
    visualOffsetBox_->setValue(o.VisualOffsetAuto ? kVisualOffsetAuto : o.VisualOffsetMs);
    const QSignalBlocker blockJudgeMode(judgeModeCombo_);
    judgeModeCombo_->setCurrentIndex(o.JudgeInMs ? 1 : 0);
    const QSignalBlocker blockKeySounds(keySoundsCombo_);
    keySoundsCombo_->setCurrentIndex(o.KeySoundsAtOnce ? 1 : 0);
    const QSignalBlocker blockTurntable(turntableTimeoutBox_);
    turntableTimeoutBox_->setValue(o.TurntableTimeoutMs);
    const QSignalBlocker blockFit(fitFrameBox_);
    SetCheckValue(fitFrameBox_, o.FitFrame ? 1 : 0);
}

// May be called again for another language at any time after construction: it replaces texts only
// and leaves the chosen values alone.
void OtherPage::ApplyStrings(UiLanguage language) {
    noEndWaitBox_->setText(Text(kNoEndWaitBox, language));
    noStretchBox_->setText(Text(kNoStretchBox, language));
    NextAfterTexts(language);
    LongNoteModeTexts(language);
    TimingTexts(language);
}

void OtherPage::TimingTexts(UiLanguage language) {
    timingButton_->setToolTip(Text(kTimingButton, language));
    // Texts that belong together have consecutive ids: the base id is the caption or first tool
    // tip, and the ids after it are its companions.
    timingBackButton_->setToolTip(Text(kTimingButton + 1, language));
    judgeOffsetLabel_->setText(Text(kJudgeOffsetLabel, language));
    visualOffsetLabel_->setText(Text(kVisualOffsetLabel, language));
    for (QSpinBox* box : {judgeOffsetBox_, visualOffsetBox_})
        box->setSuffix(Text(kJudgeOffsetLabel + 1, language));
    // A spin box shows this text at its minimum, which here is the "auto" value. With an empty
    // text it would show the bare number.
    visualOffsetBox_->setSpecialValueText(Text(kVisualOffsetLabel + 1, language));
    judgeModeLabel_->setText(Text(kJudgeModeLabel, language));
    keySoundsLabel_->setText(Text(kKeySoundsLabel, language));
    for (int i = 0; i < 2; ++i) {
        // Renaming an entry keeps the selection, so currentIndexChanged stays silent. Entry 0
        // takes the id after the label's, entry 1 the one after that.
        judgeModeCombo_->setItemText(i, Text(kJudgeModeLabel + 1 + i, language));
        keySoundsCombo_->setItemText(i, Text(kKeySoundsLabel + 1 + i, language));
    }
    calibrateButton_->setText(Text(kCalibrateButton, language));
    controllerButton_->setToolTip(Text(kControllerButton, language));
    controllerBackButton_->setToolTip(Text(kControllerButton + 1, language));
    turntableTimeoutLabel_->setText(Text(kTurntableTimeoutLabel, language));
    turntableTimeoutLabel_->setToolTip(Text(kTurntableTimeoutLabel + 1, language));
    turntableTimeoutBox_->setToolTip(Text(kTurntableTimeoutLabel + 1, language));
    // Uses the same unit text as the two offset boxes.
    turntableTimeoutBox_->setSuffix(Text(kJudgeOffsetLabel + 1, language));
    fitFrameBox_->setText(Text(kFitFrameBox, language));
    fitFrameBox_->setToolTip(Text(kFitFrameBox + 1, language));
}

void OtherPage::LongNoteModeTexts(UiLanguage language) {
    longNoteModeLabel_->setText(Text(kLongNoteModeLabel, language));
    for (int i = 0; i < 3; ++i)
        longNoteModeCombo_->setItemText(i, Text(kLongNoteModeLabel + 1 + i, language));
}

// At 0 the third text replaces the whole display, prefix and suffix included; from 1 on the number
// stands between the other two.
void OtherPage::NextAfterTexts(UiLanguage language) {
    nextAfterBox_->setPrefix(Text(kNextAfterBox, language));
    nextAfterBox_->setSuffix(Text(kNextAfterBox + 1, language));
    nextAfterBox_->setSpecialValueText(Text(kNextAfterBox + 2, language));
}

// The option is not written here: the new rate only goes out through the callback. Without a
// callback nothing happens, and a number too large for a float is not passed on.
void OtherPage::SpeedChanged() {
    if (!context_.speedChanged)
        return;
    if (const auto speed = LeadingFloat(frequencyCombo_->currentText()))
        context_.speedChanged(*speed);
}

} // namespace zeltra
