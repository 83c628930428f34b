#pragma once
// The standard dialogs for choosing a file to open, several files, a file to save to and a
// folder. Each is modal to its owner and returns plain UTF-8 paths; an empty result means the
// user cancelled.
//
// A filter is one text of description and pattern pairs separated by "|", several patterns of a
// pair separated by ";": "BMS,BMEファイル|*.bms;*.bme|すべてのファイル|*.*". The first pair is
// preselected.

#include "app/last_folder.h"
#include "app/string_table.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

class QFileDialog;
class QWidget;

namespace zeltra {

// What the program's dialogs are opened with besides their filters.
struct DialogContext {
    // The language of the titles and of the texts the callers take from the string table.
    UiLanguage language = UiLanguage::English;
    // The folder of the chart last opened; none: the dialogs start in the current directory.
    LastFolder* lastFolder = nullptr;

    std::string StartFolder() const;
};

// String `id` of the table in `language`; empty when the table has none.
std::string DialogText(int id, UiLanguage language);

// UI thread only, like every function here. Each dialog is titled in `language` ("Open",
// "Save As", "Select Folder").
std::string OpenFileDialog(QWidget* owner, const std::string& filter,
                           const std::string& initialFolder, UiLanguage language);
// The chosen files' full paths in the dialog's order; nothing on cancel.
std::optional<std::vector<std::string>> OpenFilesDialog(QWidget* owner, const std::string& filter,
                                                        const std::string& initialFolder,
                                                        UiLanguage language);
// The chosen or typed full path. An existing file is not asked about: the callers handle it.
std::string SaveFileDialog(QWidget* owner, const std::string& filter,
                           const std::string& initialFolder, UiLanguage language);
// The chosen folder ending in "/"; the language's "Select Folder" is the title when `title` is
// empty.
std::string BrowseFolderDialog(QWidget* owner, const std::string& title,
                               const std::string& initialFolder, UiLanguage language);

// The parts below are what the dialogs are made of, apart so that they can be checked without
// showing one.

enum class FileDialogKind { Open, OpenMany, Save, Folder };

// Qt's form of a filter: "BMS,BMEファイル (*.bms *.bme *.BMS *.BME);;すべてのファイル (*)".
// Charts come from case-insensitive file systems, so every pattern with letters also appears in
// upper case for dialogs that match case-sensitively; "*.*" means every file, with a dot or not.
// A description left without its pattern is dropped.
QString QtFilterFrom(const std::string& pipeFilter);

// Gives `dialog` the mode, options, filters and start folder of `kind`, and `title`, or when that
// is empty the title of `kind` in `language`.
void PrepareFileDialog(QFileDialog& dialog, FileDialogKind kind, const std::string& filter,
                       const std::string& initialFolder, UiLanguage language,
                       const std::string& title = {});

// The result of an accepted dialog of `kind` from what it selected: a file to open must exist
// and a file to save must lie in an existing folder, else the result is that of a cancel; a
// folder ends in exactly one "/".
std::optional<std::vector<std::string>> DialogResult(FileDialogKind kind,
                                                     const QStringList& selected);

} // namespace zeltra
