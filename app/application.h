#pragma once
// The composition root: owns the chart, the options, the devices, the play session, the
// controller and the windows, and wires each part to the others. main() builds one and runs it.

#include "app/command_target.h"
#include "app/data_folder.h"
#include "app/display_mode.h"
#include "app/editor_link.h"
#include "app/exit_saves.h"
#include "app/instance_handoff.h"
#include "app/key_config_dialog.h"
#include "app/keyboard.h"
#include "app/main_window.h"
#include "app/play_list_commands.h"
#include "app/play_list_window.h"
#include "app/playfield_mouse.h"
#include "app/qt_ports.h"
#include "app/quit_signals.h"
#include "app/record_controls.h"
#include "app/score_log_file.h"
#include "app/settings.h"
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

#include <QTimer>

#include <filesystem>
#include <memory>
#include <string>

namespace zeltra {

class Application final : private DisplayMode {
public:
    // `dataFolder`: where the settings' neighbours live (key file, default list, score log,
    // hand-off file); tests give each run its own.
    explicit Application(std::filesystem::path dataFolder = DataFolder());
    ~Application() override;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Shows the window, prepares the devices and obeys `commandLine` (files, switches).
    void Start(const std::string& commandLine);
    void ProcessCommandLine(const std::string& commandLine);

    // The parts, for the composition's own adapters and for tests.
    const std::filesystem::path dataFolder;
    Log log;
    // The folder of the chart last opened, and what every file dialog is opened with: the
    // interface language and that folder.
    LastFolder lastFolder;
    DialogContext dialogs{UserUiLanguage(), &lastFolder};
    std::unique_ptr<Chart> chart = std::make_unique<Chart>();
    PlayOptions options;
    WindowState windowState;
    Devices devices{log, *chart};
    RectLayout layout;
    KeyMessage message;
    SeededRandom random;
    SteadyTicks ticks;
    ThreadSleeper sleeper;
    QtEventPump events;
    QtPeriodicTimer playTimer;
    // The wait for the next play list entry after a play the user played.
    QtPeriodicTimer nextTimer;
    ScoreLogFile scoreLog;
    DeferredFrameDrawer drawer;

    std::unique_ptr<MainWindow> mainWindow;
    std::unique_ptr<FullScreenView> fullScreen;
    std::unique_ptr<TrayMenu> tray;
    std::unique_ptr<WindowPlayPort> playWindow;
    std::unique_ptr<PlaySession> session;
    std::unique_ptr<FrameContext> frameContext;
    std::unique_ptr<FrameRenderer> renderer;
    std::unique_ptr<WindowControllerView> controllerView;
    std::unique_ptr<QtRequestTimer> playStartTimer;
    std::unique_ptr<PlayListModel> playList;
    std::unique_ptr<EditorLinkServer> link;
    std::unique_ptr<PlayController> controller;
    std::unique_ptr<RecordControls> recordControls;
    std::unique_ptr<ApplicationEditorCommands> editorCommands;
    // The editor link's socket; empty (tests): nothing listens.
    QString linkSocket;
    std::unique_ptr<WindowLogSink> logSink;
    QTimer polyTimer;
    // The single-instance hand-off; set by main() before Start, null in tests.
    InstanceHandoff* handoff = nullptr;
    std::unique_ptr<PlayListWindow> playListWindow;
    std::unique_ptr<CommandLineList> commandFiles;
    std::unique_ptr<WindowCommandTarget> commandTarget;

    // The keyboard: which lane each key plays, and the keys that are down.
    KeyTable keys{};
    KeyboardState keyboard;
    std::unique_ptr<WindowKeyCommands> keyWindow;
    std::unique_ptr<KeyCommandContext> keyContext;
    std::unique_ptr<KeyboardFilter> keyFilter;
    std::unique_ptr<CloseOnQuitRequest> quitFilter;
    std::unique_ptr<KeyConfigDialog> keyDialog;
    std::filesystem::path KeyFilePath() const;
    // The settings file; empty (tests): none is read or written.
    std::filesystem::path settingsFile;
    // Asks the user at exit about files that could not be saved; set by main() before Start,
    // null in tests (the failures are only logged).
    SaveFailureNotice* saveNotice = nullptr;

    // picDraw_Resize.
    void DrawingAreaResized(int width, int height);
    // cmdRChange_Click: the Rect file named by the Rect option, from the program's folder.
    void ReadRectFile();
    void SetFullScreen(bool on) override;
    void OpenDevices();
    void CloseDevices();
    // Shutdown: the play stops, the devices are released, the key file, the settings and the
    // default list are written, and the program ends.
    void Shutdown();
    // The drawing area's screen rectangle, refreshed after it moved.
    void RefreshWindowRect() override;
    std::unique_ptr<PlayfieldMouse> mouse;

private:
    bool FullScreen() const override;
    int LoadChartFile(const std::string& path);
    void Dropped(const QStringList& files);
    void SetPoly(bool on);
    // The exit's writes; false (logged with the file's name) when the file was not written.
    bool SaveKeyFile();
    bool SaveSettingsFile();

    bool shutDown_ = false;
    // Where the window was before full-screen mode, and its size button and auto-hide box.
    QRect savedPlacement_;
    bool savedSmaller_ = false;
    bool savedAutoHide_ = false;
    bool switchingDisplay_ = false;
};

} // namespace zeltra
