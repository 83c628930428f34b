/*
 * Builds the running program out of its parts and connects them with callbacks, so that a button,
 * a key, a dropped file or a linked editor's command ends up at the play controller, the play list
 * or the session flags. The constructor makes the parts, Start opens the devices and reads the
 * saved files, and Shutdown undoes this and writes the files back. Chart, options, layout and
 * session flags are shared by reference between the parts, so a change made by one is seen by the
 * others. Many handlers can run while a chart is loading or playing, because the load pumps
 * events; they therefore ask for a stop through the flags and do not wait for it. Display changes
 * follow a fixed order: size, surfaces, then the Rect file again.
 */
#include "app/application.h"

#include "app/button_pictures.h"
#include "app/data_folder.h"
#include "app/pad_commands.h"
#include "app/rect_files.h"
#include "app/string_table.h"
#include "chart/chart_loader.h"
#include "chart/file_write.h"
#include "chart/header_fields.h"
#include "chart/unreadable_file.h"
#include "config/key_config_file.h"
#include "engine/play_clock.h"
#include "engine/record_buffer.h"
#include "input/pad_bindings_file.h"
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

// The order below follows what each part takes at once: a dereferenced pointer such as
// *mainWindow_ must already be made. The lambdas capture this and look the member up when they are
// called, so they may name controller_ or calibration_ long before those exist, as long as nothing
// calls them during construction. scoreLog_ reads start_ and not the parameter, which has been
// moved from by then.
Application::Application(StartOptions start)
    : start_(std::move(start)), scoreLog_(start_.dataFolder / "zxqscore.txt", log_) {
    chart_->header.Genre = "Zeltrix";
    CommandBarActions commands;
    commands.open = [this] { controller_->OpenClicked(); };
    commands.reload = [this] { controller_->ReloadClicked(); };
    commands.play = [this] { controller_->PlayClicked(); };
    commands.stop = [this] {
        calibration_->Cancel();
        controller_->StopClicked();
    };
    commands.next = [this] { controller_->NextClicked(); };
    commands.previous = [this] { controller_->PreviousClicked(); };
    commands.playlist = [this](bool on) {
        if (on)
            playListWindow_->Show();
        else
            playListWindow_->Hide();
    };
    // recordControls_ is still empty here. The pointer itself is handed over, not the object, so
    // the commands can be filled in now and the object made further down.
    RecordControls::Plug(commands, recordControls_);
    commands.openDevices = [this] { OpenDevices(); };
    commands.closeDevices = [this] { CloseDevices(); };
    commands.poly = [this](bool on) { SetPoly(on); };
    commands.focusDebugBox = [this] { mainWindow_->titlePanel->debugBox->setFocus(); };
    commands.seek = [this](int16_t value) { controller_->SeekBarChanged(value); };

    mainWindow_ =
        std::make_unique<MainWindow>(options_, windowState_, devices_.display, std::move(commands));
    fullScreen_ = std::make_unique<FullScreenView>(devices_.display);
    PopupActions popup;
    popup.play = [this] { controller_->PlayClicked(); };
    popup.stop = [this] {
        calibration_->Cancel();
        controller_->StopClicked();
    };
    popup.previous = [this] { controller_->PreviousClicked(); };
    popup.next = [this] { controller_->NextClicked(); };
    popup.open = [this] { controller_->OpenClicked(); };
    popup.end = [this] { mainWindow_->close(); };
    popup.restore = [this] {
        mainWindow_->show();
        mainWindow_->raise();
        mainWindow_->setWindowState(mainWindow_->windowState() & ~Qt::WindowMinimized);
        mainWindow_->activateWindow();
    };
    tray_ = std::make_unique<TrayMenu>(std::move(popup));
    logSink_ = std::make_unique<WindowLogSink>(*mainWindow_, *tray_);
    log_.AddSink(logSink_.get());

    // Due times of sound starts are on the engine's tick counter.
    devices_.sound.SetTickClock([this] { return ticks_.Milliseconds(); });
    // "auto" visual offset: what the player sees waits for what they hear.
    devices_.sound.SetLatencyListener([this](int32_t ms) { options_.OutputLatencyMs = ms; });
    playWindow_ = std::make_unique<WindowPlayPort>(*mainWindow_);
    resultView_ = std::make_unique<ResultView>(mainWindow_->drawingArea);
    stageView_ = std::make_unique<StageView>(mainWindow_->drawingArea);
    playResults_ = std::make_unique<PlayResultsPresenter>(log_, *resultView_, UserUiLanguage());
    // The session keeps working on the same chart and options that the window and the loader use.
    // It is given drawer_ although there is no renderer yet.
    session_ = std::make_unique<PlaySession>(
        *chart_, options_,
        EnginePorts{log_, ticks_, sleeper_, events_, playTimer_, devices_.sound, drawer_,
                    *playWindow_, scoreLog_, nullptr, playResults_.get()});
    recordControls_ = std::make_unique<RecordControls>(
        *mainWindow_, options_, *session_, *chart_,
        std::make_unique<QtRecordFileUi>(mainWindow_.get(), dialogs_));
    frameContext_ = std::make_unique<FrameContext>(
        FrameContext{*session_, devices_.display, layout_, devices_.sound, keys_.message, random_});
    renderer_ = std::make_unique<FrameRenderer>(*frameContext_);
    // The session needs something to draw with, and the renderer needs the session through its
    // frame context. drawer_ breaks that circle: it went into the session empty and gets its
    // target here, which must happen before a first frame is drawn.
    drawer_.target = renderer_.get();

    controllerView_ =
        std::make_unique<WindowControllerView>(*mainWindow_, *tray_, *chart_, dialogs_);
    controllerView_->stage = stageView_.get();
    playStartTimer_ = std::make_unique<QtRequestTimer>([this] { controller_->TimerTick(); });
    // Another circle: the controller takes the play list by reference, and the list asks the
    // controller for plays. The list's side goes through lambdas, so it can be made first. A stop
    // from the list sets the session's flag directly and does not pass through the controller.
    playList_ = std::make_unique<PlayListModel>(
        PlayListPorts{log_, [this](const std::string& path) { controller_->RequestPlay(path); },
                      [this] { RequestStop(session_->flags); },
                      [this]() -> const ChartSummary* { return &chart_->header; }});
    link_ = std::make_unique<EditorLinkServer>(log_);
    controller_ = std::make_unique<PlayController>(
        *session_,
        ControllerPorts{*controllerView_, *playStartTimer_, nextTimer_, *playList_, *link_,
                        [this](const std::string& path) { return LoadChartFile(path); }});
    editorCommands_ = std::make_unique<ApplicationEditorCommands>(*controller_, *session_,
                                                                  [this] { mainWindow_->close(); });

    commandFiles_ = std::make_unique<PlayListCommands>(*playList_);
    commandTarget_ = std::make_unique<WindowCommandTarget>(
        *controller_, session_->flags, *playStartTimer_, mainWindow_->pages, *commandFiles_);
    playListWindow_ = std::make_unique<PlayListWindow>(
        *playList_, log_, mainWindow_.get(), (start_.dataFolder / "default.zxl").string());
    playListWindow_->dialogs = dialogs_;
    playListWindow_->onUserClosed = [this] {
        mainWindow_->commandBar->playListButton->setChecked(false);
    };

    // The table holds the defaults from here on, so the keys work before Start has read the key
    // file.
    keys_.table = DefaultKeyTable();
    keyWindow_ = std::make_unique<WindowKeyCommands>(
        KeyWindowPorts{*mainWindow_, *controller_, *this, keys_.message, ticks_});
    keyContext_ = std::make_unique<KeyCommandContext>(
        KeyCommandContext{*session_, keys_.table, *keyWindow_, keys_.held});
    // Every key of the main window and of the full-screen view, before any control sees it;
    // the key configuration dialog reads its own keys.
    keyFilter_ = std::make_unique<KeyboardFilter>(*keyContext_, [this](QObject* object) {
        // An application-wide filter also sees events sent to objects that are not widgets, such
        // as the native window object Qt passes a key through before the focused widget gets it.
        // Turning those away keeps one key press from being handled twice.
        const auto* widget = qobject_cast<const QWidget*>(object);
        if (!widget)
            return false;
        // window() gives the top-level window the widget sits in. A dialog is its own top-level
        // window even when the main window is its parent, so typing in a dialog is left alone.
        const QWidget* window = widget->window();
        return window == mainWindow_.get() || window == fullScreen_.get();
    });
    keyFilter_->SetTickClock([this] { return ticks_.Milliseconds(); });
    // Installed on the application object and not on a window, so keys are caught whichever
    // control has the focus. The destructor takes the filter out again while the parts it uses
    // still exist.
    qApp->installEventFilter(keyFilter_.get());
    quitFilter_ = std::make_unique<CloseOnQuitRequest>([this] { mainWindow_->close(); });
    qApp->installEventFilter(quitFilter_.get());

    MainWindow& w = *mainWindow_;
    w.pages.showKeyConfig = [this] {
        // Made at the first opening and then kept. Until then keyDialog_ is null, which is why the
        // pad news and Shutdown test it.
        if (!keyDialog_) {
            keyDialog_ =
                std::make_unique<KeyConfigDialog>(keys_.table, KeyFilePath(), UserUiLanguage());
            keyDialog_->log = &log_;
            if (pads_)
                keyDialog_->UsePads(*pads_, PadFilePath());
        }
        keyDialog_->Open();
    };
    w.pages.isPlaying = [this] { return session_->flags.Playing; };
    w.pages.focusDrawingArea = [this] { mainWindow_->drawingArea->setFocus(); };
    w.pages.rectChanged = [this] { ReadRectFile(); };
    w.pages.speedChanged = [this](float speed) { SetPlaySpeed(*session_, speed); };
    w.pages.fitFrameChanged = [this](bool on) {
        // Without this test, setting the box to the value already in use would make the surfaces
        // anew and read the Rect file again for nothing.
        if (devices_.display.state.FitFrame == on)
            return;
        devices_.display.SetFitFrame(on);
        // The frame changes size as at a resize.
        DrawingAreaResized(mainWindow_->drawingArea->width(), mainWindow_->drawingArea->height());
    };
    w.canHideToTray = [this] { return tray_->HasIcon(); };
    w.onMinimizedChanged = [this] { session_->flags.Minimized = windowState_.Minimized; };
    w.onDrop = [this](const QStringList& files) { Dropped(files); };
    w.onClose = [this] { Shutdown(); };
    w.drawingArea->onResize = [this](int width, int height) { DrawingAreaResized(width, height); };
    mouse_ = std::make_unique<PlayfieldMouse>(
        PlayfieldMousePorts{*session_, devices_.sound, w, windowState_, *this});
    // The loop runs over pointers to the two surfaces' callbacks and gives both the same handler,
    // so the mouse works alike in the window and in full-screen mode. The two loops after it do
    // the same for moves and releases.
    for (auto* surfaceMouse : {&w.drawingArea->onMouseDown, &fullScreen_->onMouseDown})
        *surfaceMouse = [this](bool left, double x, double y) { mouse_->Down(left, x, y); };
    for (auto* surfaceMouse : {&w.drawingArea->onMouseMove, &fullScreen_->onMouseMove})
        *surfaceMouse = [this](bool left, double x, double y) { mouse_->Move(left, x, y); };
    for (auto* surfaceMouse : {&w.drawingArea->onMouseUp, &fullScreen_->onMouseUp})
        *surfaceMouse = [this](bool left) { mouse_->Up(left); };
    w.drawingArea->onDoubleClick = [this] { mouse_->DoubleClick(); };
    fullScreen_->onDoubleClick = [this] { mouse_->DoubleClick(); };

    // Made near the end because it takes controls of the finished window and the session's flags.
    // The stop commands above already name calibration_, so it has to exist before the user can
    // press stop.
    calibration_ = std::make_unique<CalibrationScreen>(
        CalibrationPorts{log_, devices_.sound, devices_.display, session_->flags, keys_.table,
                         [this] { return ticks_.Milliseconds(); }, mainWindow_.get(),
                         w.otherPage->judgeOffsetBox(), w.otherPage->visualOffsetBox(),
                         w.commandBar->stopButton, [this] { return PlayRequestPending(); },
                         [this] { renderer_->DrawFrame(session_->clock.NextObject); }});
    w.pages.calibrate = [this] { calibration_->Begin(); };
    w.pages.turntableTimeoutChanged = [this](int ms) {
        // There is no reader before StartPads has run. StartPads gives a new reader the timeout
        // held in options_.
        if (pads_)
            pads_->WithRouter([ms](PadRouter& router) { router.SetTurntableTimeout(ms); });
    };
    // The calibration screen is asked first. The result view gets the key when calibration returns
    // false, so a key calibration has used does not also act on the results.
    keyFilter_->SetInterceptor([this](const KeyDownEvent& down) {
        return calibration_->KeyDown(down) || playResults_->KeyDown(down.key);
    });

    // One tick each 5 ms, so at most 200 redraws a second. During a play the handler draws
    // nothing, since the play draws its own frames.
    polyTimer_.setInterval(5);
    QObject::connect(&polyTimer_, &QTimer::timeout, [this] {
        if (options_.PolMode && !session_->flags.Playing)
            renderer_->DrawFrame(session_->clock.NextObject);
    });
}

Application::~Application() {
    // Does nothing when closing the window has already run it. For an Application that was never
    // closed, this is where the files get written and the devices released.
    Shutdown();
    qApp->removeEventFilter(quitFilter_.get());
    qApp->removeEventFilter(keyFilter_.get());
    // log_ is declared before logSink_ and so outlives it. Taking the sink out keeps lines written
    // while the members are destroyed from reaching a sink that is gone.
    log_.RemoveSink(logSink_.get());
}

std::filesystem::path Application::KeyFilePath() const {
    return start_.dataFolder / kKeyConfigFileName;
}

std::filesystem::path Application::PadFilePath() const {
    return start_.dataFolder / kPadConfigFileName;
}

// Reads the bindings, logs what was wrong with them and starts the reader. It relies on options_
// being loaded, and on keyContext_ and calibration_, which the reader's news are passed to.
void Application::StartPads() {
    PadBindingsLoad load = LoadPadBindings(PadFilePath());
    for (const std::string& line : load.problems)
        log_.WriteLog(line);
    pads_ = std::make_unique<PadReader>(
        std::move(load.bindings), [this] { return ticks_.Milliseconds(); },
        [this](PadNews news) {
            // The reader calls this on its own thread, while the log's window, the session and the
            // dialog belong to the UI thread. The news is moved into the queued call, which owns
            // it until it runs; the lambda is mutable because it removes actions from it.
            QMetaObject::invokeMethod(
                &padInbox_,
                [this, news = std::move(news)]() mutable {
                    for (const std::string& line : news.logLines)
                        log_.WriteLog(line);
                    // Calibration picks out the actions it uses, and the rest go on to the play.
                    // Of three actions with one taken by calibration, ApplyPadActions gets two,
                    // and the key dialog sees the news with those two left in it.
                    std::erase_if(news.actions, [this](const PadAction& action) {
                        return calibration_->PadAction(action);
                    });
                    ApplyPadActions(*keyContext_, news.actions);
                    if (keyDialog_)
                        keyDialog_->TakePadNews(news);
                },
                Qt::QueuedConnection);
        });
    const double timeoutMs = options_.TurntableTimeoutMs;
    const bool defaults = !load.found;
    // Done before the reader starts, so the first pad it meets already has the timeout. New pads
    // get default bindings when no bindings file was found; with a file present, a pad missing
    // from it stays without them.
    pads_->WithRouter([timeoutMs, defaults](PadRouter& router) {
        router.SetTurntableTimeout(timeoutMs);
        router.SetDefaultsForNewPads(defaults);
    });
    pads_->Start();
}

// The order matters. The window is shown before the display takes its size, the settings are read
// before the pads and the Rect file that depend on them, and the command line comes last because
// it may start a play that needs all of this.
void Application::Start(const std::string& commandLine) {
    MainWindow& w = *mainWindow_;
    if (start_.handoff) {
        // Later starts hand their command lines to this window.
        const std::string handle = WindowHandleText(w);
        WriteHandoffFile(start_.dataFolder / kHandoffFileName, handle);
        start_.handoff->Serve(
            w, handle, [this] { RefreshWindowRect(); },
            [this](const std::string& line) {
                // The stop is asked for before the new command line is obeyed, so a play or a load
                // still running is called off and does not compete with the files just handed
                // over.
                RequestStop(session_->flags);
                ProcessCommandLine(line);
            });
    }
    const UiLanguage language = UserUiLanguage();
    w.PrepareWindow(language, RectItems());
    playListWindow_->ApplyStrings(language);
    // The play list window comes up with the main window; the settings may hide it again.
    w.commandBar->playListButton->setChecked(true);
    tray_->AddIcon(ProgramIcon());
    w.setWindowIcon(ProgramIcon());
    w.show();
    if (!start_.linkSocket.isEmpty())
        link_->Listen(*editorCommands_, start_.linkSocket);
    devices_.display.SetPresenter(w.drawingArea);
    // The settings file is read further down, so this is the option as it stands before the user's
    // own choice is known.
    devices_.display.state.FitFrame = options_.FitFrame;
    devices_.display.SetDrawingAreaSize(w.drawingArea->width(), w.drawingArea->height());
    devices_.display.font = w.font();
    devices_.OpenDevices();
    // Under the main window on a first run; the settings bring it back where it was.
    playListWindow_->PlaceUnderMainWindow();
    // What a killed run was in the middle of writing.
    for (const std::string& name : RemoveStaleTemporaries(start_.dataFolder))
        log_.WriteLog("  removed " + name + ", left by a save that did not finish");
    // A file that cannot be read is kept aside before the program starts afresh without it.
    if (!start_.settingsFile.empty()) {
        // Reached when a settings file was named. Shutdown makes the same test, so a start without
        // one neither reads settings nor writes them.
        if (const auto why = UnusableSettingsFile(start_.settingsFile))
            KeepUnreadableFile(start_.settingsFile, *why, log_);
        LoadSettings(SettingsTarget{w, options_, windowState_, playListWindow_.get(), &lastFolder_},
                     start_.settingsFile);
    }
    log_.WriteLog("Loading zxkeycnf.dat...");
    if (const auto why = UnreadableKeyConfig(KeyFilePath()))
        KeepUnreadableFile(KeyFilePath(), *why, log_);
    // A failed load is logged and the start goes on: the constructor has put the default keys into
    // the table.
    log_.WriteLog(LoadKeyConfig(KeyFilePath(), keys_.table) ? "load complete."
                                                            : "error! sets default.");
    StartPads();
    OpenScores();
    ResetRecordBuffer(session_->record);
    log_.WriteLog("--------------------");
    log_.WriteLog("Initialize complete.");
    session_->clock.NextKeySoundChange = 0;
    session_->clock.NextObject = 0;
    session_->record.ReplayCursor = 0;
    // Has to follow the settings, since options_.Rect names the file to read.
    ReadRectFile();
    w.LayOutWindow();
    // The size list names the size the window came back with.
    w.loadPlayPage->ShowSize(w.drawingArea->width(), w.drawingArea->height());
    if (!commandLine.empty())
        ProcessCommandLine(commandLine);
}

void Application::ProcessCommandLine(const std::string& commandLine) {
    // The qualifier selects the free function. Unqualified, the name would find this member, which
    // hides it.
    zeltra::ProcessCommandLine(commandLine, *commandTarget_);
}

void Application::RefreshWindowRect() {
    DisplayState& state = devices_.display.state;
    // SetFullScreen raises this flag and lowers it on the way back to the window. Meanwhile the
    // main window's place says nothing about where the frame is shown, so the old rectangle is
    // kept.
    if (state.ModeSwitching)
        return;
    const QPoint origin = mainWindow_->drawingArea->mapToGlobal(QPoint(0, 0));
    // Right and bottom lie one past the last pixel. A 640 by 480 area at (100, 50) gives {100, 50,
    // 740, 530}.
    state.WindowRect = {origin.x(), origin.y(), origin.x() + mainWindow_->drawingArea->width(),
                        origin.y() + mainWindow_->drawingArea->height()};
}

// Called by the controller, which gets LoadChart's result unchanged. The resources and the context
// live on this stack frame and are gone when the load returns.
int Application::LoadChartFile(const std::string& path) {
    DeviceChartResources resources(&devices_.display, devices_.sound, devices_.loads,
                                   [this] { ReadRectFile(); });
    // The window paints and answers while the files decode; a stop, another request, releasing
    // the devices or closing the window (all of them set StopRequest) call the load off.
    resources.keepWaiting = [this] {
        // The events are handled first and the flag read afterwards, so a stop clicked during this
        // very call ends the load at once. Handlers run from here while the chart is half loaded.
        events_.PumpEvents();
        return !session_->flags.StopRequest;
    };
    ChartLoadContext context{*chart_,
                             log_,
                             resources,
                             {options_.NoWAV, options_.NoBGA, options_.RealHiSpeed},
                             session_.get()};
    context.digest = DigestOfChartBytes;
    // Told before the load starts, so the file dialogs move to this folder even when the load
    // fails or is called off.
    lastFolder_.ChartOpened(path);
    return LoadChart(context, path);
}

void Application::ReadRectFile() {
    // A Rect file can ask for full-screen mode through the last callback. SetFullScreen may come
    // back here to read the file again, and its own guard then ends the circle.
    RectLoadTarget target{log_, devices_.display, layout_, *chart_,
                          [this] { SetFullScreen(true); }};
    LoadRect(target, ShippedPath(options_.Rect).string());
}

void Application::DrawingAreaResized(int width, int height) {
    DisplayDevice& display = devices_.display;
    // During a display switch SetFullScreen sets sizes and makes surfaces itself, so a resize that
    // arrives in between must not do it too.
    if (display.state.ModeSwitching)
        return;
    log_.WriteLog("DispResize ----");
    display.SetDrawingAreaSize(width, height);
    // Without a BGA rectangle of its own in the layout, the BGA covers the whole frame: a display
    // of 800 by 600 gives {0, 0, 800, 600}. The size is read back from the display after
    // SetDrawingAreaSize, not taken from width and height.
    if (!layout_.BgaRectSet)
        display.state.BgaRect = {0, 0, display.state.DispWidth, display.state.DispHeight};
    display.CreateSurfaces();
    ReadRectFile();
    mainWindow_->loadPlayPage->SetSizeCaption(
        QStringLiteral("Window[%1x%2]").arg(width).arg(height));
    log_.WriteLog("DispResize complete.");
}

bool Application::FullScreen() const {
    return devices_.display.state.FullScreen;
}

// Swaps the surface that shows the frame: stop a play if needed, release the display, set the new
// size, make display and surfaces anew, move the overlays, then bring the pictures back. The steps
// run under two flags: switchingDisplay_ keeps this method from entering itself, ModeSwitching
// holds off the resize handlers.
void Application::SetFullScreen(bool on) {
    // A "FUL" record of a Rect file read in the middle of a switch asks for another one.
    if (switchingDisplay_)
        return;
    switchingDisplay_ = true;
    DisplayDevice& display = devices_.display;
    MainWindow& w = *mainWindow_;
    display.state.FullScreen = on;
    display.state.ModeSwitching = true;
    // The pictures of a loaded chart go with the old display.
    bool loaded = false;
    // Has to be found out before the display is released. A chart counts as loaded when at least
    // one picture slot has a surface; with none, the switch neither stops a play nor reloads
    // anything.
    for (const BmpSlot& slot : chart_->Bmp)
        loaded = loaded || slot.Surface != nullptr;
    const bool replay = loaded && session_->flags.Playing;
    if (replay)
        RequestStop(session_->flags);
    if (on) {
        // The placement and both controls are saved before the lines below change them. Read
        // later, the two boxes would both come out as checked.
        savedPlacement_ = w.geometry();
        savedSmaller_ = w.titlePanel->windowSizeButtons[1]->isChecked();
        savedAutoHide_ = w.titlePanel->autoHideBox->isChecked();
        w.titlePanel->windowSizeButtons[1]->setChecked(true);
        w.titlePanel->autoHideBox->setChecked(true);
        display.ReleaseDisplay();
        // Full-screen mode uses a fixed frame of 640 by 480, whatever size the window had.
        display.state.DispWidth = 640;
        display.state.DispHeight = 480;
        display.state.ViewRect = {0, 0, 640, 480};
        display.CreateDisplay();
        display.CreateSurfaces();
        display.SetPresenter(fullScreen_.get());
        fullScreen_->showFullScreen();
        fullScreen_->setFocus();
    } else {
        fullScreen_->hide();
        display.ReleaseDisplay();
        // ModeSwitching is still set, so a resize caused by restoring the placement is ignored by
        // DrawingAreaResized.
        w.setGeometry(savedPlacement_);
        // Auto-hide is still on here: a move to (0, 0) shows the panels in either layout.
        mouse_->Move(false, 0, 0);
        w.titlePanel->autoHideBox->setChecked(savedAutoHide_);
        // Index 1 is the smaller size and index 0 the other, so a saved true checks button 1
        // again.
        w.titlePanel->windowSizeButtons[savedSmaller_ ? 1 : 0]->setChecked(true);
        // Cleared once the placement and the controls are back. From here on resizes count again,
        // and the lines below take the drawing area's final size after the window has been laid
        // out.
        display.state.ModeSwitching = false;
        display.SetPresenter(w.drawingArea);
        w.LayOutWindow();
        display.SetDrawingAreaSize(w.drawingArea->width(), w.drawingArea->height());
        display.CreateDisplay();
        display.CreateSurfaces();
    }
    // The overlays must sit on the surface that is now visible. The cast gives both branches of
    // the conditional one pointer type.
    resultView_->SetHost(on ? static_cast<QWidget*>(fullScreen_.get()) : w.drawingArea);
    stageView_->SetHost(on ? static_cast<QWidget*>(fullScreen_.get()) : w.drawingArea);
    if (replay) {
        // Comes after the new surfaces are made, so the chart loads its pictures into the new
        // display and the interrupted play starts over.
        controller_->ReloadClicked();
    } else if (loaded) {
        // Stopped stays stopped: the pictures and the skin come back without a play.
        display.ReloadChartPictures();
        ReadRectFile();
        // Draws at the position the chart was stopped at, so the new surface does not stay empty
        // until the next play.
        renderer_->DrawFrame(session_->clock.NextObject);
    }
    // Cleared last, because the reload and the Rect file read above can ask for full-screen mode
    // again.
    switchingDisplay_ = false;
}

void Application::OpenDevices() {
    if (session_->flags.Playing)
        mainWindow_->drawingArea->setFocus();
    // The latency the device announces makes room for the frame sleep (see SetFrameSleep).
    devices_.sound.SetFrameSleep(options_.Sleep);
    devices_.OpenDevices();
    // The skin is read again for the devices just opened.
    ReadRectFile();
}

void Application::CloseDevices() {
    if (session_->flags.Playing)
        mainWindow_->drawingArea->setFocus();
    // The stop is requested and pending events get a turn before the devices go away. A load in
    // progress sees the same flag and gives up.
    RequestStop(session_->flags);
    QCoreApplication::processEvents();
    devices_.CloseDevices();
}

void Application::SetPoly(bool on) {
    // Set before the timer starts, since the timer's handler tests this option on each tick.
    options_.PolMode = on;
    if (on)
        polyTimer_.start();
    else
        polyTimer_.stop();
    mainWindow_->drawingArea->setCursor(on ? Qt::CrossCursor : Qt::SizeVerCursor);
}

// The first file alone decides what the drop means: a record, a play list, or charts for a new
// list. The list must hold at least one file, since the first entry is read without a test.
void Application::Dropped(const QStringList& files) {
    std::vector<std::string> paths;
    for (const QString& file : files)
        paths.push_back(file.toStdString());
    const std::string& first = paths.front();
    // Takes the last four characters in upper case, so "songs/a.zxl" gives ".ZXL". A shorter name
    // is compared whole: subtracting four from its unsigned length would wrap round to a huge
    // offset.
    const std::string extension =
        UpperAscii(first.size() >= 4 ? first.substr(first.size() - 4) : first);
    if (extension == ".ZXD") {
        recordControls_->LoadRecordFile(first);
        return;
    }
    MainWindow& w = *mainWindow_;
    if (extension == ".ZXL") {
        w.commandBar->playListButton->setChecked(true);
        playList_->ListLoad(first, false);
        playList_->ListPlay(0);
        return;
    }
    // A single chart leaves the play list window as it is; several bring it up.
    if (paths.size() > 1)
        w.commandBar->playListButton->setChecked(true);
    playList_->ListClear();
    playListWindow_->HandleDrop(paths);
    // The drop's headers are read on threads: the first entry plays once they are in.
    playList_->WhenAdded([this] { playList_->ListPlay(0); });
}

// Reached from closing the window and again from the destructor. What could still use the devices
// is stopped first, then the devices are released, then the files are written, and the play list
// is unloaded after its list has been saved.
void Application::Shutdown() {
    if (shutDown_)
        return;
    // Set before the work begins, so a second call arriving from a handler in the middle of it
    // returns at once.
    shutDown_ = true;
    // A linked editor hears of the end before anything is released.
    link_->ReportClose();
    RequestStop(session_->flags);
    calibration_->Cancel();
    // There is no reader when Start was never run. Stopping it here ends the supply of news before
    // the devices are closed.
    if (pads_)
        pads_->Stop();
    polyTimer_.stop();
    playStartTimer_->Disable();
    devices_.CloseDevices();
    // An open key dialog counts as cancelled.
    if (keyDialog_)
        keyDialog_->close();
    // Each write keeps the old file when it fails; the user hears which, and may try again.
    std::vector<ExitSave> saves{{KeyFilePath().string(), [this] { return SaveKeyFile(); }}};
    if (!start_.settingsFile.empty())
        saves.push_back({start_.settingsFile.string(), [this] { return SaveSettingsFile(); }});
    // The list is saved while it is still filled; Unload comes after the saves for that reason.
    saves.push_back({(start_.dataFolder / "default.zxl").string(),
                     [this] { return playListWindow_->SaveDefaultList(); }});
    // Each save reports success as a bool and can be called again, which is what lets a failed one
    // be tried anew.
    RunExitSaves(saves, start_.saveNotice);
    playListWindow_->Unload();
    tray_->RemoveIcon();
    // The program ends here, also when none of its windows was on the screen (the main window
    // in the tray), which Qt's rule of quitting with the last window does not see. Only from a
    // running event loop: outside one, exit() would end the next loop at once.
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(0);
}

// Logs each attempt, so a repeated save leaves its own lines. The table is written as it stands
// after an open key dialog has been closed.
bool Application::SaveKeyFile() {
    log_.WriteLog("saving zxkeycnf.dat...");
    if (!SaveKeyConfig(KeyFilePath(), keys_.table)) {
        log_.WriteLog(WriteFailedLine(KeyFilePath()));
        return false;
    }
    log_.WriteLog("complete.");
    return true;
}

// Success returns without a log line; a failure is logged with the file's name before false goes
// back to the exit saves.
bool Application::SaveSettingsFile() {
    if (SaveSettings(SettingsTarget{*mainWindow_, options_, windowState_, playListWindow_.get(),
                                    &lastFolder_},
                     start_.settingsFile))
        return true;
    log_.WriteLog(WriteFailedLine(start_.settingsFile));
    return false;
}

} // namespace zeltra
