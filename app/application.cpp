#include "app/application.h"

#include "app/button_pictures.h"
#include "app/data_folder.h"
#include "app/rect_files.h"
#include "app/string_table.h"
#include "chart/chart_loader.h"
#include "chart/file_write.h"
#include "chart/header_fields.h"
#include "chart/unreadable_file.h"
#include "config/key_config_file.h"
#include "engine/play_clock.h"
#include "engine/record_buffer.h"
#include "render/device_chart_resources.h"
#include "render/rect_loader.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>

#include <filesystem>

namespace zeltra {

namespace {

// The Rect selector's list: every file in the places a Rect file is read from.
QStringList RectItems() {
    QStringList names;
    for (const std::string& name : RectFileNames(ShippedFolders()))
        names << QString::fromStdString(name);
    return names;
}

} // namespace

Application::Application(std::filesystem::path folder)
    : dataFolder(std::move(folder)), scoreLog(dataFolder / "zxqscore.txt", log) {
    chart->header.Genre = "Zeltrix";
    CommandBarActions commands;
    commands.open = [this] { controller->OpenClicked(); };
    commands.reload = [this] { controller->ReloadClicked(); };
    commands.play = [this] { controller->PlayClicked(); };
    commands.stop = [this] { controller->StopClicked(); };
    commands.next = [this] { controller->NextClicked(); };
    commands.previous = [this] { controller->PreviousClicked(); };
    commands.playlist = [this](bool on) {
        if (on)
            playListWindow->Show();
        else
            playListWindow->Hide();
    };
    RecordControls::Plug(commands, recordControls);
    commands.openDevices = [this] { OpenDevices(); };
    commands.closeDevices = [this] { CloseDevices(); };
    commands.poly = [this](bool on) { SetPoly(on); };
    commands.focusDebugBox = [this] { mainWindow->titlePanel->debugBox->setFocus(); };
    commands.seek = [this](int16_t value) { controller->SeekBarChanged(value); };

    mainWindow =
        std::make_unique<MainWindow>(options, windowState, devices.display, std::move(commands));
    fullScreen = std::make_unique<FullScreenView>(devices.display);
    PopupActions popup;
    popup.play = [this] { controller->PlayClicked(); };
    popup.stop = [this] { controller->StopClicked(); };
    popup.previous = [this] { controller->PreviousClicked(); };
    popup.next = [this] { controller->NextClicked(); };
    popup.open = [this] { controller->OpenClicked(); };
    popup.end = [this] { mainWindow->close(); };
    popup.restore = [this] {
        mainWindow->show();
        mainWindow->raise();
        mainWindow->setWindowState(mainWindow->windowState() & ~Qt::WindowMinimized);
        mainWindow->activateWindow();
    };
    tray = std::make_unique<TrayMenu>(std::move(popup));
    logSink = std::make_unique<WindowLogSink>(*mainWindow, *tray);
    log.AddSink(logSink.get());

    // Due times of sound starts are on the engine's tick counter.
    devices.sound.SetTickClock([this] { return ticks.Milliseconds(); });
    playWindow = std::make_unique<WindowPlayPort>(*mainWindow);
    session =
        std::make_unique<PlaySession>(*chart, options,
                                      EnginePorts{log, ticks, sleeper, events, playTimer,
                                                  devices.sound, drawer, *playWindow, scoreLog});
    recordControls = std::make_unique<RecordControls>(
        *mainWindow, options, *session, *chart,
        std::make_unique<QtRecordFileUi>(mainWindow.get(), dialogs));
    frameContext = std::make_unique<FrameContext>(
        FrameContext{*session, devices.display, layout, devices.sound, message, random});
    renderer = std::make_unique<FrameRenderer>(*frameContext);
    drawer.target = renderer.get();

    controllerView = std::make_unique<WindowControllerView>(*mainWindow, *tray, *chart, dialogs);
    playStartTimer = std::make_unique<QtRequestTimer>([this] { controller->TimerTick(); });
    playList = std::make_unique<PlayListModel>(
        PlayListPorts{log, [this](const std::string& path) { controller->RequestPlay(path); },
                      [this] { RequestStop(session->flags); },
                      [this]() -> const ChartSummary* { return &chart->header; }});
    link = std::make_unique<EditorLinkServer>(log);
    controller = std::make_unique<PlayController>(
        *session, ControllerPorts{*controllerView, *playStartTimer, nextTimer, *playList, *link,
                                  [this](const std::string& path) { return LoadChartFile(path); }});
    editorCommands = std::make_unique<ApplicationEditorCommands>(*controller, *session,
                                                                 [this] { mainWindow->close(); });

    commandFiles = std::make_unique<PlayListCommands>(*playList);
    commandTarget = std::make_unique<WindowCommandTarget>(
        *controller, session->flags, *playStartTimer, mainWindow->pages, *commandFiles);
    playListWindow = std::make_unique<PlayListWindow>(*playList, log, mainWindow.get(),
                                                      (dataFolder / "default.zxl").string());
    playListWindow->dialogs = dialogs;
    playListWindow->onUserClosed = [this] {
        mainWindow->commandBar->playListButton->setChecked(false);
    };

    keys = DefaultKeyTable();
    keyWindow = std::make_unique<WindowKeyCommands>(
        KeyWindowPorts{*mainWindow, *controller, *this, message, ticks});
    keyContext = std::make_unique<KeyCommandContext>(
        KeyCommandContext{*session, keys, *keyWindow, keyboard});
    // Every key of the main window and of the full-screen view, before any control sees it;
    // the key configuration dialog reads its own keys.
    keyFilter = std::make_unique<KeyboardFilter>(*keyContext, [this](QObject* object) {
        const auto* widget = qobject_cast<const QWidget*>(object);
        if (!widget)
            return false;
        const QWidget* window = widget->window();
        return window == mainWindow.get() || window == fullScreen.get();
    });
    keyFilter->SetTickClock([this] { return ticks.Milliseconds(); });
    qApp->installEventFilter(keyFilter.get());
    quitFilter = std::make_unique<CloseOnQuitRequest>([this] { mainWindow->close(); });
    qApp->installEventFilter(quitFilter.get());

    MainWindow& w = *mainWindow;
    w.pages.showKeyConfig = [this] {
        if (!keyDialog) {
            keyDialog = std::make_unique<KeyConfigDialog>(keys, KeyFilePath(), UserUiLanguage());
            keyDialog->log = &log;
        }
        keyDialog->Open();
    };
    w.pages.isPlaying = [this] { return session->flags.Playing; };
    w.pages.focusDrawingArea = [this] { mainWindow->drawingArea->setFocus(); };
    w.pages.rectChanged = [this] { ReadRectFile(); };
    w.pages.speedChanged = [this](float speed) { SetPlaySpeed(*session, speed); };
    w.canHideToTray = [this] { return tray->HasIcon(); };
    w.onMinimizedChanged = [this] { session->flags.Minimized = windowState.Minimized; };
    w.onDrop = [this](const QStringList& files) { Dropped(files); };
    w.onClose = [this] { Shutdown(); };
    w.drawingArea->onResize = [this](int width, int height) { DrawingAreaResized(width, height); };
    mouse = std::make_unique<PlayfieldMouse>(
        PlayfieldMousePorts{*session, devices.sound, w, windowState, *this});
    for (auto* surfaceMouse : {&w.drawingArea->onMouseDown, &fullScreen->onMouseDown})
        *surfaceMouse = [this](bool left, double x, double y) { mouse->Down(left, x, y); };
    for (auto* surfaceMouse : {&w.drawingArea->onMouseMove, &fullScreen->onMouseMove})
        *surfaceMouse = [this](bool left, double x, double y) { mouse->Move(left, x, y); };
    for (auto* surfaceMouse : {&w.drawingArea->onMouseUp, &fullScreen->onMouseUp})
        *surfaceMouse = [this](bool left) { mouse->Up(left); };
    w.drawingArea->onDoubleClick = [this] { mouse->DoubleClick(); };
    fullScreen->onDoubleClick = [this] { mouse->DoubleClick(); };

    polyTimer.setInterval(5);
    QObject::connect(&polyTimer, &QTimer::timeout, [this] {
        if (options.PolMode && !session->flags.Playing)
            renderer->DrawFrame(session->clock.NextObject);
    });
}

Application::~Application() {
    Shutdown();
    qApp->removeEventFilter(quitFilter.get());
    qApp->removeEventFilter(keyFilter.get());
    log.RemoveSink(logSink.get());
}

std::filesystem::path Application::KeyFilePath() const {
    return dataFolder / kKeyConfigFileName;
}

void Application::Start(const std::string& commandLine) {
    MainWindow& w = *mainWindow;
    if (handoff) {
        // Later starts hand their command lines to this window.
        const std::string handle = WindowHandleText(w);
        WriteHandoffFile(dataFolder / kHandoffFileName, handle);
        handoff->Serve(
            w, handle, [this] { RefreshWindowRect(); },
            [this](const std::string& line) {
                RequestStop(session->flags);
                ProcessCommandLine(line);
            });
    }
    const UiLanguage language = UserUiLanguage();
    w.PrepareWindow(language, RectItems());
    playListWindow->ApplyStrings(language);
    // The play list window comes up with the main window; the settings may hide it again.
    w.commandBar->playListButton->setChecked(true);
    tray->AddIcon(ProgramIcon());
    w.setWindowIcon(ProgramIcon());
    w.show();
    if (!linkSocket.isEmpty())
        link->Listen(*editorCommands, linkSocket);
    devices.display.SetPresenter(w.drawingArea);
    devices.display.SetDrawingAreaSize(w.drawingArea->width(), w.drawingArea->height());
    devices.display.font = w.font();
    devices.OpenDevices();
    // Under the main window on a first run; the settings bring it back where it was.
    playListWindow->PlaceUnderMainWindow();
    // What a killed run was in the middle of writing.
    for (const std::string& name : RemoveStaleTemporaries(dataFolder))
        log.WriteLog("  removed " + name + ", left by a save that did not finish");
    // A file that cannot be read is kept aside before the program starts afresh without it.
    if (!settingsFile.empty()) {
        if (const auto why = UnusableSettingsFile(settingsFile))
            KeepUnreadableFile(settingsFile, *why, log);
        LoadSettings(SettingsTarget{w, options, windowState, playListWindow.get(), &lastFolder},
                     settingsFile);
    }
    log.WriteLog("Loading zxkeycnf.dat...");
    if (const auto why = UnreadableKeyConfig(KeyFilePath()))
        KeepUnreadableFile(KeyFilePath(), *why, log);
    log.WriteLog(LoadKeyConfig(KeyFilePath(), keys) ? "load complete." : "error! sets default.");
    ResetRecordBuffer(session->record);
    log.WriteLog("--------------------");
    log.WriteLog("Initialize complete.");
    session->clock.NextKeySoundChange = 0;
    session->clock.NextObject = 0;
    session->record.ReplayCursor = 0;
    ReadRectFile();
    w.LayOutWindow();
    // The size list names the size the window came back with.
    w.loadPlayPage->ShowSize(w.drawingArea->width(), w.drawingArea->height());
    if (!commandLine.empty())
        ProcessCommandLine(commandLine);
}

void Application::ProcessCommandLine(const std::string& commandLine) {
    zeltra::ProcessCommandLine(commandLine, *commandTarget);
}

void Application::RefreshWindowRect() {
    DisplayState& state = devices.display.state;
    if (state.ModeSwitching)
        return;
    const QPoint origin = mainWindow->drawingArea->mapToGlobal(QPoint(0, 0));
    state.WindowRect = {origin.x(), origin.y(), origin.x() + mainWindow->drawingArea->width(),
                        origin.y() + mainWindow->drawingArea->height()};
}

int Application::LoadChartFile(const std::string& path) {
    DeviceChartResources resources(&devices.display, devices.sound, devices.loads,
                                   [this] { ReadRectFile(); });
    // The window paints and answers while the files decode; a stop, another request, releasing
    // the devices or closing the window (all of them set StopRequest) call the load off.
    resources.keepWaiting = [this] {
        events.PumpEvents();
        return !session->flags.StopRequest;
    };
    ChartLoadContext context{
        *chart, log, resources, {options.NoWAV, options.NoBGA, options.RealHiSpeed}, session.get()};
    lastFolder.ChartOpened(path);
    return LoadChart(context, path);
}

void Application::ReadRectFile() {
    RectLoadTarget target{log, devices.display, layout, *chart, [this] { SetFullScreen(true); }};
    LoadRect(target, ShippedPath(options.Rect).string());
}

void Application::DrawingAreaResized(int width, int height) {
    DisplayDevice& display = devices.display;
    if (display.state.ModeSwitching)
        return;
    log.WriteLog("DispResize ----");
    display.SetDrawingAreaSize(width, height);
    if (!layout.BgaRectSet)
        display.state.BgaRect = {0, 0, display.state.DispWidth, display.state.DispHeight};
    display.CreateSurfaces();
    ReadRectFile();
    mainWindow->loadPlayPage->SetSizeCaption(
        QStringLiteral("Window[%1x%2]").arg(width).arg(height));
    log.WriteLog("DispResize complete.");
}

bool Application::FullScreen() const {
    return devices.display.state.FullScreen;
}

void Application::SetFullScreen(bool on) {
    // A "FUL" record of a Rect file read in the middle of a switch asks for another one.
    if (switchingDisplay_)
        return;
    switchingDisplay_ = true;
    DisplayDevice& display = devices.display;
    MainWindow& w = *mainWindow;
    display.state.FullScreen = on;
    display.state.ModeSwitching = true;
    // The pictures of a loaded chart go with the old display.
    bool loaded = false;
    for (const BmpSlot& slot : chart->Bmp)
        loaded = loaded || slot.Surface != nullptr;
    const bool replay = loaded && session->flags.Playing;
    if (replay)
        RequestStop(session->flags);
    if (on) {
        savedPlacement_ = w.geometry();
        savedSmaller_ = w.titlePanel->windowSizeButtons[1]->isChecked();
        savedAutoHide_ = w.titlePanel->autoHideBox->isChecked();
        w.titlePanel->windowSizeButtons[1]->setChecked(true);
        w.titlePanel->autoHideBox->setChecked(true);
        display.ReleaseDisplay();
        display.state.DispWidth = 640;
        display.state.DispHeight = 480;
        display.state.ViewRect = {0, 0, 640, 480};
        display.CreateDisplay();
        display.CreateSurfaces();
        display.SetPresenter(fullScreen.get());
        fullScreen->showFullScreen();
        fullScreen->setFocus();
    } else {
        fullScreen->hide();
        display.ReleaseDisplay();
        w.setGeometry(savedPlacement_);
        // Auto-hide is still on here: a move to (0, 0) shows the panels in either layout.
        mouse->Move(false, 0, 0);
        w.titlePanel->autoHideBox->setChecked(savedAutoHide_);
        w.titlePanel->windowSizeButtons[savedSmaller_ ? 1 : 0]->setChecked(true);
        display.state.ModeSwitching = false;
        display.SetPresenter(w.drawingArea);
        w.LayOutWindow();
        display.SetDrawingAreaSize(w.drawingArea->width(), w.drawingArea->height());
        display.CreateDisplay();
        display.CreateSurfaces();
    }
    if (replay) {
        controller->ReloadClicked();
    } else if (loaded) {
        // Stopped stays stopped: the pictures and the skin come back without a play.
        display.ReloadChartPictures();
        ReadRectFile();
        renderer->DrawFrame(session->clock.NextObject);
    }
    switchingDisplay_ = false;
}

void Application::OpenDevices() {
    if (session->flags.Playing)
        mainWindow->drawingArea->setFocus();
    // The latency the device announces makes room for the frame sleep (see SetFrameSleep).
    devices.sound.SetFrameSleep(options.Sleep);
    devices.OpenDevices();
    ReadRectFile();
}

void Application::CloseDevices() {
    if (session->flags.Playing)
        mainWindow->drawingArea->setFocus();
    RequestStop(session->flags);
    QCoreApplication::processEvents();
    devices.CloseDevices();
}

void Application::SetPoly(bool on) {
    options.PolMode = on;
    if (on)
        polyTimer.start();
    else
        polyTimer.stop();
    mainWindow->drawingArea->setCursor(on ? Qt::CrossCursor : Qt::SizeVerCursor);
}

void Application::Dropped(const QStringList& files) {
    std::vector<std::string> paths;
    for (const QString& file : files)
        paths.push_back(file.toStdString());
    const std::string& first = paths.front();
    const std::string extension =
        UpperAscii(first.size() >= 4 ? first.substr(first.size() - 4) : first);
    if (extension == ".ZXD") {
        recordControls->LoadRecordFile(first);
        return;
    }
    MainWindow& w = *mainWindow;
    if (extension == ".ZXL") {
        w.commandBar->playListButton->setChecked(true);
        playList->ListLoad(first, false);
        playList->ListPlay(0);
        return;
    }
    if (paths.size() > 1)
        w.commandBar->playListButton->setChecked(true);
    playList->ListClear();
    playListWindow->HandleDrop(paths);
    // The drop's headers are read on threads: the first entry plays once they are in.
    playList->WhenAdded([this] { playList->ListPlay(0); });
}

void Application::Shutdown() {
    if (shutDown_)
        return;
    shutDown_ = true;
    // A linked editor hears of the end before anything is released.
    link->ReportClose();
    RequestStop(session->flags);
    polyTimer.stop();
    playStartTimer->Disable();
    devices.CloseDevices();
    // An open key dialog counts as cancelled.
    if (keyDialog)
        keyDialog->close();
    // Each write keeps the old file when it fails; the user hears which, and may try again.
    std::vector<ExitSave> saves{{KeyFilePath().string(), [this] { return SaveKeyFile(); }}};
    if (!settingsFile.empty())
        saves.push_back({settingsFile.string(), [this] { return SaveSettingsFile(); }});
    saves.push_back({(dataFolder / "default.zxl").string(),
                     [this] { return playListWindow->SaveDefaultList(); }});
    RunExitSaves(saves, saveNotice);
    playListWindow->Unload();
    tray->RemoveIcon();
    // The program ends here, also when none of its windows was on the screen (the main window
    // in the tray), which Qt's rule of quitting with the last window does not see. Only from a
    // running event loop: outside one, exit() would end the next loop at once.
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(0);
}

bool Application::SaveKeyFile() {
    log.WriteLog("saving zxkeycnf.dat...");
    if (!SaveKeyConfig(KeyFilePath(), keys)) {
        log.WriteLog(WriteFailedLine(KeyFilePath()));
        return false;
    }
    log.WriteLog("complete.");
    return true;
}

bool Application::SaveSettingsFile() {
    if (SaveSettings(
            SettingsTarget{*mainWindow, options, windowState, playListWindow.get(), &lastFolder},
            settingsFile))
        return true;
    log.WriteLog(WriteFailedLine(settingsFile));
    return false;
}

} // namespace zeltra
