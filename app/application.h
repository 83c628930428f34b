#pragma once
// The composition root: owns the chart, the options, the devices, the play session, the
// controller and the windows, and wires each part to the others. main() builds one and runs it.
// Its handlers run in the middle of a play too: play_reentry.h says what each may touch.

#include "app/calibration_screen.h"
#include "app/command_target.h"
#include "app/data_folder.h"
#include "app/display_mode.h"
#include "app/editor_link.h"
#include "app/exit_saves.h"
#include "app/instance_handoff.h"
#include "app/key_config_dialog.h"
#include "app/key_input.h"
#include "app/keyboard.h"
#include "app/main_window.h"
#include "app/pad_reader.h"
#include "app/play_list_commands.h"
#include "app/play_list_lookup.h"
#include "app/play_list_window.h"
#include "app/play_results.h"
#include "app/playfield_mouse.h"
#include "app/qt_ports.h"
#include "app/quit_signals.h"
#include "app/record_controls.h"
#include "app/result_view.h"
#include "app/score_log_file.h"
#include "app/settings.h"
#include "app/stage_view.h"
#include "app/start_options.h"
#include "app/tray_menu.h"
#include "app/window_ports.h"
#include "app/window_state.h"
#include "base/log_service.h"
#include "engine/play_controller.h"
#include "engine/play_session.h"
#include "engine/realtime_ports.h"
#include "render/devices.h"
#include "render/frame_renderer.h"
#include "render/rect_layout.h"
#include "scores/score_database.h"

#include <QTimer>

#include <filesystem>
#include <memory>
#include <string>

namespace zeltra {

class Application final : private DisplayMode {
public:
    explicit Application(StartOptions start = {});
    ~Application() override;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Shows the window, prepares the devices and obeys `commandLine` (files, switches).
    void Start(const std::string& commandLine);

    void SetFullScreen(bool on) override;
    void OpenDevices();
    void CloseDevices();
    // Shutdown: the play stops, the devices are released, the key file, the settings and the
    // default list are written, and the program ends.
    void Shutdown();

    // The parts main(), tests and benchmarks reach. The chart, the options and the log are the
    // session's; the window state and the window's controls are the window's.
    MainWindow& Window() { return *mainWindow_; }
    PlaySession& Session() { return *session_; }
    PlayController& Controller() { return *controller_; }
    zeltra::Devices& Devices() { return devices_; }
    KeyInput& Keys() { return keys_; }
    PlayListWindow& ListWindow() { return *playListWindow_; }
    CalibrationScreen& Calibration() { return *calibration_; }
    ResultView& Results() { return *resultView_; }
    TrayMenu& Tray() { return *tray_; }
    // A play request waits for the play start timer's tick.
    bool PlayRequestPending() const { return playStartTimer_->IsEnabled(); }
    // Redraws the stopped frame in Poly mode.
    const QTimer& PolyTimer() const { return polyTimer_; }

private:
    void ProcessCommandLine(const std::string& commandLine);
    bool FullScreen() const override;
    // The drawing area's screen rectangle, refreshed after it moved.
    void RefreshWindowRect() override;
    // picDraw_Resize.
    void DrawingAreaResized(int width, int height);
    // cmdRChange_Click: the Rect file named by the Rect option, from the program's folder.
    void ReadRectFile();
    int LoadChartFile(const std::string& path);
    void Dropped(const QStringList& files);
    void SetPoly(bool on);
    std::filesystem::path KeyFilePath() const;
    std::filesystem::path PadFilePath() const;
    // Bindings from their file (the defaults for a first pad when there is none), then the
    // reader.
    void StartPads();
    // The score database in the data folder (what its opening has to say is told once), and
    // what shows its scores.
    void OpenScores();
    // The loaded chart: its file learnt by the database, its best in the song information.
    void ChartShown();
    void ShowChartBest();
    // The exit's writes; false (logged with the file's name) when the file was not written.
    bool SaveKeyFile();
    bool SaveSettingsFile();

    const StartOptions start_;
    zeltra::Log log_;
    // The folder of the chart last opened, and what every file dialog is opened with: the
    // interface language and that folder.
    LastFolder lastFolder_;
    DialogContext dialogs_{UserUiLanguage(), &lastFolder_};
    std::unique_ptr<Chart> chart_ = std::make_unique<Chart>();
    PlayOptions options_;
    WindowState windowState_;
    zeltra::Devices devices_{log_, *chart_};
    RectLayout layout_;
    KeyInput keys_;
    SeededRandom random_;
    SteadyTicks ticks_;
    ThreadSleeper sleeper_;
    QtEventPump events_;
    QtPeriodicTimer playTimer_;
    // The wait for the next play list entry after a play the user played.
    QtPeriodicTimer nextTimer_;
    ScoreLogFile scoreLog_;
    DeferredFrameDrawer drawer_;

    std::unique_ptr<MainWindow> mainWindow_;
    std::unique_ptr<FullScreenView> fullScreen_;
    // Plays the user played: kept in the store (none when it cannot be used), shown in the
    // result view over whichever surface shows the frame.
    std::unique_ptr<ScoreDatabase> scores_;
    // The play list's scores; it reads scores_ and tells playListWindow_.
    std::unique_ptr<PlayListLookup> listLookup_;
    std::unique_ptr<ResultView> resultView_;
    // The chart's title picture over the frame while it loads.
    std::unique_ptr<StageView> stageView_;
    std::unique_ptr<PlayResultsPresenter> playResults_;
    std::unique_ptr<TrayMenu> tray_;
    std::unique_ptr<WindowPlayPort> playWindow_;
    std::unique_ptr<PlaySession> session_;
    std::unique_ptr<FrameContext> frameContext_;
    std::unique_ptr<FrameRenderer> renderer_;
    std::unique_ptr<WindowControllerView> controllerView_;
    std::unique_ptr<QtRequestTimer> playStartTimer_;
    std::unique_ptr<PlayListModel> playList_;
    std::unique_ptr<EditorLinkServer> link_;
    std::unique_ptr<PlayController> controller_;
    std::unique_ptr<RecordControls> recordControls_;
    std::unique_ptr<ApplicationEditorCommands> editorCommands_;
    std::unique_ptr<WindowLogSink> logSink_;
    QTimer polyTimer_;
    std::unique_ptr<PlayListWindow> playListWindow_;
    std::unique_ptr<CommandLineList> commandFiles_;
    std::unique_ptr<WindowCommandTarget> commandTarget_;

    std::unique_ptr<WindowKeyCommands> keyWindow_;
    std::unique_ptr<KeyCommandContext> keyContext_;
    std::unique_ptr<KeyboardFilter> keyFilter_;
    std::unique_ptr<CloseOnQuitRequest> quitFilter_;
    std::unique_ptr<KeyConfigDialog> keyDialog_;
    // Controllers: read on their own thread, their news handed to the UI thread through
    // padInbox_'s queued calls.
    QObject padInbox_;
    std::unique_ptr<PadReader> pads_;
    std::unique_ptr<PlayfieldMouse> mouse_;
    std::unique_ptr<CalibrationScreen> calibration_;

    bool shutDown_ = false;
    // Where the window was before full-screen mode, and its size button and auto-hide box.
    QRect savedPlacement_;
    bool savedSmaller_ = false;
    bool savedAutoHide_ = false;
    bool switchingDisplay_ = false;
};

} // namespace zeltra
