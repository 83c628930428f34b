/*
 * Shows the play list window and turns its menus, keys, mouse drags and drops into calls on the
 * PlayListModel. The window gives itself to the model as its view, and the line methods at the end
 * of the code change what entryList displays. A row of entryList and an index into
 * model_.Entries() mean the same entry; the delegate, the banner and the commands all depend on
 * that. Long adds are driven by addTimer_, which AddProgress starts and which stops itself once
 * PollAdds returns false. Scores and chart headers come from scores_ and headers_ when a line is
 * painted.
 */
#include "app/play_list_window.h"

#include "app/play_list_columns.h"

#include "chart/header_fields.h"
#include "playlist/file_search.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QStyledItemDelegate>
#include <QUrl>
#include <QVBoxLayout>

namespace zeltra {

namespace {

// Labels and patterns alternate, parted by bars; semicolons part the patterns of one label.
constexpr const char* kChartFilter =
    "BMS/BME/BML Files(*.bms;*.bme;*.bml)|*.bms;*.bme;*.bml|All Files|*.*";

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

// Only a dot after the last slash or backslash counts as an extension: "lists.d/mine" becomes
// "lists.d/mine.zxl", while "mine.txt" stays as it is.
std::string WithListExtension(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    return path.find('.', nameStart) == std::string::npos ? path + ".zxl" : path;
}

PlayListWindow::PlayListWindow(PlayListModel& model, Log& log, QWidget* mainWindow,
                               std::string defaultListPath)
    : QWidget(mainWindow, Qt::Window), model_(model), log_(log), mainWindow_(mainWindow),
      defaultListPath_(std::move(defaultListPath)), headers_([this] {
          // Repaints so that the delegate asks the cache again for tags and subtitles, then
          // retries a banner that ShowBanner put off. entryList is made later, in CreateWidgets,
          // so this must not run before that.
          entryList->viewport()->update();
          ShowBanner();
      }) {
    setObjectName("frmPlayList");
    CreateWidgets();
    ConnectWidgets();
    // The widgets must exist before the model gets its view, because the list set up at the end of
    // this constructor may write lines into them.
    model_.SetView(this);
    showMessage = [this](const std::string& text, const std::string& title, MessageIcon icon) {
        QMessageBox box(icon == MessageIcon::Critical ? QMessageBox::Critical
                                                      : QMessageBox::Warning,
                        Q(title), Q(text), QMessageBox::Ok, this);
        // Blocks the caller until the box is closed, but runs an event loop meanwhile, so timers
        // such as addTimer_ go on firing.
        box.exec();
    };
    PlaceUnderMainWindow();
    if (defaultListPath_.empty())
        model_.ListClear();
    else
        model_.LoadDefaultList(defaultListPath_);
}

PlayListWindow::~PlayListWindow() {
    // The model is only referenced here and may live longer, so it must not keep a pointer to a
    // destroyed view.
    model_.SetView(nullptr);
}

void PlayListWindow::CreateWidgets() {
    resize(400, 300);
    auto* menuBar = new QMenuBar(this);
    listMenu = menuBar->addMenu("リスト(&L)");
    listMenuActions[0] = listMenu->addAction("新規作成(&N)");
    listMenuActions[0]->setShortcut(QKeySequence("Ctrl+N"));
    listMenuActions[1] = listMenu->addAction("開く(&O)");
    listMenuActions[1]->setShortcut(QKeySequence("Ctrl+O"));
    listMenuActions[2] = listMenu->addAction("保存(&S)");
    listMenuActions[2]->setShortcut(QKeySequence("Ctrl+S"));
    listMenuActions[3] = listMenu->addAction("名前を付けて保存(&A)");
    addFilesMenu = menuBar->addMenu("追加(&A)");
    addMenuActions[0] = addFilesMenu->addAction("ファイル(&F)");
    addMenuActions[1] = addFilesMenu->addAction("フォルダ(&D)");
    editMenu = menuBar->addMenu("編集(&E)");
    // Text after the TAB is only displayed as a shortcut hint; the Enter key itself is handled in
    // ListKey.
    playEntryAction = editMenu->addAction("再生(&P)\tEnter");
    deleteEntryAction = editMenu->addAction("削除(&D)");
    editMenu->setDefaultAction(playEntryAction);

    auto* lines = new EntryList(this);
    entryList = lines;
    entryList->setObjectName("lstPlayList");
    entryList->setSelectionMode(QAbstractItemView::SingleSelection);
    // ItemFromY also relies on equal heights, as it measures row 0 alone.
    entryList->setUniformItemSizes(true);
    // The header sits in the list's frame above its lines, as a table's does.
    header_ = new PlayListHeader(entryList);
    header_->setObjectName("hdrPlayList");
    SetColumnCaptions(UiLanguage::Japanese);
    // The same height as in PlaceHeader; with a smaller margin the header would cover the first
    // line.
    lines->setViewportMargins(0, header_->sizeHint().height(), 0, 0);
    entryList->setItemDelegate(new PlayListDelegate(
        *header_, scores_,
        [this](int row) -> const ChartSummary* {
            // The row is checked because a line may be painted while no entry stands behind it.
            // The pointer leads into the model's own entries, so it is good only until they
            // change; the delegate uses it within one paint.
            const auto& entries = model_.Entries();
            return row >= 0 && static_cast<size_t>(row) < entries.size()
                       ? &entries[static_cast<size_t>(row)]
                       : nullptr;
        },
        [this](const std::string& path) { return headers_.Of(path); }, entryList));
    // ListMouse opens the edit menu itself on a right press.
    entryList->setContextMenuPolicy(Qt::NoContextMenu);
    // Drops go to the window; dragging a line is this window's own reorder, not Qt's.
    entryList->setAcceptDrops(false);
    entryList->setDragEnabled(false);
    // Two filters are needed: keys arrive at the list, while mouse and resize events arrive at its
    // viewport.
    entryList->installEventFilter(this);
    entryList->viewport()->installEventFilter(this);
    setAcceptDrops(true);

    banner = new QLabel(this);
    banner->setObjectName("picBanner");
    banner->setAlignment(Qt::AlignCenter);
    banner->setStyleSheet("background: black");
    banner->setFixedHeight(ChartHeaderCache::kBannerHeight);
    banner->setVisible(false);

    repeatBoxes[0] = new QCheckBox("Rep 1", this);
    repeatBoxes[1] = new QCheckBox("Rep All", this);
    progress = new QProgressBar(this);
    progress->setVisible(false);

    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->addWidget(repeatBoxes[0]);
    bottom->addWidget(repeatBoxes[1]);
    bottom->addWidget(progress, 1);
    bottom->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menuBar);
    layout->addWidget(banner);
    layout->addWidget(entryList, 1);
    layout->addLayout(bottom);

    // Only the interval is set here; AddProgress starts the timer when an add is running.
    addTimer_.setInterval(15);
}

void PlayListWindow::ConnectWidgets() {
    connect(listMenuActions[0], &QAction::triggered, this, [this] { model_.ListClear(); });
    connect(listMenuActions[1], &QAction::triggered, this, [this] { OpenList(); });
    connect(listMenuActions[2], &QAction::triggered, this, [this] { SaveList(false); });
    connect(listMenuActions[3], &QAction::triggered, this, [this] { SaveList(true); });
    connect(addMenuActions[0], &QAction::triggered, this, [this] { AddFiles(); });
    connect(addMenuActions[1], &QAction::triggered, this, [this] { AddFolderChosen(); });
    connect(playEntryAction, &QAction::triggered, this, [this] { PlaySelected(); });
    connect(deleteEntryAction, &QAction::triggered, this, [this] { DeleteSelected(); });
    connect(entryList, &QListWidget::itemDoubleClicked, this, [this] { PlaySelected(); });
    connect(header_, &QHeaderView::sectionClicked, this, [this](int section) { SortBy(section); });
    connect(entryList, &QListWidget::currentRowChanged, this, [this] { ShowBanner(); });
    // toggled fires on every change, also one made by setChecked, and so keeps model_.repeat in
    // step with the boxes. clicked fires only for the user's own click and is what clears the
    // other box.
    for (int i = 0; i < 2; ++i) {
        connect(repeatBoxes[i], &QCheckBox::toggled, this,
                [this, i](bool on) { model_.repeat[i] = on; });
        connect(repeatBoxes[i], &QCheckBox::clicked, this, [this, i] { RepeatClicked(i); });
    }
    connect(&addTimer_, &QTimer::timeout, this, [this] {
        if (!model_.PollAdds())
            addTimer_.stop();
    });
}

// A menu's title has the base id and its items the ids that follow, so the action arrays must keep
// the order of the strings. An id without a string gives an empty text.
void PlayListWindow::ApplyStrings(UiLanguage language) {
    const auto text = [language](int id) {
        return Q(LoadResString(id, language).value_or(std::string()));
    };
    listMenu->setTitle(text(kListMenu));
    for (size_t i = 0; i < listMenuActions.size(); ++i)
        listMenuActions[i]->setText(text(kListMenu + 1 + static_cast<int>(i)));
    addFilesMenu->setTitle(text(kAddMenu));
    for (size_t i = 0; i < addMenuActions.size(); ++i)
        addMenuActions[i]->setText(text(kAddMenu + 1 + static_cast<int>(i)));
    editMenu->setTitle(text(kEditMenu));
    playEntryAction->setText(text(kEditMenu + 1));
    deleteEntryAction->setText(text(kEditMenu + 2));
    SetColumnCaptions(language);
}

void PlayListWindow::Show() {
    show();
    // show() does nothing for a window that is already visible, so one hidden behind others has to
    // be raised as well.
    raise();
}

void PlayListWindow::Hide() {
    hide();
}

void PlayListWindow::PlaceUnderMainWindow() {
    if (!mainWindow_)
        return;
    const QRect main = mainWindow_->frameGeometry();
    // Top plus height, as QRect::bottom() is one less: a main window at 100 with height 400 has
    // its bottom at 499, and this one goes to 500.
    move(main.left(), main.top() + main.height());
}

bool PlayListWindow::SaveDefaultList() {
    // With no default path there is nothing to write, and that counts as success.
    return defaultListPath_.empty() || model_.SaveDefaultList(defaultListPath_);
}

void PlayListWindow::Unload() {
    // Must be set before close(), or closeEvent would refuse the close and only hide the window.
    unloading_ = true;
    close();
}

void PlayListWindow::closeEvent(QCloseEvent* event) {
    if (unloading_) {
        event->accept();
        return;
    }
    // The window stays loaded for the whole run; its close box only hides it.
    event->ignore();
    hide();
    // Called only when a close event hides the window, not for Hide().
    if (onUserClosed)
        onUserClosed();
}

void PlayListWindow::RepeatClicked(int element) {
    if (repGuard_)
        return;
    repGuard_ = true;
    // The other box's toggled signal then writes its false into the model. Whether the click set
    // or cleared its own box, at most one stays on.
    repeatBoxes[1 - element]->setChecked(false);
    repGuard_ = false;
}

int PlayListWindow::SelectedIndex() const {
    const auto selected = entryList->selectedItems();
    // Single selection allows one selected item at most, so the first is the only one.
    return selected.isEmpty() ? -1 : entryList->row(selected.front());
}

void PlayListWindow::PlaySelected() {
    const int index = SelectedIndex();
    if (index >= 0)
        model_.ListPlay(index);
}

void PlayListWindow::DeleteSelected() {
    const int index = SelectedIndex();
    if (index >= 0)
        model_.ListRemove(index);
}

void PlayListWindow::SetColumnCaptions(UiLanguage language) {
    QStringList captions;
    // The string ids run in the order of PlayListColumn, one per column from kPlayListColumns on.
    for (int c = 0; c < static_cast<int>(PlayListColumn::Count); ++c)
        captions << Q(LoadResString(kPlayListColumns + c, language).value_or(std::string()));
    header_->SetCaptions(captions);
}

void PlayListWindow::PlaceHeader() {
    // Left and width come from the viewport, not the list. When a scroll bar narrows the viewport,
    // the header narrows too and its sections stay above the cells.
    const QRect viewport = entryList->viewport()->geometry();
    header_->setGeometry(viewport.left(), entryList->frameWidth(), viewport.width(),
                         header_->sizeHint().height());
}

void PlayListWindow::ShowBanner() {
    const int row = entryList->currentRow();
    const auto& entries = model_.Entries();
    const ChartHeaderInfo* info = row >= 0 && static_cast<size_t>(row) < entries.size()
                                      ? headers_.Of(entries[static_cast<size_t>(row)].ChartPath)
                                      : nullptr;
    // Until the chart is read, the banner shown stays: moving along the list does not flicker.
    if (!info && row >= 0)
        return;
    // Without info this is reached only when no line is current, so an emptied list loses its
    // banner. A chart that was read but has no image hides it too.
    const bool shown = info && !info->banner.isNull();
    if (shown)
        banner->setPixmap(QPixmap::fromImage(info->banner));
    else
        banner->clear();
    banner->setVisible(shown);
}

void PlayListWindow::SetScoreLookup(PlayListScores::Lookup lookup) {
    scores_.SetLookup(std::move(lookup));
    entryList->viewport()->update();
}

void PlayListWindow::ScoresChanged() {
    // Forgotten before the repaint, whose lookups then fill the cache anew.
    scores_.Forget();
    entryList->viewport()->update();
}

void PlayListWindow::SortBy(int section) {
    if (section < 0 || section >= static_cast<int>(PlayListColumn::Count))
        return;
    // A second click on the same section turns the order round.
    sortDescending_ = section == sortedBy_ ? !sortDescending_ : false;
    sortedBy_ = section;
    const auto column = static_cast<PlayListColumn>(section);
    const bool descending = sortDescending_;
    model_.ListSort([this, column, descending](const ChartSummary& a, const ChartSummary& b) {
        // Descending order swaps the arguments instead of negating the result. For two entries of
        // level 12 both orders must answer false; a negated answer would put each before the
        // other, which a sort's comparison may not do.
        return descending ? EntryBefore(column, b, a, scores_) : EntryBefore(column, a, b, scores_);
    });
    header_->setSortIndicatorShown(true);
    // Set from the order just applied, so the arrow agrees with it whatever the header showed
    // before.
    header_->setSortIndicator(section, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

bool PlayListWindow::eventFilter(QObject* watched, QEvent* event) {
    // The viewport is resized after the list itself: its size is the header's.
    if (watched == entryList->viewport() && event->type() == QEvent::Resize)
        PlaceHeader();
    if (watched == entryList && event->type() == QEvent::KeyPress)
        return ListKey(static_cast<QKeyEvent*>(event));
    // Resizes come through here as well; ListMouse returns false for them, so the viewport still
    // handles them.
    if (watched == entryList->viewport())
        return ListMouse(event);
    return QWidget::eventFilter(watched, event);
}

// True means the key is used up and the list does not see it. Plain Up and Down return false and
// move the selection as usual; with Alt they move the selected line. With no line selected, every
// key is left to the list.
bool PlayListWindow::ListKey(QKeyEvent* event) {
    const int index = SelectedIndex();
    if (index < 0)
        return false;
    const bool alt = event->modifiers() & Qt::AltModifier;
    switch (event->key()) {
    case Qt::Key_Down:
        if (!alt)
            return false;
        // On the last line Alt+Down moves nothing, but the key is still used up below.
        if (index < entryList->count() - 1)
            entryList->setCurrentRow(MoveListItem(index, index + 1));
        return true;
    case Qt::Key_Up:
        if (!alt)
            return false;
        if (index > 0)
            entryList->setCurrentRow(MoveListItem(index, index - 1));
        return true;
    case Qt::Key_Delete:
        model_.ListRemove(index);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        PlaySelected();
        return true;
    default:
        return false;
    }
}

bool PlayListWindow::ListMouse(QEvent* event) {
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
        type != QEvent::MouseButtonRelease)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    const int y = qRound(mouse->position().y());
    // This branch ends in the false at the bottom, so the list also gets the press and selects the
    // line.
    if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
        DragFrom = ItemFromY(y);
        Dragging = true;
    } else if (type == QEvent::MouseMove && Dragging) {
        const int to = ItemFromY(y);
        MoveListItem(DragFrom, to);
        // The line has already moved, so the next step starts from its new row: a press on 2
        // dragged over 3 to 5 makes the moves 2 to 3 and 3 to 5.
        DragFrom = to;
        entryList->setCurrentRow(to);
        return true;
    } else if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton &&
               Dragging) {
        entryList->setCurrentRow(MoveListItem(DragFrom, ItemFromY(y)));
        Dragging = false;
        return true;
    } else if (type == QEvent::MouseButtonPress && mouse->button() == Qt::RightButton) {
        // The press is not passed on, so it does not change the selection; the menu's commands act
        // on the line selected before.
        editMenu->popup(mouse->globalPosition().toPoint());
        return true;
    }
    return false;
}

int PlayListWindow::ItemFromY(int y) const {
    const int count = entryList->count();
    // An empty list has no row 0, yet callers can use the result: MoveListItem moves nothing and
    // setCurrentRow finds no item.
    if (count == 0)
        return 0;
    // At least 1, because the height is a divisor.
    const int height = std::max(1, entryList->sizeHintForRow(0));
    const QModelIndex first = entryList->indexAt(QPoint(1, 1));
    const int top = first.isValid() ? first.row() : 0;
    // Integer division of a negative y would round towards the first visible line, not above.
    const int offset = y >= 0 ? y / height : -((-y + height - 1) / height);
    return std::clamp(top + offset, 0, count - 1);
}

// Shifts the lines between the two rows by one, swapping neighbours in the model alongside: A B C
// D with 1 to 3 becomes A C D B. The items stay in place and only their texts move, so the
// selection does not follow; callers select the returned row. That is `to` even when nothing was
// moved.
int PlayListWindow::MoveListItem(int from, int to) {
    const int count = entryList->count();
    if (from == to || from < 0 || to < 0 || from >= count || to >= count)
        return to;
    // Kept aside because the first step of either loop overwrites this line's text.
    const QString moving = entryList->item(from)->text();
    if (from < to) {
        for (int i = from; i < to; ++i) {
            entryList->item(i)->setText(entryList->item(i + 1)->text());
            model_.ListSwap(i + 1, i);
        }
    } else {
        for (int i = from; i > to; --i) {
            entryList->item(i)->setText(entryList->item(i - 1)->text());
            model_.ListSwap(i - 1, i);
        }
    }
    entryList->item(to)->setText(moving);
    return to;
}

void PlayListWindow::HandleDrop(const std::vector<std::string>& files) {
    if (files.empty())
        return;
    const std::string& first = files.front();
    // Only the first path decides. If it ends in .zxl, in any case, it is loaded as a list and the
    // other files are ignored. The length test keeps size() - 4 from wrapping round on a shorter
    // name.
    if (first.size() >= 4 && UpperAscii(first.substr(first.size() - 4)) == ".ZXL") {
        model_.ListLoad(first, false);
        return;
    }
    // One add for the whole drop keeps its order and reads the headers on the workers.
    std::vector<std::string> FoundFiles;
    for (const std::string& path : files) {
        // A path that is no existing file is searched as a folder. The chart patterns apply only
        // to that search; a file dropped directly is added whatever its extension.
        if (log_.FileExists(path))
            FoundFiles.push_back(path);
        else
            SearchFilesRecursive(path, kChartPatterns, FoundFiles);
    }
    model_.ListAddMany(std::move(FoundFiles));
}

void PlayListWindow::dragEnterEvent(QDragEnterEvent* event) {
    // Without this acceptance Qt would deliver no drop.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void PlayListWindow::dropEvent(QDropEvent* event) {
    std::vector<std::string> files;
    // Links to other places are skipped; if nothing is left, HandleDrop returns at once.
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            files.push_back(url.toLocalFile().toStdString());
    event->acceptProposedAction();
    HandleDrop(files);
}

void PlayListWindow::OpenList() {
    const UiLanguage language = dialogs.language;
    model_.ListFileName = OpenFileDialog(this, DialogText(kListFileFilter, language),
                                         dialogs.StartFolder(), language);
    if (!model_.ListFileName.empty())
        model_.ListLoad(model_.ListFileName, false);
}

void PlayListWindow::SaveList(bool askName) {
    // A list that has no name yet is asked for one on a plain save too.
    if (askName || model_.ListFileName.empty()) {
        const UiLanguage language = dialogs.language;
        model_.ListFileName = SaveFileDialog(this, DialogText(kListFileFilter, language),
                                             dialogs.StartFolder(), language);
        if (model_.ListFileName.empty())
            return;
        model_.ListFileName = WithListExtension(model_.ListFileName);
    }
    model_.ListSave(model_.ListFileName, false);
}

void PlayListWindow::AddFiles() {
    const auto files = OpenFilesDialog(this, kChartFilter, dialogs.StartFolder(), dialogs.language);
    // No answer, an empty selection and an empty first name all add nothing.
    if (files && !files->empty() && !files->front().empty()) {
        if (dialogs.lastFolder)
            dialogs.lastFolder->ChartOpened(files->front());
        model_.ListAddMany(*files);
    }
}

void PlayListWindow::AddFolderChosen() {
    const std::string folder =
        BrowseFolderDialog(this, DialogText(kAddFolderDialogTitle, dialogs.language),
                           dialogs.StartFolder(), dialogs.language);
    if (!folder.empty())
        AddFolder(folder);
}

void PlayListWindow::AddFolder(const std::string& folder) {
    setWindowTitle("searching files...");
    std::vector<std::string> FoundFiles;
    // Runs to its end before anything is added, so the files go to the model in one call.
    SearchFilesRecursive(folder, kChartPatterns, FoundFiles);
    model_.ListAddMany(std::move(FoundFiles));
}

void PlayListWindow::ClearLines() {
    entryList->clear();
}

void PlayListWindow::AppendLines(const std::vector<std::string>& lines) {
    // Drawn once for a long run, not once per line.
    const bool many = lines.size() > 1;
    if (many)
        entryList->setUpdatesEnabled(false);
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(lines.size()));
    for (const std::string& line : lines)
        texts.push_back(Q(line));
    entryList->addItems(texts);
    // Turning updates on again also schedules the repaint that was held back.
    if (many)
        entryList->setUpdatesEnabled(true);
}

void PlayListWindow::SetLine(int32_t index, const std::string& line) {
    // An index outside the list gives null and is ignored.
    if (QListWidgetItem* item = entryList->item(index))
        item->setText(Q(line));
}

void PlayListWindow::RemoveLine(int32_t index) {
    // takeItem hands the item over to the caller, so it must be deleted here. For an index outside
    // the list it returns null, which delete accepts.
    delete entryList->takeItem(index);
}

void PlayListWindow::SelectLine(int32_t index) {
    // A changed row fires currentRowChanged, so the banner follows.
    entryList->setCurrentRow(index);
}

void PlayListWindow::SetCaption(const std::string& caption) {
    setWindowTitle(Q(caption));
}

void PlayListWindow::ShowMessage(const std::string& text, const std::string& title,
                                 MessageIcon icon) {
    if (showMessage)
        showMessage(text, title, icon);
}

void PlayListWindow::AddProgress(size_t done, size_t total) {
    // 3 of 10 shows the bar; 10 of 10 or a total of 0 hides it.
    const bool running = total > 0 && done < total;
    progress->setVisible(running);
    if (running) {
        // The bar counts in int, so larger sizes are capped before the cast.
        progress->setRange(0, static_cast<int>(std::min<size_t>(total, INT32_MAX)));
        progress->setValue(static_cast<int>(std::min<size_t>(done, INT32_MAX)));
        if (!addTimer_.isActive())
            addTimer_.start();
    }
}

} // namespace zeltra
