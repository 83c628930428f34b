/*
 * Checks the file dialog helpers on three levels: string and path functions called directly, a
 * QFileDialog that is prepared but not run, and whole calls in which a callback plays the user.
 * Most cases sit in tables, so a new one is one more row. Tests that need files share a fixture
 * that builds a temporary folder and turns the short names in the tables into full paths at run
 * time. In the whole calls the callback is registered first, because the dialog function returns
 * only once its dialog is finished.
 */
#include "app/file_dialogs.h"

#include "tests/support/dialog_driver.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zeltra {
namespace {

// One row of the filter table. The name becomes part of the test's name, so it has to be unique in
// the suite and made of letters, digits and underscores, or gtest rejects it.
struct FilterCase {
    const char* name;
    // Description and patterns in turn, split by '|'; several patterns for one description are
    // split by ';'.
    std::string pipeFilter;
    QString expected;
};

class QtFilter : public ::testing::TestWithParam<FilterCase> {};

// Patterns come out as given, followed by their upper-case forms, so SONG.BMS is also found where
// file names are case-sensitive. "*.*" becomes "*", because Qt's wildcard would otherwise want a
// dot in the name.
TEST_P(QtFilter, TurnsPipePairsIntoQtNameFilters) {
    EXPECT_EQ(QtFilterFrom(GetParam().pipeFilter), GetParam().expected);
}

// The last rows hold the edge cases. "Charts|*.bms|All" has three items, so All has no patterns
// and goes. An empty pattern item drops its whole pair, while the empty piece in "*.wav;;*.ogg" is
// just skipped. "*.BMP" is upper case already, so its row gains "*.PNG" alone.
INSTANTIATE_TEST_SUITE_P(
    Filters, QtFilter,
    ::testing::Values(
        FilterCase{"open_chart", "BMS,BMEファイル|*.bms;*.bme|すべてのファイル|*.*",
                   "BMS,BMEファイル (*.bms *.bme *.BMS *.BME);;すべてのファイル (*)"},
        FilterCase{"play_record", "Zeltrix Play Data|*.zxd|All Files|*.*",
                   "Zeltrix Play Data (*.zxd *.ZXD);;All Files (*)"},
        // Qt reads the patterns from the last parentheses, so the description keeps its own.
        FilterCase{"play_list_add_files", "BMS/BME Files(*.bms;*.bme)|*.bms;*.bme|All Files|*.*",
                   "BMS/BME Files(*.bms;*.bme) (*.bms *.bme *.BMS *.BME);;All Files (*)"},
        FilterCase{"play_list_file", "リストファイル(*.zxl)|*.zxl|すべてのファイル|*.*",
                   "リストファイル(*.zxl) (*.zxl *.ZXL);;すべてのファイル (*)"},
        FilterCase{"odd_item_count_drops_the_last", "Charts|*.bms|All", "Charts (*.bms *.BMS)"},
        FilterCase{"single_description", "Charts", ""}, FilterCase{"empty", "", ""},
        FilterCase{"empty_pattern_drops_the_pair", "None||Sounds|*.wav;;*.ogg",
                   "Sounds (*.wav *.ogg *.WAV *.OGG)"},
        FilterCase{"no_description_shows_the_patterns", "|*.bmp", "*.bmp (*.bmp *.BMP)"},
        FilterCase{"upper_case_given_once", "Pictures|*.BMP;*.png;*.*",
                   "Pictures (*.BMP *.png * *.PNG)"}),
    [](const ::testing::TestParamInfo<FilterCase>& info) { return info.param.name; });

// A folder of files for the dialogs to show: a.bms, b.bms, c.bms, list.zxl and the folder sub.
class DialogFolder : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        for (const char* name : {"a.bms", "b.bms", "c.bms", "list.zxl"}) {
            QFile file(Path(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        ASSERT_TRUE(QDir(dir_.path()).mkdir("sub"));
        // The dialogs must be Qt's own widgets so that a test can drive them.
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    }

    // `name` inside the folder; "" is the folder itself, a name starting with "/" is absolute.
    QString Path(const QString& name) const {
        if (name.startsWith('/'))
            return name;
        return name.isEmpty() ? dir_.path() : dir_.path() + '/' + name;
    }
    std::string Std(const QString& name) const { return Path(name).toStdString(); }

    QTemporaryDir dir_;
};

// What a QFileDialog must report after PrepareFileDialog has set it up for `kind`.
struct PrepareCase {
    FileDialogKind kind;
    QFileDialog::AcceptMode acceptMode;
    QFileDialog::FileMode fileMode;
    // The reverse of Qt's DontConfirmOverwrite option. True for the open kinds just means that the
    // option was left unset.
    bool confirmsOverwrite;
    bool dirsOnly;
};

// DialogFolder is already a gtest Test, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second Test base.
class PreparedDialog : public DialogFolder, public ::testing::WithParamInterface<PrepareCase> {};

TEST_P(PreparedDialog, HasTheModeOptionsFiltersAndFolderOfItsKind) {
    const PrepareCase& c = GetParam();
    QFileDialog dialog;
    PrepareFileDialog(dialog, c.kind, "Zeltrix Play Data|*.zxd|All Files|*.*", Std("sub"),
                      UiLanguage::English);
    EXPECT_EQ(dialog.acceptMode(), c.acceptMode);
    EXPECT_EQ(dialog.fileMode(), c.fileMode);
    EXPECT_EQ(!dialog.testOption(QFileDialog::DontConfirmOverwrite), c.confirmsOverwrite);
    EXPECT_EQ(dialog.testOption(QFileDialog::ShowDirsOnly), c.dirsOnly);
    EXPECT_EQ(dialog.nameFilters(),
              QStringList({"Zeltrix Play Data (*.zxd *.ZXD)", "All Files (*)"}));
    // The first pair is chosen, shown without its patterns.
    EXPECT_EQ(dialog.selectedNameFilter(), "Zeltrix Play Data");
    EXPECT_EQ(dialog.directory().absolutePath(), Path("sub"));
}

// Save is the one kind that takes a name not on disk yet (AnyFile) and turns the overwrite
// question off; Folder is the one that shows directories alone.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PreparedDialog,
    ::testing::Values(PrepareCase{FileDialogKind::Open, QFileDialog::AcceptOpen,
                                  QFileDialog::ExistingFile, true, false},
                      PrepareCase{FileDialogKind::OpenMany, QFileDialog::AcceptOpen,
                                  QFileDialog::ExistingFiles, true, false},
                      PrepareCase{FileDialogKind::Save, QFileDialog::AcceptSave,
                                  QFileDialog::AnyFile, false, false},
                      PrepareCase{FileDialogKind::Folder, QFileDialog::AcceptOpen,
                                  QFileDialog::Directory, true, true}));

// An empty title selects a default by kind and language, and both open kinds share theirs. A title
// that is given wins, as in the last row.
TEST(DialogTitles, FollowTheInterfaceLanguageUnlessTheCallerNamesOne) {
    struct Case {
        FileDialogKind kind;
        UiLanguage language;
        std::string title;
        QString expected;
    };
    const auto en = UiLanguage::English;
    const auto ja = UiLanguage::Japanese;
    const Case cases[] = {
        {FileDialogKind::Open, en, "", "Open"},
        {FileDialogKind::OpenMany, en, "", "Open"},
        {FileDialogKind::Save, en, "", "Save As"},
        {FileDialogKind::Folder, en, "", "Select Folder"},
        {FileDialogKind::Open, ja, "", "開く"},
        {FileDialogKind::OpenMany, ja, "", "開く"},
        {FileDialogKind::Save, ja, "", "名前を付けて保存"},
        {FileDialogKind::Folder, ja, "", "フォルダの選択"},
        {FileDialogKind::Folder, en, "Pick one", "Pick one"},
    };
    for (const Case& c : cases) {
        QFileDialog dialog;
        PrepareFileDialog(dialog, c.kind, "", "", c.language, c.title);
        EXPECT_EQ(dialog.windowTitle(), c.expected) << c.expected.toStdString();
    }
}

// One selection and what DialogResult makes of it. Names are relative to DialogFolder, since the
// temporary path is not known yet when the table is built.
struct ResultCase {
    const char* name;
    FileDialogKind kind;
    QStringList selected;
    std::optional<QStringList> expected;
};

class ShapedResult : public DialogFolder, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(ShapedResult, KeepsWhatTheKindAllows) {
    const ResultCase& c = GetParam();
    QStringList selected;
    for (const QString& name : c.selected)
        selected.append(Path(name));
    std::optional<std::vector<std::string>> expected;
    if (c.expected) {
        // Makes the optional hold an empty list before it is filled. A row without a value leaves
        // it unset, and the comparison then demands a refusal.
        expected.emplace();
        // "sub/" loses its slash, becomes a full path and gets the slash back. "/" is exempt: cut
        // to "" it would turn into the temporary folder.
        for (const QString& name : *c.expected)
            expected->push_back(name.endsWith('/') && name != "/" ? Std(name.chopped(1)) + "/"
                                                                  : Std(name));
    }
    EXPECT_EQ(DialogResult(c.kind, selected), expected);
}

using K = FileDialogKind;
const std::nullopt_t kCancelled = std::nullopt;

// One bad path refuses the whole selection: "a.bms" with "none.bms" gives nothing, not "a.bms"
// alone. Save accepts a missing file but not a missing folder around it. A folder comes back with
// exactly one slash at its end, whether or not it had one.
INSTANTIATE_TEST_SUITE_P(
    Selections, ShapedResult,
    ::testing::Values(
        ResultCase{"open_existing", K::Open, {"b.bms"}, QStringList{"b.bms"}},
        ResultCase{"open_missing", K::Open, {"none.bms"}, kCancelled},
        ResultCase{"open_folder", K::Open, {"sub"}, kCancelled},
        ResultCase{"open_nothing", K::Open, {}, kCancelled},
        ResultCase{"open_many_in_dialog_order",
                   K::OpenMany,
                   {"c.bms", "a.bms", "b.bms"},
                   QStringList{"c.bms", "a.bms", "b.bms"}},
        ResultCase{"open_many_one", K::OpenMany, {"a.bms"}, QStringList{"a.bms"}},
        ResultCase{"open_many_with_a_missing_one", K::OpenMany, {"a.bms", "none.bms"}, kCancelled},
        ResultCase{"save_new", K::Save, {"new.zxd"}, QStringList{"new.zxd"}},
        ResultCase{"save_existing", K::Save, {"list.zxl"}, QStringList{"list.zxl"}},
        ResultCase{"save_in_missing_folder", K::Save, {"none/new.zxd"}, kCancelled},
        ResultCase{"save_onto_folder", K::Save, {"sub"}, kCancelled},
        ResultCase{"folder_gets_a_slash", K::Folder, {"sub"}, QStringList{"sub/"}},
        ResultCase{"folder_keeps_its_slash", K::Folder, {"sub/"}, QStringList{"sub/"}},
        ResultCase{"root_stays_one_slash", K::Folder, {"/"}, QStringList{"/"}},
        ResultCase{"folder_missing", K::Folder, {"none"}, kCancelled},
        ResultCase{"folder_that_is_a_file", K::Folder, {"a.bms"}, kCancelled}),
    [](const ::testing::TestParamInfo<ResultCase>& info) { return info.param.name; });

using test::Accept;
using test::Choose;
using test::WhenDialogShows;

using OfflineDialogs = DialogFolder;

// A cancel comes back as "" from the calls that give one path and as nullopt from OpenFilesDialog,
// which gives a list.
TEST_F(OfflineDialogs, CancelGivesNothing) {
    auto cancel = [](QFileDialog& d) { d.reject(); };
    WhenDialogShows(cancel);
    EXPECT_EQ(OpenFileDialog(nullptr, "BMS|*.bms", Std(""), UiLanguage::English), "");
    WhenDialogShows(cancel);
    EXPECT_EQ(OpenFilesDialog(nullptr, "BMS|*.bms", Std(""), UiLanguage::English), std::nullopt);
    WhenDialogShows(cancel);
    EXPECT_EQ(SaveFileDialog(nullptr, "BMS|*.bms", Std(""), UiLanguage::English), "");
    WhenDialogShows(cancel);
    EXPECT_EQ(BrowseFolderDialog(nullptr, "", Std(""), UiLanguage::English), "");
}

TEST_F(OfflineDialogs, OpenGivesTheChosenFilesFullPath) {
    WhenDialogShows([&](QFileDialog& d) { Choose(d, Path("b.bms")); });
    EXPECT_EQ(OpenFileDialog(nullptr, "BMS,BMEファイル|*.bms;*.bme|すべてのファイル|*.*", Std(""),
                             UiLanguage::Japanese),
              Std("b.bms"));
}

TEST_F(OfflineDialogs, OpenManyGivesOneOrThreeFullPaths) {
    const std::string filter = "BMS/BME Files(*.bms;*.bme)|*.bms;*.bme|All Files|*.*";
    WhenDialogShows([](QFileDialog& d) { Choose(d, "a.bms"); });
    EXPECT_EQ(OpenFilesDialog(nullptr, filter, Std(""), UiLanguage::English),
              std::vector<std::string>{Std("a.bms")});
    // Several quoted names split by spaces are the form in which QFileDialog's name field takes
    // more than one file. The result keeps this order and is not sorted.
    WhenDialogShows([](QFileDialog& d) { Choose(d, "\"c.bms\" \"a.bms\" \"b.bms\""); });
    EXPECT_EQ(OpenFilesDialog(nullptr, filter, Std(""), UiLanguage::English),
              (std::vector<std::string>{Std("c.bms"), Std("a.bms"), Std("b.bms")}));
}

// A question about overwriting would be one more dialog that nothing here answers, and the call
// would not come back with the path.
TEST_F(OfflineDialogs, SaveOntoAnExistingFileAsksNothing) {
    WhenDialogShows([&](QFileDialog& d) { Choose(d, Path("list.zxl")); });
    EXPECT_EQ(SaveFileDialog(nullptr, "リストファイル(*.zxl)|*.zxl|すべてのファイル|*.*", Std(""),
                             UiLanguage::Japanese),
              Std("list.zxl"));
}

TEST_F(OfflineDialogs, FolderBrowserShowsItsTitleAndGivesTheFolderWithASlash) {
    // OK on a folder browser that was just opened chooses the folder it starts in.
    QString title;
    WhenDialogShows([&](QFileDialog& d) {
        title = d.windowTitle();
        Accept(d);
    });
    EXPECT_EQ(BrowseFolderDialog(nullptr, "", Std("sub"), UiLanguage::Japanese), Std("sub") + "/");
    EXPECT_EQ(title, "フォルダの選択");

    WhenDialogShows([&](QFileDialog& d) {
        title = d.windowTitle();
        Accept(d);
    });
    // The given title wins over the English default, and the root, which ends in a slash already,
    // gets no second one.
    EXPECT_EQ(BrowseFolderDialog(nullptr, "追加するフォルダを選択", "/", UiLanguage::English), "/");
    EXPECT_EQ(title, "追加するフォルダを選択");
}

} // namespace
} // namespace zeltra
