// zeltra-link: drives a running player over its editor link from a script or an editor.
//
//   zeltra-link [--socket PATH] [--wait MS] [--until REPLY] COMMAND [ARGS...]
//   zeltra-link [--socket PATH] --watch
//
// Sends one message and prints the replies that arrive within the wait, or until a reply that
// begins with REPLY; --watch stays connected and prints every reply. Exit codes: 0 sent,
// 1 no player running, 2 the awaited reply did not come, 64 bad arguments.

#include "app/editor_link_name.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QStringDecoder>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kExitSent = 0;
constexpr int kExitNoPlayer = 1;
constexpr int kExitNoReply = 2;
constexpr int kExitUsage = 64;
constexpr int kDefaultWaitMs = 500;

const char kUsage[] =
    "usage: zeltra-link [--socket PATH] [--wait MS] [--until REPLY] COMMAND [ARGS...]\n"
    "       zeltra-link [--socket PATH] --watch\n"
    "       zeltra-link --help | --version\n"
    "COMMAND is a message that begins with L (LLOAD PATH, LSTOP, LSEEK MEASURE, LPAUS, LCLOSE,\n"
    "LQUIT) or one of load, stop, seek, pause, close, quit; ARGS are joined with spaces.\n";

struct Arguments {
    std::string socket;
    std::string message;
    std::string until;
    int waitMs = -2; // not given
    bool watch = false;
};

int Usage(const char* problem) {
    std::fprintf(stderr, "zeltra-link: %s\n%s", problem, kUsage);
    return kExitUsage;
}

bool IsCleanText(const std::string& text) {
    if (text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos)
        return false;
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The decoder works only when its result is taken.
    const QString decoded = utf8.decode(QByteArray::fromStdString(text));
    return !utf8.hasError();
}

bool ParseWait(const char* text, int& ms) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 0 || value > 24L * 3600 * 1000)
        return false;
    ms = static_cast<int>(value);
    return true;
}

// The message to send, or nothing when the words do not make one.
std::optional<std::string> ComposeMessage(std::vector<std::string> words) {
    static const std::map<std::string, std::string> kAliases = {
        {"load", "LLOAD"},  {"stop", "LSTOP"},   {"seek", "LSEEK"},
        {"pause", "LPAUS"}, {"close", "LCLOSE"}, {"quit", "LQUIT"}};
    if (const auto alias = kAliases.find(words[0]); alias != kAliases.end())
        words[0] = alias->second;
    const std::string& command = words[0];
    if (command.empty() || command[0] != 'L')
        return std::nullopt;
    const bool takesArgument = command == "LLOAD" || command == "LSEEK";
    if (takesArgument && words.size() < 2)
        return std::nullopt;
    std::string argument;
    for (size_t i = 1; i < words.size(); ++i)
        argument += (i > 1 ? " " : "") + words[i];
    // The player's folder is not ours: a relative chart path is made whole here.
    if (command == "LLOAD" && !argument.empty() && argument[0] != '/') {
        std::error_code ec;
        const auto whole = std::filesystem::absolute(argument, ec);
        if (!ec)
            argument = whole.string();
    }
    std::string message = words.size() > 1 ? command + " " + argument : command;
    if (!IsCleanText(message) || message.size() > zeltra::kMaxEditorLineBytes)
        return std::nullopt;
    return message;
}

// 0 when parsed, else the exit code.
int ParseArguments(int argc, char** argv, Arguments& out) {
    std::vector<std::string> words;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (!words.empty()) {
            words.push_back(arg);
        } else if (arg == "--watch") {
            out.watch = true;
        } else if (arg == "--socket" || arg == "--wait" || arg == "--until") {
            if (i + 1 >= argc)
                return Usage(("missing value after " + arg).c_str());
            const char* value = argv[++i];
            if (arg == "--socket")
                out.socket = value;
            else if (arg == "--until")
                out.until = value;
            else if (!ParseWait(value, out.waitMs))
                return Usage("--wait takes milliseconds");
        } else if (arg == "-h" || arg == "--help") {
            std::fputs(kUsage, stdout);
            std::exit(kExitSent);
        } else if (arg == "--version") {
            std::puts("zeltra-link " ZELTRA_VERSION);
            std::exit(kExitSent);
        } else if (arg.rfind("--", 0) == 0) {
            return Usage(("unknown option " + arg).c_str());
        } else {
            words.push_back(arg);
        }
    }
    if (out.watch != words.empty())
        return Usage(out.watch ? "--watch takes no command" : "no command given");
    if (!out.watch) {
        const auto message = ComposeMessage(words);
        if (!message)
            return Usage("not a link command");
        out.message = *message;
    }
    return 0;
}

bool PeerIsThisUser(const QLocalSocket& socket) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    return ::getsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED,
                        &credentials, &size) == 0 &&
           credentials.uid == ::getuid();
}

// Prints the whole lines that have arrived; true once one of them begins with `until`.
bool PrintLines(QLocalSocket& socket, QByteArray& buffer, const std::string& until) {
    buffer.append(socket.readAll());
    bool found = false;
    for (qsizetype end; (end = buffer.indexOf('\n')) >= 0;) {
        QByteArray line = buffer.left(end);
        buffer.remove(0, end + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
        std::fputc('\n', stdout);
        found = found || (!until.empty() && line.startsWith(until.c_str()));
    }
    std::fflush(stdout);
    // A player never sends such a line; do not hold on to one.
    if (static_cast<size_t>(buffer.size()) > zeltra::kMaxEditorLineBytes)
        buffer.clear();
    return found;
}

} // namespace

int main(int argc, char** argv) {
    Arguments args;
    QCoreApplication app(argc, argv);
    if (const int code = ParseArguments(argc, argv, args))
        return code;
    const QString name =
        args.socket.empty() ? zeltra::EditorLinkSocketName() : QString::fromStdString(args.socket);

    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(2000)) {
        std::fprintf(stderr, "zeltra-link: no player is running (%s)\n", qPrintable(name));
        return kExitNoPlayer;
    }
    if (!PeerIsThisUser(socket)) {
        std::fprintf(stderr, "zeltra-link: %s belongs to another user\n", qPrintable(name));
        return kExitNoPlayer;
    }

    QByteArray buffer;
    if (args.watch) {
        // An empty line, which the player ignores, tells it that this client means to stay: one
        // that never says anything is let go.
        socket.write("\n");
        socket.flush();
        while (socket.state() == QLocalSocket::ConnectedState) {
            socket.waitForReadyRead(-1);
            PrintLines(socket, buffer, {});
        }
        PrintLines(socket, buffer, {});
        return kExitSent;
    }

    socket.write(QByteArray::fromStdString(args.message + "\n"));
    if (!socket.waitForBytesWritten(2000) && socket.bytesToWrite() > 0) {
        std::fprintf(stderr, "zeltra-link: the player took no message\n");
        return kExitNoPlayer;
    }
    // With --until the wait is open-ended unless one is given.
    const int waitMs = args.waitMs != -2 ? args.waitMs : (args.until.empty() ? kDefaultWaitMs : -1);
    QElapsedTimer clock;
    clock.start();
    bool found = false;
    while (!found) {
        const qint64 left = waitMs < 0 ? -1 : waitMs - clock.elapsed();
        if (waitMs >= 0 && left <= 0)
            break;
        const bool ready = socket.waitForReadyRead(static_cast<int>(left));
        found = PrintLines(socket, buffer, args.until);
        // Not ready: the wait is over, or the player went away (after LQUIT).
        if (!ready && (waitMs < 0 || socket.state() != QLocalSocket::ConnectedState))
            break;
    }
    return args.until.empty() || found ? kExitSent : kExitNoReply;
}
