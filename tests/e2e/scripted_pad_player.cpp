// The player with a scripted controller, for the end-to-end tests only: SDL's virtual joystick
// is attached before the window starts, so the program finds it as it would a plugged-in pad,
// and a thread of its own plays the script named by ZELTRA_PAD_SCRIPT against the play's clock.
// `scripted_pad_player [charts]` otherwise starts as zeltra does, without the hand-off and the
// editor link.

#include "app/application.h"
#include "app/command_line.h"
#include "app/quit_signals.h"
#include "app/settings.h"
#include "engine/realtime_ports.h"
#include "tests/e2e/pad_script.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace {

using namespace zeltra;

constexpr double kNoPlayYet = -1e300;

// Steps at their times after `zeroTick`, the play's zero on `ticks`; ends early on `stop`.
void RunScript(const e2e::PadScript& script, SDL_Joystick* pad, const SteadyTicks& ticks,
               const std::atomic<double>& zeroTick, const std::atomic<bool>& stop) {
    while (!stop && zeroTick.load() == kNoPlayYet)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    for (const e2e::PadStep& step : script.steps) {
        // Short sleeps: a long one on a loaded machine overshoots by more.
        for (double left = zeroTick + step.atMs - ticks.Milliseconds(); left > 0 && !stop;
             left = zeroTick + step.atMs - ticks.Milliseconds())
            std::this_thread::sleep_for(
                std::chrono::microseconds(static_cast<int64_t>(std::min(left, 2.0) * 1000)));
        if (stop)
            return;
        if (step.kind == e2e::PadStep::Kind::Button)
            SDL_JoystickSetVirtualButton(pad, step.index, static_cast<Uint8>(step.value));
        else
            SDL_JoystickSetVirtualAxis(pad, step.index, static_cast<Sint16>(step.value));
    }
}

} // namespace

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zeltra"));
    const char* scriptFile = std::getenv("ZELTRA_PAD_SCRIPT");
    if (!scriptFile) {
        std::fprintf(stderr, "scripted pad: ZELTRA_PAD_SCRIPT names no script\n");
        return 2;
    }
    std::ifstream in(scriptFile);
    const e2e::PadScript script = e2e::ReadPadScript(in);
    if (!in.eof() || !script.problem.empty()) {
        std::fprintf(stderr, "scripted pad: cannot read %s: %s\n", scriptFile,
                     script.problem.empty() ? "it cannot be opened" : script.problem.c_str());
        return 2;
    }

    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
        std::fprintf(stderr, "scripted pad: no joystick layer: %s\n", SDL_GetError());
        return 2;
    }
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = 2;
    desc.nbuttons = 8;
    desc.name = "Scripted Pad";
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    SDL_Joystick* pad = device >= 0 ? SDL_JoystickOpen(device) : nullptr;
    if (!pad) {
        std::fprintf(stderr, "scripted pad: no virtual joystick: %s\n", SDL_GetError());
        return 2;
    }

    const QStringList args = QApplication::arguments();
    std::vector<std::string> arguments;
    for (qsizetype i = 1; i < args.size(); ++i)
        arguments.push_back(args.at(i).toStdString());
    StartOptions start;
    start.settingsFile = SettingsFilePath();
    int exitCode = 0;
    {
        Application app(std::move(start));
        CloseOnQuitSignals([&app] { app.Window().close(); });
        // The script's zero is the play's: the tick at which its clock stood at 0. The play loop
        // pumps events, so this timer runs during the play too.
        std::atomic<double> zeroTick{kNoPlayYet};
        std::atomic<bool> stop{false};
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            PlaySession& s = app.Session();
            if (!s.flags.Playing)
                return;
            watch.stop();
            std::fprintf(stderr, "scripted pad: the play started, frame sleep %d ms, speed %g\n",
                         s.options.Sleep, static_cast<double>(s.options.RealHiSpeed));
            zeroTick = s.clock.AnchorTick;
        });
        watch.start(1);
        const auto& ticks = static_cast<const SteadyTicks&>(app.Session().ports.ticks);
        std::thread player([&] { RunScript(script, pad, ticks, zeroTick, stop); });
        app.Start(CommandLineFromArguments(
            AbsoluteFileArguments(arguments, QDir::currentPath().toStdString())));
        exitCode = QApplication::exec();
        stop = true;
        player.join();
    }
    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(device);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    return exitCode;
}
