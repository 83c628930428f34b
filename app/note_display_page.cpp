/*
 * Builds the settings page for the playfield's display boxes, the Rect file, the hi-speed and the
 * note modifiers, and ties its controls to the shared option fields. Values travel two ways: a
 * change in a control runs a handler that writes the options, and Load copies the options back
 * into the controls with their signals blocked. The display boxes are also registered in the
 * shared context, because one handler reads the boxes of two pages together.
 */
#include "app/note_display_page.h"

#include "app/numeric_entry_filter.h"
#include "app/option_pages_context.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>

namespace zeltra {

namespace {

// One check box of a group. The element is both the index in the control's name and its index in
// the array that holds the box; the tag is the number its caption and tool tip are looked up by.
struct BoxDesign {
    int element;
    int tag;
    const char* caption;
};

// Three to a row.
constexpr BoxDesign kDisplayBoxes[] = {{2, 61, "NOTE"},   {3, 62, "BGA"},  {7, 63, "Rec"},
                                       {8, 64, "V-Line"}, {9, 65, "Grid"}, {10, 66, "Gauge"}};
// In element order; Reverse and Accel keep the tags they were designed with.
constexpr BoxDesign kModifierBoxes[] = {{0, 80, "Hidden"},  {1, 81, "Sudden"}, {2, 82, "Stealth"},
                                        {3, 84, "Reverse"}, {4, 83, "Accel."}, {5, 85, "Unknown"}};

// Seven rows share the frame's 113 pixels: check boxes and lists get just the height their
// indicator and text need.
constexpr int kBoxHeight = 15;
// Two rows of display boxes (30), two lists (36) and three rows of modifiers (45) make 111; the
// top and bottom margins of 1 bring it to exactly 113.
constexpr int kListHeight = 18;

} // namespace

NoteDisplayPage::NoteDisplayPage(OptionPagesContext& context, QWidget* parent)
    : QFrame(parent), context_(context) {
    // The widgets get their start values before any handler is connected, so building the page
    // doesn't overwrite the options.
    CreateWidgets();
    ConnectWidgets();
}

QLabel* NoteDisplayPage::captionLabel(int index) const {
    return index == 1 ? captionLabel1_ : (index == 3 ? captionLabel3_ : nullptr);
}

void NoteDisplayPage::CreateWidgets() {
    setObjectName(ControlName("frSet", 1));
    setWindowTitle(QStringLiteral("NOTE DISPLAY"));
    setFrameShape(QFrame::NoFrame);
    resize(200, 113);

    // Three groups one below the other, each with its own columns: the modifier captions are
    // too wide for three to a row.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(2, 1, 1, 1);
    column->setSpacing(0);
    auto addGrid = [column] {
        auto* grid = new QGridLayout;
        grid->setHorizontalSpacing(2);
        grid->setVerticalSpacing(0);
        column->addLayout(grid);
        return grid;
    };

    QGridLayout* display = addGrid();
    for (int i = 0; i < 6; ++i) {
        const BoxDesign& design = kDisplayBoxes[i];
        auto* box = new DisplayCheckBox(QString::fromLatin1(design.caption), this);
        box->setObjectName(ControlName("chkSet", design.element));
        box->setProperty("tag", design.tag);
        box->setFixedHeight(kBoxHeight);
        // Stored by element and not by loop index, since ReadDisplayBoxes looks the boxes up that
        // way. "Grid" is the loop's 4 but element 9, and lands in row 1, column 1.
        context_.displayBoxes[design.element] = box;
        display->addWidget(box, i / 3, i % 3);
    }

    QGridLayout* lists = addGrid();
    captionLabel1_ = new QLabel(QStringLiteral("RectData:"), this);
    captionLabel1_->setObjectName(ControlName("lblCap", 1));
    captionLabel1_->setProperty("tag", 70);
    lists->addWidget(captionLabel1_, 0, 0);
    rectCombo_ = new QComboBox(this);
    rectCombo_->setObjectName(QStringLiteral("cmbRect"));
    rectCombo_->setProperty("tag", 71);
    rectCombo_->setEditable(true);
    // Typed text is an entry of its own and is not added to the list when Enter is pressed.
    rectCombo_->setInsertPolicy(QComboBox::NoInsert);
    rectCombo_->setFixedHeight(kListHeight);
    lists->addWidget(rectCombo_, 0, 1, 1, 2);

    captionLabel3_ = new QLabel(QStringLiteral("Hi-Speed"), this);
    captionLabel3_->setObjectName(ControlName("lblCap", 3));
    captionLabel3_->setProperty("tag", 72);
    lists->addWidget(captionLabel3_, 1, 0);
    hiSpeedCombo_ = new QComboBox(this);
    hiSpeedCombo_->setObjectName(QStringLiteral("cmbHispeed"));
    hiSpeedCombo_->setProperty("tag", 73);
    hiSpeedCombo_->setEditable(true);
    hiSpeedCombo_->setInsertPolicy(QComboBox::NoInsert);
    hiSpeedCombo_->setFixedHeight(kListHeight);
    hiSpeedCombo_->addItems({"0.5x", "0.75x", "1x", "1.2x", "1.5x", "2x", "3x", "4x", "5x", "6x",
                             "7x", "8x", "10x", "12x", "16x"});
    hiSpeedCombo_->setCurrentIndex(2);
    lists->addWidget(hiSpeedCombo_, 1, 1);
    // The Rect list spans columns 1 and 2 but the hi-speed list only column 1, so the spare width
    // goes to the Rect list alone.
    lists->setColumnStretch(2, 1);
    // This has to follow setEditable: only an editable combo box has the line edit that the filter
    // is also installed on.
    NumericEntryFilter::InstallOn(hiSpeedCombo_);

    QGridLayout* modifiers = addGrid();
    for (int i = 0; i < 6; ++i) {
        const BoxDesign& design = kModifierBoxes[i];
        auto* box = new QCheckBox(QString::fromLatin1(design.caption), this);
        box->setObjectName(ControlName("chkUPSet", design.element));
        box->setProperty("tag", design.tag);
        box->setFixedHeight(kBoxHeight);
        noteModifierBoxes_[design.element] = box;
        modifiers->addWidget(box, i / 2, i % 2);
    }
    // Column 2 holds no box; it takes the spare width and keeps the two columns of modifiers
    // together on the left.
    modifiers->setColumnStretch(2, 1);
    column->addStretch(1);
}

void NoteDisplayPage::ConnectWidgets() {
    for (const BoxDesign& design : kDisplayBoxes) {
        connect(context_.displayBoxes[design.element], &QCheckBox::stateChanged, this,
                [this] { ReadDisplayBoxes(context_); });
    }
    for (QCheckBox* box : noteModifierBoxes_)
        connect(box, &QCheckBox::stateChanged, this, [this] { SaveNoteModifiers(); });
    // Typing and choosing both act; a choice that changes the text acts twice, which only sets
    // the same value again.
    connect(rectCombo_, &QComboBox::editTextChanged, this, [this] { SaveRect(); });
    connect(rectCombo_, &QComboBox::activated, this, [this] { SaveRect(); });
    connect(hiSpeedCombo_, &QComboBox::editTextChanged, this, [this] { SaveHispeed(); });
    connect(hiSpeedCombo_, &QComboBox::activated, this, [this] { SaveHispeed(); });
}

void NoteDisplayPage::Load() {
    const PlayOptions& o = context_.options;
    const bool shown[] = {o.ShowObj, o.ShowBGA, o.ShowRec, o.ShowVLine, o.ShowGlid, o.ShowGauge};
    for (int i = 0; i < 6; ++i) {
        QCheckBox* box = context_.displayBoxes[kDisplayBoxes[i].element];
        // Without the block, setting the first box would run ReadDisplayBoxes, which would write
        // the old state of the boxes not yet loaded over their options.
        const QSignalBlocker block(box);
        SetCheckValue(box, shown[i] ? 1 : 0);
        if (kDisplayBoxes[i].element >= 7)
            box->setEnabled(o.ShowObj);
    }
    // The order must match kModifierBoxes, and so must the field list in SaveNoteModifiers; the
    // box captioned "Unknown" stands for Nazo.
    const bool modifiers[] = {o.Hidden, o.Sudden, o.Stealth, o.Reverse, o.Accel, o.Nazo};
    for (int i = 0; i < 6; ++i) {
        const QSignalBlocker block(noteModifierBoxes_[i]);
        SetCheckValue(noteModifierBoxes_[i], modifiers[i] ? 1 : 0);
    }
    {
        const QSignalBlocker block(rectCombo_);
        rectCombo_->setEditText(QString::fromStdString(o.Rect));
    }
    const QSignalBlocker block(hiSpeedCombo_);
    // The added x gives the text the form of the list entries: 1 becomes "1x" and 0.75 becomes
    // "0.75x".
    hiSpeedCombo_->setEditText(ShortestNumber(o.HiSpeed) + QLatin1Char('x'));
}

void NoteDisplayPage::SetRectItems(const QStringList& names) {
    // Filling an empty list would put its first entry into the text.
    const QSignalBlocker block(rectCombo_);
    const QString text = rectCombo_->currentText();
    rectCombo_->clear();
    rectCombo_->addItems(names);
    rectCombo_->setEditText(text);
}

void NoteDisplayPage::SaveRect() {
    context_.options.Rect = rectCombo_->currentText().toStdString();
    // Called after the option is written, so the receiver already finds the new name there.
    if (context_.rectChanged)
        context_.rectChanged();
}

void NoteDisplayPage::SaveHispeed() {
    // A number too large for a float gives no value, and the option then keeps its last one.
    if (const auto value = LeadingFloat(hiSpeedCombo_->currentText()))
        context_.options.HiSpeed = *value;
}

void NoteDisplayPage::SaveNoteModifiers() {
    // One change writes all six fields. While settings are being applied some boxes may still show
    // old values, so nothing is read back then.
    if (context_.window.ApplyingSettings)
        return;
    PlayOptions& o = context_.options;
    bool* const fields[] = {&o.Hidden, &o.Sudden, &o.Stealth, &o.Reverse, &o.Accel, &o.Nazo};
    for (int i = 0; i < 6; ++i)
        *fields[i] = NotClear(noteModifierBoxes_[i]);
}

} // namespace zeltra
