// zeltra: the player window. `zeltra [switches] [charts]` starts it, or hands the command line to
// the instance that already runs.

#include "app/application.h"
#include "app/command_line.h"
#include "app/data_folder.h"
#include "app/editor_link_name.h"
#include "app/instance_handoff.h"
#include "app/process_priority.h"
#include "app/quit_signals.h"
#include "app/save_failure_box.h"

#include <QApplication>
#include <QDir>

#include <cstdio>
#include <cstring>
#include <utility>

namespace {

const char kHelp[] =
    "usage: zeltra [-P] [-S] [-B|-B-] [-W|-W-] [-Q|-Q-] [FILE ...]\n"
    "       zeltra --help | --version\n"
    "\n"
    "Plays BMS charts (.bms, .bme, .bml) in a window. Charts given replace the play list and\n"
    "play from its first; a .zxl (or .zpl) FILE is loaded as the play list. Only one player\n"
    "runs per user: a second zeltra hands its command line to the running one and ends.\n"
    "\n"
    "  -P         play the chart last asked for\n"
    "  -S         stop the play\n"
    "  -B, -B-    load pictures, or do not\n"
    "  -W, -W-    load sounds, or do not\n"
    "  -Q, -Q-    close after a play that ends by itself, or do not\n"
    "  --help     this text\n"
    "  --version  the version\n"
    "\n"
    "The settings, key bindings, lists and scores live beside the program when its folder is\n"
    "writable, else in $XDG_CONFIG_HOME/zeltrix (~/.config/zeltrix).\n";

// Answered before Qt starts: no display, window or sound device is needed for them.
bool AnswerInformationRequest(int argc, char** argv) {
    if (argc != 2)
        return false;
    if (std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kHelp, stdout);
        return true;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        std::puts("zeltra " ZELTRA_VERSION);
        return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (AnswerInformationRequest(argc, argv))
        return 0;
    zeltra::RaiseSchedulingPriority(); // before any thread starts; a refusal is fine
    QApplication qt(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zeltra"));
    const QStringList args = QApplication::arguments();
    std::vector<std::string> arguments;
    for (qsizetype i = 1; i < args.size(); ++i)
        arguments.push_back(args.at(i).toStdString());
    const std::string commandLine = zeltra::CommandLineFromArguments(
        zeltra::AbsoluteFileArguments(arguments, QDir::currentPath().toStdString()));

    zeltra::InstanceHandoff handoff(zeltra::InstanceSocketName(QStringLiteral("zeltra")));
    if (handoff.Claim() == zeltra::InstanceRole::Second) {
        // One player per user: the running one takes the command line; no window here.
        if (commandLine.empty())
            return 0;
        const zeltra::HandoffResult result = zeltra::SendHandoff(
            handoff.SocketName(),
            zeltra::ReadHandoffFile(zeltra::DataFolder() / zeltra::kHandoffFileName), commandLine);
        if (result == zeltra::HandoffResult::Delivered)
            return 0;
        // Whoever started this one must know that nothing happened.
        std::fprintf(stderr, "zeltra: the command line was not handed over: %s\n",
                     zeltra::HandoffFailureText(result).c_str());
        return 1;
    }
    // Before the application: its shutdown may still ask.
    zeltra::SaveFailureBox saveFailures(zeltra::UserUiLanguage());
    zeltra::StartOptions start;
    start.settingsFile = zeltra::SettingsFilePath();
    start.linkSocket = zeltra::EditorLinkSocketName();
    start.handoff = &handoff;
    start.saveNotice = &saveFailures;
    zeltra::Application app(std::move(start));
    zeltra::CloseOnQuitSignals([&app] { app.Window().close(); });
    app.Start(commandLine);
    return QApplication::exec();
}
