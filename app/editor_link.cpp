/*
 * Runs a local socket through which an editor steers the player with lines of text. Accept takes
 * connections in, Read collects bytes into lines, TakeLine checks the text, HandleMessage carries
 * out the command, and Send writes replies to the connected clients. Listen has to be called
 * first, as it supplies the commands and opens the socket. The client list is shared by these
 * steps and may change while a command runs, so code that goes on after a command looks its client
 * up again. Limits apply to the number of clients, line length, unread replies and the wait for a
 * first line.
 */
#include "app/editor_link.h"

#include "app/private_socket.h"
#include "base/log_service.h"
#include "engine/play_clock.h"
#include "engine/play_session.h"

#include <QLocalSocket>
#include <QPointer>
#include <QStringDecoder>
#include <QTimer>

#include <algorithm>
#include <limits>
#include <tuple>

namespace zeltra {

namespace {

// A peer that never reads its replies is cut off before they pile up.
constexpr qint64 kMaxUnreadReplyBytes = 256 * 1024;
// Bytes taken from a socket at a time: one whole line, its line end, and a byte to notice more.
constexpr qint64 kReadChunk = static_cast<qint64>(kMaxEditorLineBytes) + 3;

// 2000 ms is written as "2 s", 1500 ms as "1500 ms".
std::string DurationText(std::chrono::milliseconds time) {
    const auto ms = time.count();
    return ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms";
}

} // namespace

void ApplicationEditorCommands::Load(const std::string& path) {
    controller_.RequestPlay(path);
}

void ApplicationEditorCommands::Stop() {
    controller_.StopClicked();
}

void ApplicationEditorCommands::Seek(int32_t measure) {
    double target = measure;
    // The qualified name is needed: inside this class a plain Seek means the member function.
    zeltra::Seek(session_, target, false);
}

void ApplicationEditorCommands::Pause() {
    // Pausing is asked for through the window caption, not by a call to the controller.
    session_.ports.window.SetCaption(kPauseCaption);
}

void ApplicationEditorCommands::Quit() {
    if (close_)
        close_();
}

// Reads a leading whole number and ignores what follows: " 12abc" gives 12, "-3" gives -3, and
// text without leading digits gives 0.
int32_t SeekMeasureArgument(const std::string& argument) {
    size_t i = argument.find_first_not_of(" \t");
    if (i == std::string::npos)
        return 0;
    bool negative = false;
    if (argument[i] == '+' || argument[i] == '-') {
        negative = argument[i] == '-';
        ++i;
    }
    int64_t value = 0;
    // This is 2147483648, one more than the largest int32_t, so that the smallest value,
    // -2147483648, can still be reached. Capping after each digit keeps value * 10 + 9 far inside
    // int64_t however many digits come; the final clamp brings the positive limit down to
    // 2147483647.
    constexpr int64_t kLimit = int64_t(std::numeric_limits<int32_t>::max()) + 1;
    for (; i < argument.size() && argument[i] >= '0' && argument[i] <= '9'; ++i)
        value = std::min(kLimit, value * 10 + (argument[i] - '0'));
    if (negative)
        value = -value;
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

EditorLinkServer::EditorLinkServer(Log& log, std::chrono::milliseconds idleLimit)
    : log_(log), idleLimit_(idleLimit) {
    connect(&server_, &QLocalServer::newConnection, this, [this] { Accept(); });
}

EditorLinkServer::~EditorLinkServer() {
    // The sockets are children of server_ and may still signal while it is taken down; their
    // handlers must not run on a half-destroyed object.
    for (const Client& client : clients_)
        client.socket->disconnect(this);
    server_.close();
}

bool EditorLinkServer::Listen(EditorCommands& commands, const QString& socketName) {
    // Set before the listening test, so a second call exchanges the commands but keeps the open
    // socket and its name. Only the address is kept: `commands` must outlive its use here.
    commands_ = &commands;
    if (server_.isListening())
        return true;
    {
        // Something answering there is a running player of this user: leave it its link.
        QLocalSocket probe;
        probe.connectToServer(socketName);
        if (probe.waitForConnected(500)) {
            probe.abort();
            log_.WriteLog("Link: another player holds " + socketName.toStdString());
            return false;
        }
        // Only these errors show that nobody serves the name. After a timeout, say, a busy player
        // may still be there, and removing its socket would cut it off from new editors.
        if (probe.error() == QLocalSocket::ConnectionRefusedError ||
            probe.error() == QLocalSocket::ServerNotFoundError)
            QLocalServer::removeServer(socketName); // left by a crash
    }
    // Takes effect when the socket is created, so it has to come before listen().
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_.listen(socketName)) {
        log_.WriteLog("Link: cannot listen on " + socketName.toStdString() + ": " +
                      server_.errorString().toStdString());
        return false;
    }
    return true;
}

int EditorLinkServer::SilentClientCount() const {
    return static_cast<int>(
        std::count_if(clients_.begin(), clients_.end(), [](const Client& c) { return !c.spoke; }));
}

void EditorLinkServer::Send(const std::string& text) {
    item_ = text;
    QByteArray line = QByteArray::fromStdString(text);
    // A line end inside the text would split one reply into two for the reader.
    line.replace('\n', ' ').replace('\r', ' ');
    line.append('\n');
    // Copied: dropping a client changes the list.
    std::vector<QLocalSocket*> sockets;
    for (const Client& client : clients_)
        sockets.push_back(client.socket);
    // These pointers stay valid even if a client is dropped on the way, because sockets are
    // deleted only later, from the event loop.
    for (QLocalSocket* socket : sockets) {
        socket->write(line);
        socket->flush();
        // Counts what the system has not yet taken after the flush. A "POK" line is 4 bytes, so it
        // takes more than 65536 of them to pass the limit.
        if (socket->bytesToWrite() > kMaxUnreadReplyBytes)
            Drop(socket, "Link: a client that reads no replies was disconnected");
    }
}

void EditorLinkServer::ReportClose() {
    // True once a message beginning with "L" has come, until an "LCLOSE".
    if (!linked_)
        return;
    Send("PCLOSE");
    // The program ends right after: give each reply a moment to leave.
    for (const Client& client : clients_)
        if (client.socket->bytesToWrite() > 0)
            client.socket->waitForBytesWritten(200);
}

void EditorLinkServer::HandleMessage(const std::string& text) {
    // Not a command, which includes the player's own replies.
    if (text.empty() || text[0] != 'L')
        return;
    item_ = text;
    const bool close = text == "LCLOSE";
    // Set before the command runs, because ReportClose reads it when the command leads to
    // shutdown. An unknown word beginning with "L" links as well and is answered with "POK".
    linked_ = !close;
    const std::string head = text.substr(0, 5);
    const size_t space = text.find(' ');
    // "LSEEK 12" gives the head "LSEEK" and the argument "12". Only the first space divides, so a
    // path may hold spaces of its own.
    const std::string argument = space == std::string::npos ? text : text.substr(space + 1);
    if (commands_) {
        if (close) {
            commands_->Close();
        } else if (head == "LLOAD") {
            commands_->Load(argument);
        } else if (head == "LSTOP") {
            commands_->Stop();
        } else if (head == "LSEEK") {
            commands_->Seek(SeekMeasureArgument(argument));
        } else if (head == "LQUIT") {
            // Shutdown answers with "PCLOSE" instead.
            commands_->Quit();
            return;
        } else if (head == "LPAUS") {
            commands_->Pause();
        }
    }
    // Goes to all connected clients, not just to the one that sent the command.
    Send("POK");
}

void EditorLinkServer::Accept() {
    // One signal may stand for several waiting connections, so the queue is emptied.
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        if (!PeerIsThisUser(socket->socketDescriptor())) {
            log_.WriteLog("Link: a connection of another user was refused");
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // Done before the new client is added, so the newcomer itself is never the one chosen to
        // leave.
        if (clients_.size() >= kMaxClients)
            MakeRoom();
        // Qt stops reading from the system at this size, so a flood of data waits outside the
        // program's memory.
        socket->setReadBufferSize(kReadChunk);
        // The arrival number stands in for the time last heard, which puts clients that have not
        // spoken in order of arrival.
        clients_.push_back(Client{socket, {}, ++arrivals_, false});
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] { Forget(socket); });
        // Dies with the socket; one that has spoken is an editor and stays.
        QTimer::singleShot(idleLimit_, socket, [this, socket] {
            // Looked up again, as the client may have left the list while the timer ran.
            if (const Client* client = Find(socket); client && !client->spoke)
                Drop(socket, "Link: a client that sent no line within " + DurationText(idleLimit_) +
                                 " was disconnected");
        });
        // Lines that came with the connection.
        if (socket->bytesAvailable() > 0)
            Read(socket);
    }
}

void EditorLinkServer::MakeRoom() {
    // One that never spoke is no editor yet; among the rest the one whose last line is oldest.
    const auto longest =
        std::min_element(clients_.begin(), clients_.end(), [](const Client& a, const Client& b) {
            // false sorts before true, so a silent client with number 9 goes before a speaking one
            // with number 2.
            return std::tie(a.spoke, a.heard) < std::tie(b.spoke, b.heard);
        });
    Drop(longest->socket, "Link: all " + std::to_string(kMaxClients) +
                              " places were taken; the client silent longest made room");
}

// The pointer leads into clients_ and holds only until that list changes.
EditorLinkServer::Client* EditorLinkServer::Find(QLocalSocket* socket) {
    for (Client& client : clients_)
        if (client.socket == socket)
            return &client;
    return nullptr;
}

void EditorLinkServer::Read(QLocalSocket* socket) {
    // Becomes null if the socket is deleted while a command runs.
    const QPointer<QLocalSocket> alive(socket);
    while (alive && socket->bytesAvailable() > 0) {
        Client* client = Find(socket);
        if (!client)
            return;
        QByteArray& pending = client->pending;
        pending.append(socket->read(kReadChunk));
        std::vector<QByteArray> lines;
        bool tooLong = false;
        qsizetype start = 0;
        // "LSTOP\r\nLSE" gives the line "LSTOP" and leaves `start` at 7, so "LSE" stays pending
        // until more bytes arrive.
        for (qsizetype end; (end = pending.indexOf('\n', start)) >= 0; start = end + 1) {
            QByteArray line = pending.mid(start, end - start);
            if (line.endsWith('\r'))
                line.chop(1);
            if (static_cast<size_t>(line.size()) > kMaxEditorLineBytes) {
                tooLong = true;
                // Lines before the long one are already collected and are still carried out below,
                // before the client is dropped.
                break;
            }
            lines.push_back(std::move(line));
        }
        pending.remove(0, start);
        // An unfinished line may still end with its CR.
        tooLong = tooLong || static_cast<size_t>(pending.size()) > kMaxEditorLineBytes + 1;
        // Any complete line counts as speaking, even one that TakeLine then ignores.
        if (!lines.empty()) {
            client->spoke = true;
            client->heard = ++arrivals_;
        }
        // A command may change the client list or close this connection: hold nothing across.
        for (const QByteArray& line : lines) {
            TakeLine(line);
            // Both tests are needed: a dropped client leaves the list at once, while its socket
            // lives on until the event loop deletes it.
            if (!alive || !Find(socket))
                return;
        }
        if (tooLong) {
            Drop(socket, "Link: a line longer than " + std::to_string(kMaxEditorLineBytes) +
                             " bytes; the client was disconnected");
            return;
        }
    }
}

void EditorLinkServer::TakeLine(const QByteArray& line) {
    if (line.contains('\0')) {
        log_.WriteLog("Link: a message holding a NUL was ignored");
        return;
    }
    // A new decoder per line, so a broken sequence cannot affect the next message.
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The decoder works only when its result is taken.
    const QString text = utf8.decode(line);
    if (utf8.hasError()) {
        log_.WriteLog("Link: a message that is not UTF-8 text was ignored");
        return;
    }
    // The bytes go on as they were received; decoding served only as a check.
    HandleMessage(line.toStdString());
}

void EditorLinkServer::Drop(QLocalSocket* socket, const std::string& why) {
    log_.WriteLog(why);
    clients_.erase(std::remove_if(clients_.begin(), clients_.end(),
                                  [socket](const Client& c) { return c.socket == socket; }),
                   clients_.end());
    // Must come before abort(), which signals the disconnect and would otherwise run Forget for a
    // client that is already gone.
    socket->disconnect(this);
    socket->abort();
    // Deleted later because this may run inside one of the socket's own signals.
    socket->deleteLater();
}

void EditorLinkServer::Forget(QLocalSocket* socket) {
    // Whole lines that came just before the end still count.
    const QPointer<QLocalSocket> alive(socket);
    Read(socket);
    // Reading may have dropped the client, and then the cleanup is already done.
    if (!alive || !Find(socket))
        return;
    // Read has taken out the complete lines, so what remains never got its line end.
    if (const Client* client = Find(socket); client && !client->pending.isEmpty())
        log_.WriteLog("Link: an unfinished message was ignored");
    clients_.erase(std::remove_if(clients_.begin(), clients_.end(),
                                  [socket](const Client& c) { return c.socket == socket; }),
                   clients_.end());
    socket->disconnect(this);
    socket->deleteLater();
}

} // namespace zeltra
