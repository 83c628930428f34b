#include "app/application.h"

#include "app/button_pictures.h"
#include "app/data_folder.h"
#include "app/key_config_file.h"
#include "app/string_table.h"
#include "chart/chart_loader.h"
#include "chart/header_fields.h"
#include "engine/play_clock.h"
#include "render/device_chart_resources.h"
#include "render/rect_loader.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include <filesystem>

namespace zeltra {

namespace {

// Every Rect file under the program's folder, by its bare name, in a stable order.
QStringList RectFileNames() {
    namespace fs = std::filesystem;
    QStringList names;
    std::error_code ec;
    std::vector<fs::path> found;
    for (fs::recursive_directory_iterator it(ExecutableFolder().parent_path(),
                                             fs::directory_options::skip_permission_denied, ec),
         end;
         !ec && it != end; it.increment(ec)) {
        if (it.depth() > 3) {
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file(ec) && UpperAscii(it->path().extension().string()) == ".ZXR")
            found.push_back(it->path());
    }
    std::sort(found.begin(), found.end());
    for (const fs::path& path : found) {
        const QString name = QString::fromStdString(path.filename().string());
        if (!names.contains(name))
            names << name;
    }
    return names;
}

} // namespace

Application::Application() : scoreLog(DataFolder() / "zxqscore.txt") {
    chart->header.Genre = "Zeltrix";
    CommandBarActions commands;
    commands.open = [this] { controller->OpenClicked(); };
    commands.reload = [this] { controller->ReloadClicked(); };
    commands.play = [this] { controller->PlayClicked(); };
    commands.stop = [this] { controller->StopClicked(); };
    commands.next = [this] { controller->NextClicked(); };
    commands.previous = [this] { controller->PreviousClicked(); };
    commands.userPlay = [this] { options.UserPlay = mainWindow->cmdBox->chkUserPlay->isChecked(); };
    commands.devicesInit = [this] { InitDevices(); };
    commands.devicesRelease = [this] { ReleaseDevices(); };
    commands.poly = [this](bool on) { SetPoly(on); };
    commands.focusDebugBox = [this] { mainWindow->picture1->txtStatus->setFocus(); };
    commands.seek = [this](int16_t value) { controller->SeekBarChanged(value); };

    mainWindow = std::make_unique<MainWindow>(options, windowState, devices.display,
                                              std::move(commands));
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

    playWindow = std::make_unique<WindowPlayPort>(*mainWindow);
    session = std::make_unique<PlaySession>(
        *chart, options,
        EnginePorts{log, ticks, sleeper, events, playTimer, devices.sound, drawer, *playWindow,
                    scoreLog});
    frameContext = std::make_unique<FrameContext>(
        FrameContext{*session, devices.display, layout, devices.sound, message, random});
    renderer = std::make_unique<FrameRenderer>(*frameContext);
    drawer.target = renderer.get();

    controllerView = std::make_unique<WindowControllerView>(*mainWindow, *chart);
    timPlay = std::make_unique<QtRequestTimer>([this] { controller->TimerTick(); });
    list = std::make_unique<DroppedCharts>(
        [this](const std::string& path) { controller->RequestPlay(path); });
    controller = std::make_unique<PlayController>(
        *session, ControllerPorts{*controllerView, *timPlay, *list, link,
                                  [this](const std::string& path) { return LoadChartFile(path); }});

    keys = DefaultKeyTable();
    keyWindow = std::make_unique<WindowKeyCommands>(*this);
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
    qApp->installEventFilter(keyFilter.get());

    MainWindow& w = *mainWindow;
    w.pages.showKeyConfig = [this] {
        if (!keyDialog)
            keyDialog = std::make_unique<KeyConfigDialog>(keys, KeyFilePath(), UserUiLanguage());
        keyDialog->Open();
    };
    w.pages.isPlaying = [this] { return session->flags.Playing; };
    w.pages.focusDrawingArea = [this] { mainWindow->picDraw->setFocus(); };
    w.pages.rectChanged = [this] { ReadRectFile(); };
    w.pages.speedChanged = [this](float speed) { SetPlaySpeed(*session, speed); };
    w.canHideToTray = [this] { return tray->HasIcon(); };
    w.onMinimizedChanged = [this] { session->flags.Minimized = windowState.Minimized; };
    w.onDrop = [this](const QStringList& files) { Dropped(files); };
    w.onClose = [this] { Shutdown(); };
    w.picDraw->onResize = [this](int width, int height) { DrawingAreaResized(width, height); };
    fullScreen->onDoubleClick = [this] { SetFullScreen(false); };

    polyTimer.setInterval(5);
    QObject::connect(&polyTimer, &QTimer::timeout, [this] {
        if (options.PolMode && !session->flags.Playing)
            renderer->DrawFrame(session->clock.NextObject);
    });
}

Application::~Application() {
    Shutdown();
    qApp->removeEventFilter(keyFilter.get());
    log.RemoveSink(logSink.get());
}

std::filesystem::path Application::KeyFilePath() const {
    return DataFolder() / kKeyConfigFileName;
}

void Application::Start(const std::string& chartPath) {
    MainWindow& w = *mainWindow;
    w.PreperForm(UserUiLanguage(), RectFileNames());
    tray->AddIcon(ProgramIcon());
    w.setWindowIcon(ProgramIcon());
    w.show();
    devices.display.SetPresenter(w.picDraw);
    devices.display.SetDrawingAreaSize(w.picDraw->width(), w.picDraw->height());
    devices.display.font = w.font();
    devices.InitDirectX();
    if (!settingsFile.empty())
        LoadSettings(SettingsTarget{w, options, windowState}, settingsFile);
    log.WriteLog("Loading zxkeycnf.dat...");
    log.WriteLog(LoadKeyConfig(KeyFilePath(), keys) ? "load complete." : "error! sets default.");
    ReadRectFile();
    w.FormResize();
    if (!chartPath.empty())
        controller->RequestPlay(chartPath);
}

int Application::LoadChartFile(const std::string& path) {
    DeviceChartResources resources(&devices.display, devices.sound, [this] { ReadRectFile(); });
    ChartLoadContext context{
        *chart, log, resources, {options.NoWAV, options.NoBGA, options.RealHiSpeed}, session.get()};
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
    mainWindow->page0->SetSizeCaption(QStringLiteral("Window[%1x%2]").arg(width).arg(height));
    log.WriteLog("DispResize complete.");
}

void Application::SetFullScreen(bool on) {
    DisplayDevice& display = devices.display;
    MainWindow& w = *mainWindow;
    display.state.FullScreen = on;
    display.state.ModeSwitching = true;
    bool reload = false;
    for (const BmpSlot& slot : chart->Bmp)
        reload = reload || slot.Surface != nullptr;
    if (reload)
        session->flags.StopRequest = true;
    if (on) {
        savedPlacement_ = w.geometry();
        savedSmaller_ = w.picture1->optWSize[1]->isChecked();
        savedAutoHide_ = w.picture1->chkAutoHidden->isChecked();
        w.picture1->optWSize[1]->setChecked(true);
        w.picture1->chkAutoHidden->setChecked(true);
        display.ReleaseDisplay();
        display.state.DispWidth = 640;
        display.state.DispHeight = 480;
        display.state.ViewRect = {0, 0, 640, 480};
        display.InitDirectDraw();
        display.CreateSurfaces();
        display.SetPresenter(fullScreen.get());
        fullScreen->showFullScreen();
        fullScreen->setFocus();
    } else {
        fullScreen->hide();
        display.ReleaseDisplay();
        w.setGeometry(savedPlacement_);
        w.picture1->chkAutoHidden->setChecked(savedAutoHide_);
        w.picture1->optWSize[savedSmaller_ ? 1 : 0]->setChecked(true);
        display.state.ModeSwitching = false;
        display.SetPresenter(w.picDraw);
        w.FormResize();
        display.SetDrawingAreaSize(w.picDraw->width(), w.picDraw->height());
        display.InitDirectDraw();
        display.CreateSurfaces();
    }
    if (reload)
        controller->ReloadClicked();
}

void Application::InitDevices() {
    if (session->flags.Playing)
        mainWindow->picDraw->setFocus();
    devices.InitDirectX();
    ReadRectFile();
}

void Application::ReleaseDevices() {
    if (session->flags.Playing)
        mainWindow->picDraw->setFocus();
    session->flags.StopRequest = true;
    QCoreApplication::processEvents();
    devices.ReleaseAll();
}

void Application::SetPoly(bool on) {
    options.PolMode = on;
    if (on)
        polyTimer.start();
    else
        polyTimer.stop();
    mainWindow->picDraw->setCursor(on ? Qt::CrossCursor : Qt::SizeVerCursor);
}

void Application::Dropped(const QStringList& files) {
    std::vector<std::string> paths;
    for (const QString& file : files)
        paths.push_back(file.toStdString());
    const std::string first = UpperAscii(paths.front().size() >= 4
                                             ? paths.front().substr(paths.front().size() - 4)
                                             : paths.front());
    // Play records and list files are taken by the parts that read them; charts and folders
    // replace the list and play its first entry.
    if (first == ".ZXD" || first == ".ZXL")
        return;
    if (list->Replace(paths))
        list->ListPlay(0);
}

void Application::Shutdown() {
    if (shutDown_)
        return;
    shutDown_ = true;
    session->flags.StopRequest = true;
    polyTimer.stop();
    timPlay->Disable();
    devices.ReleaseAll();
    // An open key dialog counts as cancelled.
    if (keyDialog)
        keyDialog->close();
    log.WriteLog("saving zxkeycnf.dat...");
    if (!SaveKeyConfig(KeyFilePath(), keys))
        log.WriteLog("  Err: the key file could not be written.");
    log.WriteLog("complete.");
    if (!settingsFile.empty())
        SaveSettings(SettingsTarget{*mainWindow, options, windowState}, settingsFile);
    tray->RemoveIcon();
}

} // namespace zeltra
