/*
 * Builds one settings page and moves values between its controls and the shared options. The
 * constructor creates the controls and then connects them. From then on a change to a check box or
 * to the sleep list goes into the options, while a size choice is passed to a callback in the
 * context. Load and ShowSize go the other way and block the controls' signals, so that showing a
 * value does not count as the user entering it.
 */
#include "app/load_play_page.h"

#include "app/numeric_entry_filter.h"
#include "app/option_pages_context.h"

#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>

namespace zeltra {

namespace {

// `element` is the index in the context's displayBoxes as well as the number in the object name;
// `row` and `column` are grid cells, column 0 being left to the captions.
struct BoxDesign {
    int element;
    int tag;
    const char* caption;
    int row, column;
};

// The load boxes in the first row, the play boxes in the second.
constexpr BoxDesign kBoxes[] = {{0, 41, "WAV", 0, 1},
                                {1, 42, "BGA", 0, 2},
                                {4, 51, "BG", 1, 1},
                                {5, 52, "Key", 1, 2},
                                {6, 53, "Rec", 1, 3}};

} // namespace

LoadPlayPage::LoadPlayPage(OptionPagesContext& context, QWidget* parent)
    : QFrame(parent), context_(context) {
    CreateWidgets();
    ConnectWidgets();
}

// Null for an index out of range, and also for 1, 3 and 5, whose slots are never filled here.
QLabel* LoadPlayPage::captionLabel(int index) const {
    return index >= 0 && index < static_cast<int>(captionLabels_.size()) ? captionLabels_[index]
                                                                         : nullptr;
}

void LoadPlayPage::CreateWidgets() {
    setObjectName(ControlName("frSet", 0));
    setWindowTitle(QStringLiteral("Frame1"));
    setFrameShape(QFrame::NoFrame);
    resize(200, 113);

    auto makeLabel = [this](int index, int tag, const QString& caption) {
        auto* label = new QLabel(caption, this);
        label->setObjectName(ControlName("lblCap", index));
        label->setProperty("tag", tag);
        captionLabels_[index] = label;
        return label;
    };
    auto makeBox = [this](const BoxDesign& design) {
        auto* box = new DisplayCheckBox(QString::fromLatin1(design.caption), this);
        box->setObjectName(ControlName("chkSet", design.element));
        box->setProperty("tag", design.tag);
        // The box is published in the context, where ConnectWidgets and Load find it again by
        // element.
        context_.displayBoxes[design.element] = box;
        return box;
    };

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setHorizontalSpacing(2);
    grid->setVerticalSpacing(2);

    grid->addWidget(makeLabel(4, 40, QStringLiteral("Load:")), 0, 0);
    grid->addWidget(makeLabel(6, 50, QStringLiteral("Play:")), 1, 0);
    for (const BoxDesign& design : kBoxes)
        grid->addWidget(makeBox(design), design.row, design.column);

    grid->addWidget(makeLabel(0, 33, QStringLiteral("Sleep")), 2, 0);
    sleepCombo_ = new QComboBox(this);
    sleepCombo_->setObjectName(QStringLiteral("cmbSleep"));
    sleepCombo_->setProperty("tag", 34);
    sleepCombo_->setEditable(true);
    // Enter on a typed value must not add it to the list as a new entry.
    sleepCombo_->setInsertPolicy(QComboBox::NoInsert);
    for (int ms = 0; ms <= 15; ++ms)
        sleepCombo_->addItem(QString::number(ms));
    // The entries start at 0, so index 10 is also the text "10".
    sleepCombo_->setCurrentIndex(10);
    grid->addWidget(sleepCombo_, 2, 1);

    sizeCombo_ = new QComboBox(this);
    sizeCombo_->setObjectName(QStringLiteral("cmbSize"));
    sizeCombo_->setProperty("tag", 32);
    sizeCombo_->setEditable(true);
    sizeCombo_->setInsertPolicy(QComboBox::NoInsert);
    sizeCombo_->addItems({"1x", "1.5x", "2x", "3x", "4x"});
    sizeCombo_->setCurrentIndex(0);
    // The size caption gets the room the drawing area's size ("1024x1024") needs.
    grid->addWidget(sizeCombo_, 3, 0, 1, 2);
    grid->addWidget(makeLabel(2, 31, QStringLiteral("x")), 3, 2, 1, 3);

    grid->setRowStretch(4, 1);
    grid->setColumnStretch(4, 1);

    NumericEntryFilter::InstallOn(sleepCombo_);
    NumericEntryFilter::InstallOn(sizeCombo_);
}

void LoadPlayPage::ConnectWidgets() {
    for (const BoxDesign& design : kBoxes) {
        // The handler gets the whole context, not the box that changed.
        connect(context_.displayBoxes[design.element], &QCheckBox::stateChanged, this,
                [this] { ReadDisplayBoxes(context_); });
    }
    // Typing and choosing both act; a choice that changes the text acts twice, which only sets
    // the same value again.
    connect(sleepCombo_, &QComboBox::editTextChanged, this, [this] { SaveSleep(); });
    connect(sleepCombo_, &QComboBox::activated, this, [this] { SaveSleep(); });
    connect(sizeCombo_, &QComboBox::editTextChanged, this, [this] { SizeChanged(); });
    connect(sizeCombo_, &QComboBox::activated, this, [this] { SizeChanged(); });
}

void LoadPlayPage::Load() {
    const PlayOptions& o = context_.options;
    // The load options are stored as negatives, so they are inverted here: NoWAV set leaves box 0
    // unticked. The play options are shown as they are.
    const std::pair<int, bool> values[] = {
        {0, !o.NoWAV}, {1, !o.NoBGA}, {4, o.PlaySound}, {5, o.PlayKeySound}, {6, o.PlayRec}};
    for (const auto& [element, ticked] : values) {
        // Unblocked, the first box set would run ReadDisplayBoxes while the later ones still show
        // their old state.
        const QSignalBlocker block(context_.displayBoxes[element]);
        SetCheckValue(context_.displayBoxes[element], ticked ? 1 : 0);
    }
    const QSignalBlocker block(sleepCombo_);
    sleepCombo_->setEditText(QString::number(o.Sleep));
}

void LoadPlayPage::SetSizeCaption(const QString& text) {
    captionLabels_[2]->setText(text);
}

// Three significant digits are kept: 384 by 384 gives "1.5x" and selects that entry, 300 by 300
// gives "1.17x", which is only shown as text. Unequal or non-positive sizes clear the text.
void LoadPlayPage::ShowSize(int width, int height) {
    const QSignalBlocker block(sizeCombo_);
    if (width != height || width <= 0) {
        sizeCombo_->setEditText(QString());
        return;
    }
    const QString text = QString::number(width / 256.0, 'g', 3) + QLatin1Char('x');
    const int entry = sizeCombo_->findText(text);
    if (entry >= 0)
        sizeCombo_->setCurrentIndex(entry);
    else
        sizeCombo_->setEditText(text);
}

// Runs on every edit, so half-typed text is read too.
void LoadPlayPage::SaveSleep() {
    // A number too large for the field leaves it as it was.
    if (const auto ms = ToWhole32(LeadingNumber(sleepCombo_->currentText().toStdString())))
        context_.options.Sleep = *ms;
}

// The text goes out unparsed; with no callback set, nothing happens.
void LoadPlayPage::SizeChanged() {
    if (context_.sizePresetChanged)
        context_.sizePresetChanged(sizeCombo_->currentText());
}

} // namespace zeltra
