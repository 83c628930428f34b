#pragma once
// userPlayButton, userRecordButton, recordLoadButton and recordSaveButton: playable mode, record
// mode with its interlocks on the key-sound, replay and record-display boxes, and the play record
// file.
//
// States: off (as the user set them); armed (record box ticked: UserRec and UserPlay on,
// PlayRec, ShowRec and PlayKeySound off, the load, save, user-play, replay and record-display
// controls disabled); recording (a play while armed: the play also disables the record box and
// the two buttons); replay (the record box cleared, by hand or by the end of the play: PlayRec
// and ShowRec on, UserRec, UserPlay and PlayKeySound off, everything enabled).

#include "app/file_dialogs.h"
#include "app/main_window.h"
#include "engine/play_session.h"
#include "record/record_file.h"

#include <memory>
#include <string>

namespace zeltra {

// The standard dialogs and message boxes, owned by `owner`; dialogs start in the folder of
// `dialogs` and speak its language; it outlives this.
class QtRecordFileUi final : public RecordFileUi {
public:
    QtRecordFileUi(QWidget* owner, const DialogContext& dialogs)
        : owner_(owner), dialogs_(dialogs) {}
    std::string ChooseSave() override;
    std::string ChooseOpen() override;
    bool AskReplace(const std::string& path) override;
    void ShowMessage(const std::string& text, const std::string& title) override;

private:
    QWidget* owner_;
    const DialogContext& dialogs_;
};

class RecordControls final {
public:
    // The record file talks to the user through `ui` (QtRecordFileUi in the program).
    RecordControls(MainWindow& window, PlayOptions& options, PlaySession& session,
                   const Chart& chart, std::unique_ptr<RecordFileUi> ui);

    // The four handlers go into `actions`. The window needs its actions before these controls
    // can exist, so they reach them through `controls` and do nothing while it is empty.
    static void Plug(CommandBarActions& actions, const std::unique_ptr<RecordControls>& controls);

    void UserPlayClicked();   // chkUserPlay_Click
    void UserRecordClicked(); // chkUserRecord_Click
    void RecordLoadClicked(); // cmdRecLoad_Click: the open dialog chooses
    void RecordSaveClicked(); // cmdRecSave_Click
    // A .zxd file dropped on the window or one of its controls.
    void LoadRecordFile(const std::string& path);

private:
    void FocusDrawingAreaIfPlaying();
    RecordFileContext FileContext();

    MainWindow& w_;
    PlayOptions& options_;
    PlaySession& session_;
    const Chart& chart_;
    std::unique_ptr<RecordFileUi> ui_;
};

} // namespace zeltra
