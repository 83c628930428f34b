/*
 * Builds the main window's panels at fixed places and then keeps them arranged as the window
 * changes. Resizes, window state changes, the mode choice and the auto-hide switch all end in
 * LayOutWindow, which records where the drawing area stands on the screen, reports minimizing and
 * restoring, and places the panels for the current mode. PrepareWindow fills in the strings, the
 * Rect list and the option values after construction.
 */
#include "app/main_window.h"

#include "base/log_service.h"
#include "chart/numbers.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QUrl>

namespace zeltra {

namespace {

// The design inner size: the left column beside a 256-pixel drawing area.
constexpr int kDesignWidth = 460;
constexpr int kDesignHeight = 256;

} // namespace

MainWindow::MainWindow(PlayOptions& options, WindowState& window, DisplayDevice& display,
                       CommandBarActions commands)
    : pages(options, window), window_(window), display_(display) {
    setObjectName(QStringLiteral("frmMain"));
    setAcceptDrops(true);
    // The panels were laid out for a small UI font: 8 points keeps every caption inside its
    // control.
    QFont small = font();
    small.setPointSize(8);
    setFont(small);
    titlePanel = new TitlePanel(this);
    titlePanel->setGeometry(0, 0, kLeftColumnWidth, 60);
    commandBar = new CommandBar(options, window.ApplyingSettings, std::move(commands), this);
    commandBar->setGeometry(0, 60, kLeftColumnWidth, 60);
    loadPlayPage = new LoadPlayPage(pages, this);
    noteDisplayPage = new NoteDisplayPage(pages, this);
    otherPage = new OtherPage(pages, this);
    // A frame's place in this array is its page number, which LayOutWindow uses as the index. All
    // three get the same rectangle, so only one of them may be visible at a time.
    optionFrames = {loadPlayPage, noteDisplayPage, otherPage};
    for (QFrame* frame : optionFrames)
        frame->setGeometry(0, 144, 200, 113);
    pageSelector = new PageSelector(pages, {loadPlayPage, noteDisplayPage, otherPage}, this);
    pageSelector->setGeometry(4, 123, 196, 20);
    drawingArea = new DrawingArea(display, this);
    drawingArea->setObjectName(QStringLiteral("picDraw"));
    drawingArea->setGeometry(kLeftColumnWidth, 0, 256, 256);

    titlePanel->onWindowSize = [this](int mode) { SelectWindowMode(mode); };
    titlePanel->onAutoHide = [this](bool on) {
        window_.AutoHide = on;
        LayOutWindow();
    };
    pages.sizePresetChanged = [this](const QString& text) { ApplySizePreset(text); };
    resize(kDesignWidth, kDesignHeight);
}

void MainWindow::PrepareWindow(UiLanguage language, const QStringList& rectNames) {
    setWindowTitle(
        QString::fromUtf8(kProductCaption.data(), static_cast<int>(kProductCaption.size())));
    // The panel shows the caption without its first seven characters; substr throws for a caption
    // shorter than that.
    titlePanel->songInfo->Curtitle(std::string(kProductCaption.substr(7)));
    ApplyStrings(language);
    noteDisplayPage->SetRectItems(rectNames);
    loadPlayPage->Load();
    noteDisplayPage->Load();
    otherPage->Load();
    pageSelector->Load();
}

void MainWindow::ApplyStrings(UiLanguage language) {
    // The search covers the whole tree below the window, so controls inside the pages and their
    // sheets are reached too.
    for (QWidget* control : findChildren<QWidget*>()) {
        const QVariant tag = control->property("tag");
        if (!tag.isValid())
            continue;
        const int n = tag.toInt();
        if (const auto caption = Caption(n, language)) {
            const QString text = QString::fromStdString(*caption);
            // Only controls that show a caption take one.
            if (auto* button = qobject_cast<QAbstractButton*>(control);
                button && !button->text().isEmpty())
                button->setText(text);
            else if (auto* label = qobject_cast<QLabel*>(control))
                label->setText(text);
        }
        if (const auto tip = ToolTip(n, language))
            control->setToolTip(QString::fromStdString(*tip));
    }
    otherPage->ApplyStrings(language);
}

void MainWindow::LayOutWindow() {
    DisplayState& state = display_.state;
    if (state.ModeSwitching)
        return;
    const QPoint origin = drawingArea->mapToGlobal(QPoint(0, 0));
    // Screen coordinates, with right and bottom one past the last pixel: a 256 x 256 area at (300,
    // 200) gives 300, 200, 556, 456.
    state.WindowRect = {origin.x(), origin.y(), origin.x() + drawingArea->width(),
                        origin.y() + drawingArea->height()};
    const bool minimized = isMinimized();
    // Only a change is reported, so repeated layout calls don't repeat the callback. The field is
    // set first, so the callback already sees the new state.
    if (minimized != window_.Minimized) {
        window_.Minimized = minimized;
        if (onMinimizedChanged)
            onMinimizedChanged();
    }
    if (minimized) {
        // Into the tray, out of the task bar; without a tray it stays where the user finds it.
        if (canHideToTray && canHideToTray())
            hide();
        return;
    }
    // Undoes the hide above after a restore. A top-level widget that was never shown counts as
    // hidden too, so a layout call also brings up a new window.
    if (isHidden())
        show();
    if (state.FullScreen)
        return;
    const int innerWidth = width();
    const int innerHeight = height();
    // The page indexes an array of three, so a stored value out of range is brought to the nearer
    // end: 7 becomes 2.
    const int page = std::clamp<int>(window_.SettingPage, 0, 2);
    switch (window_.WndMode) {
    case 0:
        for (int i = 0; i < 3; ++i)
            optionFrames[static_cast<size_t>(i)]->setVisible(i == page);
        pageSelector->show();
        commandBar->show();
        titlePanel->setGeometry(0, 0, kLeftColumnWidth, titlePanel->height());
        commandBar->setGeometry(0, titlePanel->height(), kLeftColumnWidth, commandBar->height());
        drawingArea->setGeometry(titlePanel->width(), 0,
                                 std::max(innerWidth - titlePanel->width(), 1),
                                 std::max(innerHeight, 1));
        break;
    case 1:
        optionFrames[static_cast<size_t>(page)]->hide();
        pageSelector->hide();
        commandBar->show();
        titlePanel->setGeometry(0, 0, kLeftColumnWidth, titlePanel->height());
        // 124 wide: the controls from x 128 on are cut off.
        commandBar->setGeometry(titlePanel->width(), 0, 124, commandBar->height());
        // The panels sit side by side on top and the area fills the width below them. With
        // 60-pixel panels, a window of 460 x 316 leaves it 460 x 256.
        drawingArea->setGeometry(0, commandBar->height(), std::max(innerWidth, 1),
                                 std::max(innerHeight - titlePanel->height(), 1));
        break;
    default:
        break;
    }
}

void MainWindow::SelectWindowMode(int mode) {
    window_.WndMode = static_cast<int16_t>(mode);
    LayOutWindow();
}

void MainWindow::ApplySizePreset(const QString& text) {
    // With a 256-pixel area in a 460 x 256 window, "1.5x" gives 384, so both sides grow by 128 and
    // the window becomes 588 x 384. The resize event then lays the area out at its new size.
    const auto size = ToWhole32(256.0 * LeadingNumber(text.toStdString()));
    if (!size || *size <= 0)
        return;
    // The window grows or shrinks by what the drawing area lacks; its top left stays.
    resize(width() + (*size - drawingArea->width()), height() + (*size - drawingArea->height()));
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayOutWindow();
}

// Minimizing and restoring arrive here; LayOutWindow tells them apart by comparing isMinimized
// with the stored flag.
void MainWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        LayOutWindow();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (onClose)
        onClose();
    event->accept();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    QStringList files;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            files << url.toLocalFile();
    // URLs that are not local files were left out above, so onDrop is called with at least one
    // path or not at all.
    if (files.isEmpty() || !onDrop)
        return;
    event->acceptProposedAction();
    onDrop(files);
}

} // namespace zeltra
