#pragma once
// The editor link: a chart editor drives the player as its preview over a per-user local
// socket, one UTF-8 text line per message (LF or CR LF). Commands begin with "L" (LLOAD, LSTOP,
// LSEEK, LPAUS, LCLOSE, LQUIT); the player answers "POK" to each and reports "PLENGTH <ms>",
// "PNEXT" and "PCLOSE" while EditorLinked is set.
//
// EditorLinked belongs to the player, not to a connection: a client that goes away without
// LCLOSE leaves the player linked, and the next client finds it so. Every reply goes to every
// connected client, as every advise link on the item would see each change of its text.
//
// Peers are untrusted: only this user can open the socket (file mode and peer credentials), a
// line longer than kMaxEditorLineBytes drops its connection, a line that is not UTF-8 or holds
// a NUL is ignored with a log line, and nothing ever waits for a peer. A client that sends no
// line within the idle limit of connecting is dropped, and when all kMaxClients places are
// taken a new client takes the place of the one silent longest, so an editor always gets in.
// A client that has sent a line may then wait for its reports as long as a play lasts.
// UI thread only.

#include "app/editor_link_name.h"
#include "engine/play_controller.h"

#include <QByteArray>
#include <QLocalServer>
#include <QObject>
#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QLocalSocket;

namespace zeltra {

class Log;
class PlaySession;

// What each command does to the player.
class EditorCommands {
public:
    virtual ~EditorCommands() = default;
    // LLOAD: the play request with `path`.
    virtual void Load(const std::string& path) = 0;
    // LSTOP: the current play stops.
    virtual void Stop() = 0;
    // LSEEK: to the start of `measure`; a measure outside the chart is refused by the clock.
    virtual void Seek(int32_t measure) = 0;
    // LPAUS: there is no pause; the caption says so.
    virtual void Pause() = 0;
    // LCLOSE: the link has just been closed (EditorLinked is already false).
    virtual void Close() = 0;
    // LQUIT: close the main window; shutdown sends "PCLOSE".
    virtual void Quit() = 0;
};

inline constexpr char kPauseCaption[] = "sorry, pause is unaviliable";

// The player's side of the commands.
class ApplicationEditorCommands final : public EditorCommands {
public:
    ApplicationEditorCommands(PlayController& controller, PlaySession& session,
                              std::function<void()> closeMainWindow)
        : controller_(controller), session_(session), close_(std::move(closeMainWindow)) {}
    void Load(const std::string& path) override;
    void Stop() override;
    void Seek(int32_t measure) override;
    void Pause() override;
    void Close() override {}
    void Quit() override;

private:
    PlayController& controller_;
    PlaySession& session_;
    std::function<void()> close_;
};

// The LSEEK argument: its leading whole number (after spaces, with an optional sign), 0 when it
// does not start with one; beyond the 32-bit range it saturates, so the clock refuses it.
int32_t SeekMeasureArgument(const std::string& argument);

class EditorLinkServer final : public QObject, public EditorLink {
public:
    static constexpr int kMaxClients = 8;
    static constexpr std::chrono::milliseconds kIdleLimit{60000};

    // `idleLimit`: how long a new client may stay silent before it is dropped.
    explicit EditorLinkServer(Log& log, std::chrono::milliseconds idleLimit = kIdleLimit);
    ~EditorLinkServer() override;
    EditorLinkServer(const EditorLinkServer&) = delete;
    EditorLinkServer& operator=(const EditorLinkServer&) = delete;

    // Starts listening on `socketName`, giving the commands to `commands`. A socket left by a
    // crashed player is removed first; one that a running player of this user answers on is
    // left alone (false, logged), as is any failure to listen.
    bool Listen(EditorCommands& commands, const QString& socketName = EditorLinkSocketName());
    bool Listening() const { return server_.isListening(); }
    QString SocketName() const { return server_.fullServerName(); }
    int ClientCount() const { return static_cast<int>(clients_.size()); }
    // The clients that have not sent a whole line yet.
    int SilentClientCount() const;

    // EditorLink: the link state, and a reply to every connected client.
    bool EditorLinked() override { return linked_; }
    void Send(const std::string& text) override;
    // Shutdown's first step: "PCLOSE" when linked, written out before the program goes on.
    void ReportClose();

    // DDEP_Change: one message as received, without its line end.
    void HandleMessage(const std::string& text);
    // The exchanged text: the last message or reply ("Linked" at start).
    const std::string& ItemText() const { return item_; }

private:
    struct Client {
        QLocalSocket* socket;
        QByteArray pending; // the part of a line that has arrived so far
        uint64_t heard = 0; // when its last line came (or it connected), in arrivals
        bool spoke = false; // it has sent a whole line
    };

    void Accept();
    void MakeRoom();
    void Read(QLocalSocket* socket);
    void Drop(QLocalSocket* socket, const std::string& why);
    void Forget(QLocalSocket* socket);
    Client* Find(QLocalSocket* socket);
    void TakeLine(const QByteArray& line);

    Log& log_;
    std::chrono::milliseconds idleLimit_;
    QLocalServer server_;
    EditorCommands* commands_ = nullptr;
    std::vector<Client> clients_;
    uint64_t arrivals_ = 0;
    bool linked_ = false;
    std::string item_ = "Linked";
};

} // namespace zeltra
