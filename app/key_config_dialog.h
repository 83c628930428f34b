#pragma once
// frmKeyCnf: the key configuration dialog. It edits a working copy of the key table: a picture
// of the lanes' keys with a frame on the current lane, and a list of the keys each lane has, by
// name. Every key pressed in the dialog is taken by the dialog itself: 1 and 2 step through the
// lanes, any other key binds to the current lane. Only the confirm button hands the copy back.
// With the pad reader, a copy of the controller bindings is edited beside the keys: while the
// dialog is open, pad inputs bind to the current lane or pad command instead of playing, and
// the plugged pads' axes show as they move.

#include "app/pad_reader.h"
#include "app/string_table.h"
#include "base/log_service.h"
#include "engine/key_table.h"
#include "input/pad_capture.h"

#include <QDialog>
#include <QString>

#include <filesystem>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

namespace zeltra {

class PadAxesView;

class KeyConfigDialog final : public QDialog {
public:
    // `live` is the table play reads; it must outlive the dialog. `keyFile`, when not empty,
    // is written on confirm as well as at shutdown, so that confirmed bindings survive a crash.
    KeyConfigDialog(KeyTable& live, std::filesystem::path keyFile, UiLanguage language);

    // Shows the dialog, not modal: from the live table with lane 11 current, or, when it is
    // open already, as it stands.
    void Open();

    // SetDefault: `lane` becomes current, its entry is selected and its shape framed.
    void SetDefault(int lane);
    // A key went down, as its virtual-key number.
    void KeyDown(int code);

    int CurrentLane() const { return currentLane_; }
    const KeyTable& WorkingCopy() const { return working_; }

    // Controllers, from the next Open on: `reader` (which must outlive the dialog) captures
    // while the dialog is open and takes the bindings on confirm; `padFile`, when not empty, is
    // written whole then.
    void UsePads(PadReader& reader, std::filesystem::path padFile);
    // The reader's news, on the UI thread; what is captured binds while the dialog is open.
    void TakePadNews(const PadNews& news);
    // A pad command's row becomes current; keys do not bind to it, pad inputs do.
    void SetCommand(PadCommand command);
    // None while a lane is current.
    PadCommand CurrentCommand() const { return currentCommand_; }
    const PadBindings& PadWorkingCopy() const { return padWorking_; }
    const std::vector<PadState>& PluggedPads() const { return capture_.Pads(); }

    // In pixels: the key shape at list position 0 to 15, and the highlight frame.
    static QRect ShapeRect(int listPosition);
    QRect FrameRect() const;

    QLabel* infoLabel = nullptr;
    QLabel* playerLabels[2] = {};
    QListWidget* keyList = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;
    QPushButton* defaultButton = nullptr;
    QPushButton* clearButton = nullptr;
    QLabel* padInfoLabel = nullptr;
    QLabel* commandLabel = nullptr;
    // The pad commands' rows, Play to HiSpeedDown.
    QListWidget* commandList = nullptr;
    PadAxesView* padView = nullptr;
    // Takes the focus after every key, so that no button or list acts on keys.
    QWidget* focusTaker = nullptr;
    // Where a key file that could not be written on confirm is named; may be null.
    Log* log = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void CreateWidgets(UiLanguage language);
    void ConnectWidgets();
    void FillList();
    void Confirm();
    // The bindings of the pads plugged in go; those of others stay as they were.
    void ClearPluggedPads();
    QString PadNames(const PadTarget& target) const;
    void Step(int step);

    KeyTable& live_;
    std::filesystem::path keyFile_;
    KeyTable working_{};
    int currentLane_ = 11;
    PadCommand currentCommand_ = PadCommand::None;

    PadReader* pads_ = nullptr;
    std::filesystem::path padFile_;
    PadBindings padWorking_;
    PadCapture capture_;
    bool padsKnown_ = false;
    std::vector<QString> commandNames_;
};

} // namespace zeltra
