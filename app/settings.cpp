#include "app/settings.h"

#include "app/data_folder.h"
#include "app/on_screen.h"
#include "app/option_pages_context.h"
#include "chart/chart.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>
#include <QSpinBox>

namespace zeltra {

namespace {

// The frame's size around a client area of `client`: what the window system adds, as far as it
// is known yet.
QSize FrameSize(const QWidget& window, const QSize& client) {
    return client + (window.frameGeometry().size() - window.geometry().size());
}

QList<QRect> AvailableScreens() {
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens())
        areas.push_back(screen->availableGeometry());
    return areas;
}

void ApplyWindow(QWidget& window, const StoredWindow& stored) {
    if (stored.Rect) {
        // Position by the frame, size by the client area, as they were saved.
        const QSize client(stored.Rect->Width, stored.Rect->Height);
        const QRect frame(QPoint(stored.Rect->Left, stored.Rect->Top), FrameSize(window, client));
        window.resize(client);
        window.move(FramePositionOnScreen(frame, AvailableScreens()));
    }
    if (stored.State) {
        const Qt::WindowState states[] = {Qt::WindowNoState, Qt::WindowMinimized,
                                          Qt::WindowMaximized};
        window.setWindowState(states[*stored.State]);
    }
}

StoredWindow Placement(const QWidget& window) {
    StoredWindow stored;
    const Qt::WindowStates state = window.windowState();
    stored.State = (state & Qt::WindowMinimized) ? 1 : ((state & Qt::WindowMaximized) ? 2 : 0);
    // The normal window, whatever state it is in now: its frame's top left corner and its
    // client area's size. A maximized window's normal frame stands as far from its normal client
    // area as its frame does now.
    const QRect client = window.normalGeometry();
    if (client.isValid()) {
        const QPoint frame =
            client.topLeft() - (window.geometry().topLeft() - window.frameGeometry().topLeft());
        stored.Rect = WindowPlacement{frame.x(), frame.y(), client.width(), client.height()};
    }
    return stored;
}

// The entry a loaded value selects: the first, in scan order, whose leading number (as the
// field's type, so that 1.2 finds "1.2x") is not below the value; -1 when none is.
template <typename T> int EntryNotBelow(const QComboBox& combo, T value, bool fromLast) {
    const int count = combo.count();
    for (int n = 0; n < count; ++n) {
        const int index = fromLast ? count - 1 - n : n;
        const double entry = LeadingNumber(combo.itemText(index).toStdString());
        if (static_cast<T>(entry) >= value)
            return index;
    }
    return -1;
}

// Selecting an entry runs the combo box's handler, which sets the option from the entry; where
// no entry qualifies, the option keeps the loaded value. True when one was selected.
template <typename T> bool SelectEntry(QComboBox& combo, T value, bool fromLast = false) {
    const int index = EntryNotBelow(combo, value, fromLast);
    if (index >= 0)
        ChooseEntry(&combo, index);
    return index >= 0;
}

} // namespace

std::filesystem::path SettingsFilePath() {
    return DataFolder() / "zeltrix.ini";
}

std::optional<std::string> UnusableSettingsFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return std::nullopt;
    const std::optional<IniFile> ini = IniFile::ReadFile(file);
    if (!ini)
        return "it cannot be read";
    for (const char* section : {"MainForm", "PlayList", "Setting", "NoteSetting"})
        if (ini->HasSection(section))
            return std::nullopt;
    return "none of its sections is in it";
}

void LoadSettings(const SettingsTarget& target, const std::filesystem::path& file) {
    const std::optional<IniFile> ini = IniFile::ReadFile(file);
    ApplySettings(target, ReadSettings(ini ? *ini : IniFile()));
}

bool SaveSettings(const SettingsTarget& target, const std::filesystem::path& file) {
    // A file that exists but cannot be read is not replaced: its lines would be lost.
    std::optional<IniFile> ini = IniFile::ReadFile(file);
    if (!ini)
        return false;
    WriteSettings(CurrentSettings(target), *ini);
    return ini->Save(file);
}

void ApplySettings(const SettingsTarget& target, const SettingsValues& values) {
    MainWindow& w = target.window;
    PlayOptions& o = target.options;
    TitlePanel& title = *w.titlePanel;
    CommandBar& bar = *w.commandBar;

    ApplyWindow(w, values.MainForm);
    const bool debugDisplay = o.DebugDisplay;
    const int32_t outputLatency = o.OutputLatencyMs;
    o = values.Options;
    // Neither is stored: the user's choice for this run, and what the device reported.
    o.DebugDisplay = debugDisplay;
    o.OutputLatencyMs = outputLatency;
    // Its text is the Rect option; a change reads the Rect file.
    w.noteDisplayPage->rectCombo()->setEditText(QString::fromStdString(o.Rect));
    title.ShowTitlePicture(values.TitleDisplay);
    if (values.WndMode && *values.WndMode >= 0 && *values.WndMode <= 1)
        title.windowSizeButtons[*values.WndMode]->setChecked(true);
    if (target.playList)
        ApplyWindow(*target.playList, values.PlayList);
    SetCheckValue(title.autoHideBox, values.WndAutoHide);
    if (target.lastFolder && !values.LastFolder.empty())
        target.lastFolder->SetFolder(values.LastFolder);

    // The display boxes' handler waits, so these pushes change no field; the handlers of the
    // command bar's boxes do run, and the later pushes read what they left.
    target.state.ApplyingSettings = true;
    const bool shown[] = {!o.NoWAV,    !o.NoBGA,       o.ShowObj,  o.ShowBGA,
                          o.PlaySound, o.PlayKeySound, o.PlayRec,  o.ShowRec,
                          o.ShowVLine, o.ShowGlid,     o.ShowGauge};
    for (size_t element = 0; element < std::size(shown); ++element)
        SetCheckValue(w.pages.displayBoxes[element], shown[element] ? 1 : 0);
    bar.debugDisplayBox->setChecked(o.DebugDisplay);
    bar.demoBox->setChecked(o.DEMOMode);
    bar.polyBox->setChecked(o.PolMode);
    bar.userPlayButton->setChecked(o.UserPlay);
    bar.userRecordButton->setChecked(o.UserRec);
    const bool* const modifiers[] = {&o.Hidden,  &o.Sudden, &o.Stealth,
                                     &o.Reverse, &o.Accel,  &o.Nazo};
    for (int i = 0; i < 6; ++i)
        SetCheckValue(w.noteDisplayPage->noteModifierBox(i), *modifiers[i] ? 1 : 0);
    SetCheckValue(w.otherPage->noStretchBox(), o.DontStretch ? 1 : 0);
    SetCheckValue(w.otherPage->noEndWaitBox(), o.DontWait ? 1 : 0);
    w.otherPage->nextAfterBox()->setValue(o.NextAfter);
    w.otherPage->longNoteModeCombo()->setCurrentIndex(o.LongNoteMode - kLongNoteModeLn);
    w.otherPage->judgeOffsetBox()->setValue(o.JudgeOffsetMs);
    QSpinBox& visual = *w.otherPage->visualOffsetBox();
    visual.setValue(o.VisualOffsetAuto ? visual.minimum() : o.VisualOffsetMs);
    w.otherPage->judgeModeCombo()->setCurrentIndex(o.JudgeInMs ? 1 : 0);
    w.otherPage->keySoundsCombo()->setCurrentIndex(o.KeySoundsAtOnce ? 1 : 0);
    w.otherPage->turntableTimeoutBox()->setValue(o.TurntableTimeoutMs);
    SetCheckValue(w.otherPage->fitFrameBox(), o.FitFrame ? 1 : 0);

    // Combo snapping: the value moves up to the entry selected.
    const bool hiSpeedListed = SelectEntry(*w.noteDisplayPage->hiSpeedCombo(), o.HiSpeed);
    const bool sleepListed = SelectEntry(*w.loadPlayPage->sleepCombo(), o.Sleep);
    const bool rateListed = SelectEntry(*w.otherPage->frequencyCombo(), o.RealHiSpeed, true);

    target.state.ApplyingSettings = false;
    ReadDisplayBoxes(w.pages);
    // A value beyond every entry stays as loaded; its combo box shows it rather than the entry
    // it happened to show before.
    if (!sleepListed)
        w.loadPlayPage->Load();
    if (!hiSpeedListed)
        w.noteDisplayPage->Load();
    if (!rateListed)
        w.otherPage->Load();
}

SettingsValues CurrentSettings(const SettingsTarget& target) {
    const MainWindow& w = target.window;
    const TitlePanel& title = *w.titlePanel;
    SettingsValues values;
    values.MainForm = Placement(w);
    if (target.playList)
        values.PlayList = Placement(*target.playList);
    values.TitleDisplay = title.TitlePictureShown();
    values.Options = target.options;
    values.Options.Rect = w.noteDisplayPage->rectCombo()->currentText().toStdString();
    values.WndMode =
        title.windowSizeButtons[0]->isChecked()
            ? std::optional<int16_t>(0)
            : (title.windowSizeButtons[1]->isChecked() ? std::optional<int16_t>(1) : std::nullopt);
    values.WndAutoHide = CheckValue(title.autoHideBox);
    if (target.lastFolder)
        values.LastFolder = target.lastFolder->Folder();
    return values;
}

} // namespace zeltra
