/*
 * Keeps the play, record and replay options in step with the command bar's buttons and the display
 * boxes, and runs loading and saving of the play record. Clicks arrive through the lambdas that
 * Plug installs; the handlers write the options directly or tick display boxes, whose own handlers
 * carry the values on. Ticking one control can run another's handler, so the order of the steps
 * decides the final state. File work goes through a context built from the session, the chart and
 * the dialog object.
 */
#include "app/record_controls.h"

#include <QDir>
#include <QMessageBox>

namespace zeltra {

namespace {

constexpr int kKeySoundBox = 5; // displayBoxes (5): PlayKeySound
constexpr int kReplayBox = 6;   // displayBoxes (6): PlayRec
constexpr int kShowRecBox = 7;  // displayBoxes (7): ShowRec

// Sets a display box as a click would: its handler carries the value into its field.
void Tick(QCheckBox* box, bool on) {
    // A missing box is skipped, so callers pass array entries unchecked.
    if (box)
        SetCheckValue(box, on ? 1 : 0);
}

void Enable(QWidget* control, bool on) {
    if (control)
        control->setEnabled(on);
}

} // namespace

std::string QtRecordFileUi::ChooseSave() {
    return SaveFileDialog(owner_, std::string(kRecordFileFilter), dialogs_.StartFolder(),
                          dialogs_.language);
}

std::string QtRecordFileUi::ChooseOpen() {
    return OpenFileDialog(owner_, std::string(kRecordFileFilter), dialogs_.StartFolder(),
                          dialogs_.language);
}

bool QtRecordFileUi::AskReplace(const std::string& path) {
    const QString name = QDir::toNativeSeparators(QString::fromStdString(path));
    // No is the default button, so a hasty Enter does not overwrite the file; any answer but Yes
    // returns false.
    return QMessageBox::question(owner_, QStringLiteral("Zeltrix"),
                                 QStringLiteral("%1 already exists.\nReplace it?").arg(name),
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

void QtRecordFileUi::ShowMessage(const std::string& text, const std::string& title) {
    QMessageBox::critical(owner_, QString::fromStdString(title), QString::fromStdString(text));
}

RecordControls::RecordControls(MainWindow& window, PlayOptions& options, PlaySession& session,
                               const Chart& chart, std::unique_ptr<RecordFileUi> ui)
    : w_(window), options_(options), session_(session), chart_(chart), ui_(std::move(ui)) {}

void RecordControls::Plug(CommandBarActions& actions,
                          const std::unique_ptr<RecordControls>& controls) {
    // The lambdas keep the address of the caller's pointer, not of the controls, so they see the
    // controls once it is filled. That pointer must stay at its place for as long as the actions
    // can be called.
    const std::unique_ptr<RecordControls>* held = &controls;
    actions.userPlay = [held] {
        if (*held)
            (*held)->UserPlayClicked();
    };
    actions.userRecord = [held] {
        if (*held)
            (*held)->UserRecordClicked();
    };
    actions.recordLoad = [held] {
        if (*held)
            (*held)->RecordLoadClicked();
    };
    actions.recordSave = [held] {
        if (*held)
            (*held)->RecordSaveClicked();
    };
}

void RecordControls::FocusDrawingAreaIfPlaying() {
    // The play keys must keep reaching the drawing area.
    if (session_.flags.Playing)
        w_.drawingArea->setFocus();
}

// Also runs when UserRecordClicked changes the button, so what it sets there is only an
// intermediate state.
void RecordControls::UserPlayClicked() {
    FocusDrawingAreaIfPlaying();
    options_.UserPlay = w_.commandBar->userPlayButton->isChecked();
    // The player's own presses sound the keys; a replay would sound them twice.
    Tick(w_.pages.displayBoxes[kKeySoundBox], !options_.UserPlay);
    // Replay is cleared whichever way the button went.
    Tick(w_.pages.displayBoxes[kReplayBox], false);
    // Playing by hand needs the keyboard in the drawing area even before a play has started.
    if (options_.UserPlay)
        w_.drawingArea->setFocus();
}

void RecordControls::UserRecordClicked() {
    CommandBar& bar = *w_.commandBar;
    FocusDrawingAreaIfPlaying();
    const bool on = bar.userRecordButton->isChecked();
    options_.UserRec = on;
    bar.userRecordButton->setEnabled(true);
    // Its handler runs when this changes the box.
    bar.userPlayButton->setChecked(on);
    // These come after the user-play button because its handler clears the replay box and sets the
    // key-sound box to the opposite of UserPlay. On disarming, that handler turns key sound on and
    // replay off; the lines here then leave replay and record display on and key sound off.
    Tick(w_.pages.displayBoxes[kReplayBox], !on);
    Tick(w_.pages.displayBoxes[kShowRecBox], !on);
    Tick(w_.pages.displayBoxes[kKeySoundBox], false);
    // Last: each box change above re-enables the record-display box wherever notes are drawn.
    for (QWidget* control :
         {static_cast<QWidget*>(bar.recordLoadButton), static_cast<QWidget*>(bar.recordSaveButton),
          static_cast<QWidget*>(bar.userPlayButton),
          static_cast<QWidget*>(w_.pages.displayBoxes[kReplayBox])})
        Enable(control, !on);
    // Without notes it stays greyed out, as the display boxes leave it.
    Enable(w_.pages.displayBoxes[kShowRecBox], !on && options_.ShowObj);
    bar.SetRecordPicture(on ? 5 : 4);
}

// Built anew for each load or save; ui_ is dereferenced, so it must not be null.
RecordFileContext RecordControls::FileContext() {
    return RecordFileContext{session_.record, chart_, session_.ports.log, *ui_};
}

void RecordControls::RecordLoadClicked() {
    // Starts empty because no file was named: the open dialog supplies it.
    std::string path;
    LoadRecord(FileContext(), path);
}

void RecordControls::RecordSaveClicked() {
    SaveRecord(FileContext());
}

void RecordControls::LoadRecordFile(const std::string& path) {
    // A local copy goes to the load, so the caller's string stays as it was.
    std::string chosen = path;
    LoadRecord(FileContext(), chosen);
}

} // namespace zeltra
