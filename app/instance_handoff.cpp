/*
 * Hands a later start's command line to the instance already running, over a local socket. Claim
 * probes the socket under a file lock and either finds a live instance or starts listening. The
 * later start calls SendHandoff and waits for an answer; on the listening side Accept gathers
 * bytes until ParseMessage calls them complete, answers, and lets Deliver put the text into the
 * window caption. CheckCaption, run by a timer, takes it out again and calls received_. Serve must
 * have set the window and handle first, otherwise a complete message is dropped unanswered.
 */
#include "app/instance_handoff.h"

#include "app/command_line.h"
#include "app/private_socket.h"
#include "base/regular_file.h"
#include "chart/file_write.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QLocalSocket>
#include <QStringDecoder>
#include <QWidget>

#include <charconv>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <string_view>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace zeltra {

namespace {

// A header needs at most 27 bytes: 20 digits, a space and the 6 digits of 262144. More than 64
// bytes without a line end can therefore be refused early.
constexpr int kHeaderLimit = 64;
constexpr int kMaxConnections = 16;
// Enough for the largest unsigned 64-bit value, 18446744073709551615.
constexpr size_t kMaxHandleDigits = 20;
constexpr std::string_view kTakenAnswer = "OK\n";

bool IsHandle(const std::string& text) {
    if (text.empty() || text.size() > kMaxHandleDigits)
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// Serializes the claim of the socket between starts of the same user; the kernel drops the
// lock with the process, so a crash never leaves it held.
class ClaimLock {
public:
    explicit ClaimLock(const QString& path) {
        // O_CLOEXEC keeps the descriptor out of programs started later, which would otherwise hold
        // the lock too; O_NOFOLLOW makes the open fail on a symbolic link.
        fd_ = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW,
                     0600);
        if (fd_ < 0)
            return;
        // A lock that another start holds for long (it hangs) is passed over after a while.
        for (int attempt = 0; attempt < 200; ++attempt) {
            // LOCK_NB makes a try return at once, so 200 tries 10 ms apart give up after about 2
            // seconds.
            if (::flock(fd_, LOCK_EX | LOCK_NB) == 0)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    // Closing releases the lock. The file stays: if it were deleted, one start could hold the old
    // file while another creates and locks a new one.
    ~ClaimLock() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    // A copy would close the same descriptor a second time and drop the lock early.
    ClaimLock(const ClaimLock&) = delete;
    ClaimLock& operator=(const ClaimLock&) = delete;

private:
    int fd_ = -1;
};

// Incomplete keeps the connection waiting for more bytes, Bad ends it.
enum class Parse { Incomplete, Complete, Bad };

// "<handle> <count>\n<count bytes>".
Parse ParseMessage(const QByteArray& data, std::string& handle, QByteArray& body) {
    // For "123 5\nhello" the line end is at 5 and the space at 3, so the handle is "123" and the
    // count 5; 11 - 5 - 1 = 5 bytes follow, which makes it Complete. The handle is filled in
    // before it is checked, so callers may use it only on Complete.
    const qsizetype end = data.indexOf('\n');
    if (end < 0)
        return data.size() > kHeaderLimit ? Parse::Bad : Parse::Incomplete;
    if (end > kHeaderLimit)
        return Parse::Bad;
    const std::string header = data.left(end).toStdString();
    const size_t space = header.find(' ');
    if (space == std::string::npos)
        return Parse::Bad;
    handle = header.substr(0, space);
    const std::string countText = header.substr(space + 1);
    qint64 count = -1;
    const auto [rest, error] =
        std::from_chars(countText.data(), countText.data() + countText.size(), count);
    // from_chars stops at the first non-digit, so "5x" shows up as a rest before the end. The '-'
    // test is needed besides count < 0 because "-0" parses as 0.
    if (!IsHandle(handle) || countText.empty() || countText[0] == '-' || error != std::errc() ||
        rest != countText.data() + countText.size() || count < 0 || count > kMaxHandoffBytes)
        return Parse::Bad;
    if (data.size() - end - 1 < count)
        return Parse::Incomplete;
    // One message per connection: bytes beyond the count are an error, not the start of another
    // message.
    if (data.size() - end - 1 > count)
        return Parse::Bad;
    body = data.mid(end + 1);
    return Parse::Complete;
}

} // namespace

QString InstanceSocketName(const QString& program) {
    return PrivateSocketFolder() + QLatin1Char('/') + program + QLatin1Char('-') +
           QString::number(::getuid()) + QStringLiteral(".instance");
}

bool WriteHandoffFile(const std::filesystem::path& file, const std::string& handle) {
    return WriteFileWhole(file, handle + "\r\n");
}

std::string ReadHandoffFile(const std::filesystem::path& file) {
    // Room for 20 digits with CR LF. A line of 21 digits still yields 21 characters here and fails
    // IsHandle, so it is not cut to a wrong but valid handle.
    char buffer[kMaxHandleDigits + 2] = {};
    const FileDescriptor in = OpenRegularFile(file);
    const size_t got = in ? ReadUpTo(in, buffer, sizeof buffer) : 0;
    std::string line(buffer, got);
    line = line.substr(0, line.find_first_of("\r\n"));
    return IsHandle(line) ? line : std::string();
}

// winId() creates the native window if there is none yet.
std::string WindowHandleText(QWidget& window) {
    return std::to_string(static_cast<unsigned long long>(window.winId()));
}

// The handle and length are checked before connecting, so a line that could not be accepted costs
// the running instance nothing.
HandoffResult SendHandoff(const QString& socketName, const std::string& handle,
                          const std::string& commandLine, int timeoutMs) {
    if (!IsHandle(handle))
        return HandoffResult::NoWindow;
    if (static_cast<qint64>(commandLine.size()) > kMaxHandoffBytes)
        return HandoffResult::TooLong;
    const QDeadlineTimer deadline(timeoutMs);
    // The waits share one budget: if connecting takes 1200 of 5000 ms, 3800 are left for writing
    // and the answer.
    const auto left = [&deadline] { return static_cast<int>(deadline.remainingTime()); };
    QLocalSocket socket;
    // A full backlog is retried until the deadline.
    socket.connectToServer(socketName);
    if (!socket.waitForConnected(left()))
        return HandoffResult::NoAnswer;
    // Checked before the write, so the command line is not sent to a socket of another user.
    if (!PeerIsThisUser(socket.socketDescriptor()))
        return HandoffResult::OtherUser;
    const QByteArray message = QByteArray::fromStdString(
        handle + ' ' + std::to_string(commandLine.size()) + '\n' + commandLine);
    if (socket.write(message) != message.size())
        return HandoffResult::NoAnswer;
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(left()))
            return HandoffResult::NoAnswer;
    // Written is not taken: a running instance that hangs still has the kernel's buffer.
    QByteArray answer;
    const auto answerSize = static_cast<qsizetype>(kTakenAnswer.size());
    // Reads no more than the 3 bytes of the expected answer. When the wait fails, a connection
    // still open means silence; a closed one means the other side dropped the message.
    while (!answer.contains('\n') && answer.size() < answerSize) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(left()))
            return socket.state() == QLocalSocket::ConnectedState ? HandoffResult::NoAnswer
                                                                  : HandoffResult::NotTaken;
        answer += socket.read(answerSize - answer.size());
    }
    socket.abort();
    return answer.toStdString() == kTakenAnswer ? HandoffResult::Delivered
                                                : HandoffResult::NotTaken;
}

// Delivered gives an empty text. timeoutMs should be the value passed to SendHandoff, as it is
// only quoted here.
std::string HandoffFailureText(HandoffResult result, int timeoutMs) {
    switch (result) {
    case HandoffResult::Delivered:
        break;
    case HandoffResult::NoWindow:
        return std::string(kHandoffFileName) + " names no window of the running player";
    case HandoffResult::TooLong:
        return "the command line is longer than " + std::to_string(kMaxHandoffBytes) + " bytes";
    case HandoffResult::OtherUser:
        return "the hand-off socket belongs to another user";
    case HandoffResult::NoAnswer:
        return "the running player did not answer within " + std::to_string(timeoutMs) + " ms";
    case HandoffResult::NotTaken:
        return "the running player did not take it (" + std::string(kHandoffFileName) +
               " names another window, or the text is not UTF-8)";
    }
    return {};
}

InstanceHandoff::InstanceHandoff(QString socketName) : name_(std::move(socketName)) {
    captionTimer_.setInterval(kCaptionCheckIntervalMs);
    connect(&captionTimer_, &QTimer::timeout, this, [this] { CheckCaption(); });
    connect(&server_, &QLocalServer::newConnection, this, [this] { Accept(); });
}

InstanceHandoff::~InstanceHandoff() = default;

// The lock covers everything from the probe to listen. Without it two starts could both find no
// server, and the second would remove the socket the first had just opened.
InstanceRole InstanceHandoff::Claim() {
    ClaimLock lock(name_ + QStringLiteral(".lock"));
    QLocalSocket probe;
    probe.connectToServer(name_);
    if (probe.waitForConnected(1000)) {
        const bool ours = PeerIsThisUser(probe.socketDescriptor());
        probe.abort();
        // Someone else's socket under our name: run, but leave it alone.
        return ours ? InstanceRole::Second : InstanceRole::FirstWithoutHandoff;
    }
    // Just the two errors that mean nobody listens lead to removal of the file. A timeout means
    // somebody does, and removing that socket would cut a busy instance off from later starts.
    switch (probe.error()) {
    case QLocalSocket::ServerNotFoundError:
    case QLocalSocket::ConnectionRefusedError:
        // Nothing answers: a socket file that is there was left by a crash.
        QLocalServer::removeServer(name_);
        break;
    case QLocalSocket::SocketTimeoutError:
        return InstanceRole::Second; // ours, too busy to take the connection just now
    default:
        return InstanceRole::FirstWithoutHandoff; // not ours to remove (another user's)
    }
    // Has to be set before listen, which applies the access rights when it creates the socket.
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    return server_.listen(name_) ? InstanceRole::First : InstanceRole::FirstWithoutHandoff;
}

// The window is kept as a plain pointer, so it must outlive the hand-offs and the timer.
void InstanceHandoff::Serve(QWidget& window, std::string handle, std::function<void()> moved,
                            std::function<void(const std::string&)> received) {
    window_ = &window;
    handle_ = std::move(handle);
    moved_ = std::move(moved);
    received_ = std::move(received);
    captionTimer_.start();
}

void InstanceHandoff::Accept() {
    // One signal may stand for several waiting connections, so the queue is emptied. The sockets
    // are children of server_, which is how they are counted: with 16 open, the 17th makes the
    // count 17 and is dropped.
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        const auto drop = [socket] {
            socket->abort();
            // Deferred, because drop also runs inside the socket's own signal.
            socket->deleteLater();
        };
        // The new one counts itself.
        if (server_.findChildren<QLocalSocket*>(Qt::FindDirectChildrenOnly).size() >
                kMaxConnections ||
            !PeerIsThisUser(socket->socketDescriptor())) {
            drop();
            continue;
        }
        // Shared with the readyRead handler, so the buffer goes away with the connection.
        auto data = std::make_shared<QByteArray>();
        // Started once and not restarted by new data, so sending a byte now and then does not
        // prolong the connection. As a child of the socket it ends with it.
        auto* deadline = new QTimer(socket);
        deadline->setSingleShot(true);
        connect(deadline, &QTimer::timeout, socket, drop);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, data, drop] {
            // Never more than a whole message and one byte, so an endless sender is cut off.
            const qint64 room = kHeaderLimit + 1 + kMaxHandoffBytes + 1 - data->size();
            // At least 1 byte is asked for, so read never gets a zero or negative size.
            data->append(socket->read(room > 0 ? room : 1));
            std::string handle;
            QByteArray body;
            switch (ParseMessage(*data, handle, body)) {
            case Parse::Incomplete:
                return;
            case Parse::Bad:
                drop();
                return;
            case Parse::Complete:
                break;
            }
            QStringDecoder utf8(QStringDecoder::Utf8);
            const QString text = utf8.decode(body);
            const auto answerSize = static_cast<qint64>(kTakenAnswer.size());
            // The answer goes first: a sender that gave up already is not served behind its back.
            const bool taken = window_ && handle == handle_ && !body.contains('\0') &&
                               !utf8.hasError() &&
                               socket->write(kTakenAnswer.data(), answerSize) == answerSize &&
                               socket->flush() && socket->bytesToWrite() == 0;
            // Dropped whether taken or not; a sender that is refused sees the connection close
            // without an answer.
            drop();
            if (taken)
                Deliver(text);
        });
        deadline->start(readTimeoutMs_);
    }
}

// The caption is the hand-over point: the text stays there until CheckCaption next runs.
void InstanceHandoff::Deliver(const QString& commandLine) {
    if (!window_)
        return;
    const QString prefix = QString::fromUtf8(kReceiveCommandPrefix.data(),
                                             static_cast<qsizetype>(kReceiveCommandPrefix.size()));
    // A second hand-off before the timer took the first keeps the caption from before both.
    if (!window_->windowTitle().startsWith(prefix))
        savedCaption_ = window_->windowTitle();
    window_->setWindowTitle(prefix + commandLine);
}

// moved_ runs on every check with a window set, whether or not a command waits.
void InstanceHandoff::CheckCaption() {
    if (!window_)
        return;
    if (moved_)
        moved_();
    std::string commandLine;
    if (!ReceivedCommand(window_->windowTitle().toStdString(), commandLine))
        return;
    // Restored before the callback, so a CheckCaption that runs again from within received_ does
    // not find the same command.
    window_->setWindowTitle(savedCaption_);
    if (received_)
        received_(commandLine);
}

} // namespace zeltra
