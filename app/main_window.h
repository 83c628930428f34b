#pragma once
// frmMain: lays out its panels in the two window modes and sizes, hides into the tray when
// minimized, and takes dropped files. What each control does lives in the panels and pages.

#include "app/command_bar.h"
#include "app/drawing_area.h"
#include "app/load_play_page.h"
#include "app/note_display_page.h"
#include "app/option_pages_context.h"
#include "app/other_page.h"
#include "app/page_selector.h"
#include "app/string_table.h"
#include "app/title_panel.h"
#include "app/window_state.h"

#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>

namespace zeltra {

inline constexpr int kLeftColumnWidth = 204;

class MainWindow final : public QWidget {
public:
    MainWindow(PlayOptions& options, WindowState& window, DisplayDevice& display,
               CommandBarActions commands);

    // Caption, strings by tag, the Rect file list. Once, before the settings apply.
    void PrepareWindow(UiLanguage language, const QStringList& rectNames);
    // Captions and tool tips of every control with a tag, from the string table, and the
    // texts of the pages' untagged controls.
    void ApplyStrings(UiLanguage language);

    // Form_Resize: the layout of the current mode.
    void LayOutWindow();
    // optWSize_Click.
    void SelectWindowMode(int mode);
    // sizeCombo: the drawing area becomes 256 x the text's number pixels square.
    void ApplySizePreset(const QString& text);
    // Whether minimizing may hide the window: only where the tray icon can bring it back.
    std::function<bool()> canHideToTray;

    std::function<void(const QStringList& files)> onDrop;
    std::function<void()> onClose;
    std::function<void()> onMinimizedChanged;

    OptionPagesContext pages;
    TitlePanel* titlePanel = nullptr;
    CommandBar* commandBar = nullptr;
    std::array<QFrame*, 3> optionFrames{};
    LoadPlayPage* loadPlayPage = nullptr;
    NoteDisplayPage* noteDisplayPage = nullptr;
    OtherPage* otherPage = nullptr;
    PageSelector* pageSelector = nullptr;
    DrawingArea* drawingArea = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    WindowState& window_;
    DisplayDevice& display_;
};

} // namespace zeltra
