/*
 * Opens Qt's modal file dialog for each kind of choice and turns what the user picked into checked
 * UTF-8 paths. The four dialog functions go through RunDialog, which sets the dialog up with
 * PrepareFileDialog, runs it and hands the selection to DialogResult. A cancel and a selection
 * that fails the checks come out alike, as nothing, which the single-path functions turn into an
 * empty string. On the way in, QtFilterFrom rewrites the filter from its pipe form. No state is
 * kept here between calls.
 */
#include "app/file_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace zeltra {

namespace {

// Empty parts must stay, or descriptions and patterns would change places: "|*.bms" has to give an
// empty description at 0 and the pattern at 1.
QStringList SplitKeepingEmpty(const QString& text, QChar separator) {
    return text.split(separator, Qt::KeepEmptyParts);
}

// "*.bms;*.bme" becomes "*.bms *.bme *.BMS *.BME"; "*.*" becomes "*".
QString QtPatterns(const QString& patterns) {
    QStringList given;
    for (const QString& raw : SplitKeepingEmpty(patterns, ';')) {
        const QString pattern = raw.trimmed();
        if (pattern.isEmpty())
            continue;
        given.append(pattern == "*.*" ? QStringLiteral("*") : pattern);
    }
    // The patterns as given come first, then their upper-case forms. One without letters, such as
    // "*", is its own upper case, so the duplicate is removed.
    QStringList all = given;
    for (const QString& pattern : given)
        all.append(pattern.toUpper());
    all.removeDuplicates();
    return all.join(' ');
}

QString FromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}

std::string ToUtf8(const QString& text) {
    return text.toStdString();
}

// Blocks in the dialog's own event loop until the user answers. The dialog lives on the stack, so
// its selection is read before it goes.
std::optional<std::vector<std::string>>
RunDialog(QWidget* owner, FileDialogKind kind, const std::string& filter,
          const std::string& initialFolder, UiLanguage language, const std::string& title = {}) {
    QFileDialog dialog(owner);
    PrepareFileDialog(dialog, kind, filter, initialFolder, language, title);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return DialogResult(kind, dialog.selectedFiles());
}

std::string Single(const std::optional<std::vector<std::string>>& result) {
    return result && !result->empty() ? result->front() : std::string();
}

// Open and OpenMany share the default title.
int TitleOf(FileDialogKind kind) {
    switch (kind) {
    case FileDialogKind::Save:
        return kSaveDialogTitle;
    case FileDialogKind::Folder:
        return kFolderDialogTitle;
    default:
        return kOpenDialogTitle;
    }
}

} // namespace

// Without a remembered folder, a fresh LastFolder gives the answer, so the caller needs no null
// check.
std::string DialogContext::StartFolder() const {
    return lastFolder ? lastFolder->StartFolder() : LastFolder().StartFolder();
}

std::string DialogText(int id, UiLanguage language) {
    return LoadResString(id, language).value_or(std::string());
}

QString QtFilterFrom(const std::string& pipeFilter) {
    const QStringList items = SplitKeepingEmpty(FromUtf8(pipeFilter), '|');
    QStringList filters;
    // Takes the items two at a time, and the bound drops a description left over at the end:
    // "A|*.a|B" has three items, so i = 0 makes a pair and i = 2 stops the loop.
    for (qsizetype i = 0; i + 1 < items.size(); i += 2) {
        const QString patterns = QtPatterns(items[i + 1]);
        if (patterns.isEmpty())
            continue;
        // A blank description is replaced by the raw pattern text: "|*.bms" becomes "*.bms (*.bms
        // *.BMS)".
        const QString description = items[i].trimmed().isEmpty() ? items[i + 1] : items[i];
        filters.append(description + " (" + patterns + ")");
    }
    return filters.join(";;");
}

void PrepareFileDialog(QFileDialog& dialog, FileDialogKind kind, const std::string& filter,
                       const std::string& initialFolder, UiLanguage language,
                       const std::string& title) {
    // Qt titles its own dialog in Qt's language, which need not be the interface's.
    dialog.setWindowTitle(FromUtf8(title.empty() ? DialogText(TitleOf(kind), language) : title));
    // Qt's dialog has no read-only check box, so there is none to hide or show. The details
    // are hidden because the upper-case patterns would only clutter the list of filters.
    QFileDialog::Options options = QFileDialog::HideNameFilterDetails;
    switch (kind) {
    case FileDialogKind::Open:
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        break;
    case FileDialogKind::OpenMany:
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFiles);
        break;
    case FileDialogKind::Save:
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        options |= QFileDialog::DontConfirmOverwrite;
        break;
    case FileDialogKind::Folder:
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::Directory);
        options |= QFileDialog::ShowDirsOnly;
        break;
    }
    // Added to the options the dialog already has, so those set before the call stay in force.
    dialog.setOptions(dialog.options() | options);

    const QString nameFilters = QtFilterFrom(filter);
    // A folder dialog is given an empty filter and skips this. The check also means constFirst has
    // an entry to return.
    if (!nameFilters.isEmpty()) {
        dialog.setNameFilter(nameFilters);
        dialog.selectNameFilter(dialog.nameFilters().constFirst());
    }
    // Without a start folder the folder browser starts at the top of the user's own files and
    // the file dialogs in the current directory.
    QString folder = FromUtf8(initialFolder);
    if (folder.isEmpty() && kind == FileDialogKind::Folder)
        folder = QDir::homePath();
    if (!folder.isEmpty())
        dialog.setDirectory(folder);
}

// Each pass of the loop either adds one path or refuses the whole selection, so paths ends up as
// long as the selection.
std::optional<std::vector<std::string>> DialogResult(FileDialogKind kind,
                                                     const QStringList& selected) {
    // Refused before the loop, so the resize below can cut the list to one path but never pad it
    // with an empty one.
    if (selected.isEmpty())
        return std::nullopt;
    std::vector<std::string> paths;
    for (const QString& path : selected) {
        const QFileInfo info(path);
        switch (kind) {
        case FileDialogKind::Open:
        case FileDialogKind::OpenMany:
            // One missing file refuses them all: of three chosen files with one deleted meanwhile,
            // none is returned.
            if (!info.isFile())
                return std::nullopt;
            paths.push_back(ToUtf8(path));
            break;
        case FileDialogKind::Save:
            // The file itself may be new, so its folder is what must exist. A relative path is
            // resolved against the current directory for this test, but is returned as it was
            // given.
            if (path.isEmpty() || info.isDir() || !info.absoluteDir().exists())
                return std::nullopt;
            paths.push_back(ToUtf8(path));
            break;
        case FileDialogKind::Folder:
            if (!info.isDir())
                return std::nullopt;
            // The test keeps the root "/" as it is, while "/songs" becomes "/songs/".
            paths.push_back(ToUtf8(path.endsWith('/') ? path : path + '/'));
            break;
        }
    }
    // Only several files to open make a list; the others choose one path.
    if (kind != FileDialogKind::OpenMany)
        paths.resize(1);
    return paths;
}

std::string OpenFileDialog(QWidget* owner, const std::string& filter,
                           const std::string& initialFolder, UiLanguage language) {
    return Single(RunDialog(owner, FileDialogKind::Open, filter, initialFolder, language));
}

std::optional<std::vector<std::string>> OpenFilesDialog(QWidget* owner, const std::string& filter,
                                                        const std::string& initialFolder,
                                                        UiLanguage language) {
    return RunDialog(owner, FileDialogKind::OpenMany, filter, initialFolder, language);
}

std::string SaveFileDialog(QWidget* owner, const std::string& filter,
                           const std::string& initialFolder, UiLanguage language) {
    return Single(RunDialog(owner, FileDialogKind::Save, filter, initialFolder, language));
}

std::string BrowseFolderDialog(QWidget* owner, const std::string& title,
                               const std::string& initialFolder, UiLanguage language) {
    return Single(RunDialog(owner, FileDialogKind::Folder, {}, initialFolder, language, title));
}

} // namespace zeltra
