/*
 * Builds the page for what the playfield draws, the Rect file, the hi-speed and the note
 * modifiers, and keeps it in step with the options. Display ticks run ReadDisplayBoxes on the
 * shared context, the Rect and hi-speed texts are stored as they change, and a modifier tick
 * rewrites all six modifier fields. Load goes the other way with signals blocked. Boxes and option
 * fields are matched by position, so the tables and the field lists must keep the same order.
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

// Has no row or column: a box's place on the page follows from its position in the table.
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
// The rows add up to 2 x 15 + 2 x 18 + 3 x 15 = 111, and the top and bottom margins of 1 make
// exactly 113, so a taller row would no longer fit.
constexpr int kListHeight = 18;

} // namespace

NoteDisplayPage::NoteDisplayPage(OptionPagesContext& context, QWidget* parent)
    : QFrame(parent), context_(context) {
    CreateWidgets();
    ConnectWidgets();
}

QLabel* NoteDisplayPage::lblCap(int index) const {
    return index == 1 ? lblCap1_ : (index == 3 ? lblCap3_ : nullptr);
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
    // Adding the grid to the column also hands over its ownership, so nothing here deletes it.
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
        context_.chkSet[design.element] = box;
        // Grid, at i = 4, lands in row 1, column 1.
        display->addWidget(box, i / 3, i % 3);
    }

    QGridLayout* lists = addGrid();
    lblCap1_ = new QLabel(QStringLiteral("RectData:"), this);
    lblCap1_->setObjectName(ControlName("lblCap", 1));
    lblCap1_->setProperty("tag", 70);
    lists->addWidget(lblCap1_, 0, 0);
    cmbRect_ = new QComboBox(this);
    cmbRect_->setObjectName(QStringLiteral("cmbRect"));
    cmbRect_->setProperty("tag", 71);
    cmbRect_->setEditable(true);
    cmbRect_->setInsertPolicy(QComboBox::NoInsert);
    cmbRect_->setFixedHeight(kListHeight);
    lists->addWidget(cmbRect_, 0, 1, 1, 2);

    lblCap3_ = new QLabel(QStringLiteral("Hi-Speed"), this);
    lblCap3_->setObjectName(ControlName("lblCap", 3));
    lblCap3_->setProperty("tag", 72);
    lists->addWidget(lblCap3_, 1, 0);
    cmbHispeed_ = new QComboBox(this);
    cmbHispeed_->setObjectName(QStringLiteral("cmbHispeed"));
    cmbHispeed_->setProperty("tag", 73);
    cmbHispeed_->setEditable(true);
    cmbHispeed_->setInsertPolicy(QComboBox::NoInsert);
    cmbHispeed_->setFixedHeight(kListHeight);
    cmbHispeed_->addItems({"0.5x", "0.75x", "1x", "1.2x", "1.5x", "2x", "3x", "4x", "5x", "6x",
                           "7x", "8x", "10x", "12x", "16x"});
    // Index 2 is 1x. No handler is connected yet, so the option keeps its value.
    cmbHispeed_->setCurrentIndex(2);
    lists->addWidget(cmbHispeed_, 1, 1);
    lists->setColumnStretch(2, 1);
    // Comes after setEditable so that the filter finds the line edit. It drops a typed x, so
    // SaveHispeed can meet 2 as well as 2x.
    NumericEntryFilter::InstallOn(cmbHispeed_);

    QGridLayout* modifiers = addGrid();
    for (int i = 0; i < 6; ++i) {
        const BoxDesign& design = kModifierBoxes[i];
        auto* box = new QCheckBox(QString::fromLatin1(design.caption), this);
        box->setObjectName(ControlName("chkUPSet", design.element));
        box->setProperty("tag", design.tag);
        box->setFixedHeight(kBoxHeight);
        chkUPSet_[design.element] = box;
        modifiers->addWidget(box, i / 2, i % 2);
    }
    // The empty third column takes the spare width, so the two columns of boxes stay together.
    modifiers->setColumnStretch(2, 1);
    column->addStretch(1);
}

void NoteDisplayPage::ConnectWidgets() {
    for (const BoxDesign& design : kDisplayBoxes) {
        connect(context_.chkSet[design.element], &QCheckBox::stateChanged, this,
                [this] { ReadDisplayBoxes(context_); });
    }
    for (QCheckBox* box : chkUPSet_)
        connect(box, &QCheckBox::stateChanged, this, [this] { SaveNoteModifiers(); });
    // Typing and choosing both act; a choice that changes the text acts twice, which only sets
    // the same value again.
    connect(cmbRect_, &QComboBox::editTextChanged, this, [this] { SaveRect(); });
    connect(cmbRect_, &QComboBox::activated, this, [this] { SaveRect(); });
    connect(cmbHispeed_, &QComboBox::editTextChanged, this, [this] { SaveHispeed(); });
    connect(cmbHispeed_, &QComboBox::activated, this, [this] { SaveHispeed(); });
}

void NoteDisplayPage::Load() {
    const PlayOptions& o = context_.options;
    // Same order as kDisplayBoxes: element 7 stands at i = 2, so ShowRec has to be third.
    const bool shown[] = {o.ShowObj, o.ShowBGA, o.ShowRec, o.ShowVLine, o.ShowGlid, o.ShowGauge};
    for (int i = 0; i < 6; ++i) {
        QCheckBox* box = context_.chkSet[kDisplayBoxes[i].element];
        const QSignalBlocker block(box);
        SetCheckValue(box, shown[i] ? 1 : 0);
        // NOTE and BGA, elements 2 and 3, stay usable when notes are not drawn; NOTE is needed to
        // turn them on again.
        if (kDisplayBoxes[i].element >= 7)
            box->setEnabled(o.ShowObj);
    }
    // In element order, not tag order: Reverse is 3 and Accel 4, although their tags are 84 and
    // 83.
    const bool modifiers[] = {o.Hidden, o.Sudden, o.Stealth, o.Reverse, o.Accel, o.Nazo};
    for (int i = 0; i < 6; ++i) {
        const QSignalBlocker block(chkUPSet_[i]);
        SetCheckValue(chkUPSet_[i], modifiers[i] ? 1 : 0);
    }
    {
        const QSignalBlocker block(cmbRect_);
        cmbRect_->setEditText(QString::fromStdString(o.Rect));
    }
    // Without this, showing the value would run SaveHispeed and read the option back from its own
    // text.
    const QSignalBlocker block(cmbHispeed_);
    cmbHispeed_->setEditText(ShortestNumber(o.HiSpeed) + QLatin1Char('x'));
}

void NoteDisplayPage::SetRectItems(const QStringList& names) {
    // Filling an empty list would put its first entry into the text.
    const QSignalBlocker block(cmbRect_);
    // Clearing the list can empty the edit text as well, so the text is kept here and put back at
    // the end.
    const QString text = cmbRect_->currentText();
    cmbRect_->clear();
    cmbRect_->addItems(names);
    cmbRect_->setEditText(text);
}

// The option is stored first so that rectChanged finds the new name. This runs for each edit, so
// half-typed names pass through too.
void NoteDisplayPage::SaveRect() {
    context_.options.Rect = cmbRect_->currentText().toStdString();
    if (context_.rectChanged)
        context_.rectChanged();
}

// Text that LeadingFloat gives no value for leaves HiSpeed as it was.
void NoteDisplayPage::SaveHispeed() {
    if (const auto value = LeadingFloat(cmbHispeed_->currentText()))
        context_.options.HiSpeed = *value;
}

void NoteDisplayPage::SaveNoteModifiers() {
    // One changed box saves all six. While settings are being applied, the first change would
    // overwrite fields whose boxes still show old values, so nothing is saved then.
    if (context_.window.ApplyingSettings)
        return;
    PlayOptions& o = context_.options;
    // Same order as chkUPSet_ and the list in Load; a swap here would store one modifier in
    // another's field.
    bool* const fields[] = {&o.Hidden, &o.Sudden, &o.Stealth, &o.Reverse, &o.Accel, &o.Nazo};
    for (int i = 0; i < 6; ++i)
        *fields[i] = NotClear(chkUPSet_[i]);
}

} // namespace zeltra
