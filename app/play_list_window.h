#pragma once
// frmPlayList: the play list window. Shows the model's entries in entryList under a header of
// columns (the entry with its subtitle, its difficulty and level, clear lamp, best EX score and
// rate, and the play time) and the selected entry's banner above them, sorts them by a click on
// the header, and edits the list through its menus, keys, dragging and drops.
// Its close box only hides it; at shutdown the default list is saved and Unload closes it.
//
// UI thread only. A folder add reads its headers on worker threads; a timer here brings the
// results into the list, so the window keeps drawing and the progress bar moves meanwhile.

#include "app/file_dialogs.h"
#include "app/play_list_columns.h"
#include "app/string_table.h"
#include "base/log_service.h"
#include "playlist/play_list_model.h"

#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QLabel;
class QListWidget;
class QMenu;
class QProgressBar;

namespace zeltra {

class PlayListWindow final : public QWidget, public PlayListView {
public:
    // A top-level window owned by `mainWindow` (may be null). `defaultListPath`, when not empty,
    // is the default list: loaded now, saved by SaveDefaultList.
    PlayListWindow(PlayListModel& model, Log& log, QWidget* mainWindow,
                   std::string defaultListPath = {});
    ~PlayListWindow() override;

    // The menus' texts in `language`; they start as the Japanese design texts.
    void ApplyStrings(UiLanguage language);
    void Show();
    void Hide();
    // Left edge under the main window's left edge, top at its bottom; the size is kept.
    void PlaceUnderMainWindow();
    // Files and folders dropped here or on the main window.
    void HandleDrop(const std::vector<std::string>& files);
    // The program ends: the default list is saved (true when written, or when there is none),
    // then the window really closes.
    bool SaveDefaultList();
    void Unload();

    int ItemFromY(int y) const;
    int MoveListItem(int from, int to);

    // The user closed the window with its close box: the main window clears playListButton.
    std::function<void()> onUserClosed;
    // The language and start folder of the file dialogs.
    DialogContext dialogs;
    // Shows a message box; tests replace it to keep the run from waiting on a modal box.
    std::function<void(const std::string& text, const std::string& title, MessageIcon icon)>
        showMessage;

    QListWidget* entryList = nullptr;
    std::array<QCheckBox*, 2> repeatBoxes{};
    QMenu* listMenu = nullptr;
    QMenu* addFilesMenu = nullptr;
    QMenu* editMenu = nullptr;
    std::array<QAction*, 4> listMenuActions{};
    std::array<QAction*, 2> addMenuActions{};
    QAction* playEntryAction = nullptr;   // mEditItem 0
    QAction* deleteEntryAction = nullptr; // mEditItem 16
    QProgressBar* progress = nullptr;
    // The selected entry's banner (#BANNER) above the list; hidden when it has none.
    QLabel* banner = nullptr;

    // PlayListView.
    void ClearLines() override;
    void AppendLines(const std::vector<std::string>& lines) override;
    void SetLine(int32_t index, const std::string& line) override;
    void RemoveLine(int32_t index) override;
    void SelectLine(int32_t index) override;
    void SetCaption(const std::string& caption) override;
    void ShowMessage(const std::string& text, const std::string& title, MessageIcon icon) override;
    void AddProgress(size_t done, size_t total) override;

    // Where the level, lamp and best-score columns come from; the scores are looked up again
    // after ScoresChanged.
    void SetScoreLookup(PlayListScores::Lookup lookup);
    void ScoresChanged();
    // What the columns show for the chart file at `path`.
    const std::optional<BestScore>& ScoreOf(const std::string& path) { return scores_.Of(path); }
    // A click on the header's section: sorts the list by that column (again: the other way).
    void SortBy(int section);
    PlayListHeader* header() const { return header_; }
    // The details and banners of the entries' chart files, read as the lines ask for them.
    ChartHeaderCache& Headers() { return headers_; }

    // The menu actions, callable without the dialogs' menus in between.
    void PlaySelected();
    void DeleteSelected();
    void AddFolder(const std::string& folder);

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateWidgets();
    void ConnectWidgets();
    void RepeatClicked(int element);
    bool ListKey(QKeyEvent* event);
    bool ListMouse(QEvent* event);
    int SelectedIndex() const;
    void OpenList();
    void SaveList(bool askName);
    void AddFiles();
    void AddFolderChosen();
    void PlaceHeader();
    void ShowBanner();
    void SetColumnCaptions(UiLanguage language);

    PlayListModel& model_;
    Log& log_;
    QWidget* mainWindow_;
    std::string defaultListPath_;
    QTimer addTimer_;
    bool repGuard_ = false;
    bool Dragging = false;
    int DragFrom = 0;
    bool unloading_ = false;
    PlayListHeader* header_ = nullptr;
    PlayListScores scores_;
    ChartHeaderCache headers_;
    int sortedBy_ = -1;
    bool sortDescending_ = false;
};

// The extension rule of the save menus: ".zxl" appended when the last path component has no dot.
std::string WithListExtension(const std::string& path);

} // namespace zeltra
