/*
 * Tests how a later instance passes its command line to the one already running, through a local
 * socket. The running side claims the socket, puts an accepted line into its window caption and
 * takes it from there in CheckCaption. The sender blocks while the answer has to come from this
 * thread's event loop, so Send runs it in a second thread and pumps events meanwhile. A message is
 * the window handle, a space, a byte count, a line feed and that many bytes of text. Several tests
 * build bare sockets to play a peer that crashed, hangs or is full.
 */
#include "app/instance_handoff.h"

#include "app/command_line.h"
#include "tests/support/temp_dir.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <memory>
#include <ostream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace zeltra {

// Failures name the result.
void PrintTo(HandoffResult result, std::ostream* out) {
    // Indexed by the enum's value, so the names must stand in the order of HandoffResult, and a
    // new result needs its name here or the lookup runs past the end.
    static const char* const kNames[] = {"Delivered", "NoWindow", "TooLong",
                                         "OtherUser", "NoAnswer", "NotTaken"};
    *out << kNames[static_cast<int>(result)];
}

namespace {

// Runs the event loop until `done` holds; a generous bound only keeps a broken build from
// hanging, nothing is timed.
template <typename Done> bool PumpUntil(Done done) {
    QDeadlineTimer bound(10000);
    while (!done() && !bound.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// The later instance, in a thread of its own: it waits for an answer that only this thread's
// events can give.
HandoffResult Send(const QString& name, const std::string& handle, const std::string& line,
                   int timeoutMs = kHandoffTimeoutMs) {
    // launch::async is needed: a deferred call would not start before get(), and wait_for would
    // never report it as ready. The lambda copies its arguments, so the thread holds no references
    // to them.
    auto result =
        std::async(std::launch::async, [=] { return SendHandoff(name, handle, line, timeoutMs); });
    // Its own deadline ends it; this bound only keeps a broken build from hanging.
    PumpUntil(
        [&] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    return result.get();
}

// A first instance that has claimed its socket and serves a window. The members build on each
// other in order: dir gives name, and name gives first. As the first member, dir is destroyed
// last.
class InstanceHandoffTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.setWindowTitle(QStringLiteral("Before - Zeltrix v0.26 release"));
        ASSERT_EQ(first.Claim(), InstanceRole::First);
        handle = WindowHandleText(window);
        // Messages must carry this handle to be taken. One callback counts its calls in moves, the
        // other collects the command lines.
        first.Serve(
            window, handle, [this] { ++moves; },
            [this](const std::string& line) { received.push_back(line); });
    }

    std::string Caption() const { return window.windowTitle().toStdString(); }

    test::TempDir dir;
    QString name = QString::fromStdString((dir.path() / "zeltra.instance").string());
    InstanceHandoff first{name};
    QWidget window;
    std::string handle;
    int moves = 0;
    std::vector<std::string> received;
};

TEST_F(InstanceHandoffTest, SecondInstanceHandsItsCommandLineToTheFirst) {
    struct stat info {};
    ASSERT_EQ(::stat(name.toLocal8Bit().constData(), &info), 0);
    // 077 masks the bits for group and others: 0700 leaves 0, while 0755 would leave 055.
    EXPECT_EQ(info.st_mode & 077, 0u) << "the socket is for this user only";

    InstanceHandoff second(name);
    EXPECT_EQ(second.Claim(), InstanceRole::Second);
    EXPECT_FALSE(second.Listening());

    const auto tempDat = dir.path() / kHandoffFileName;
    ASSERT_TRUE(WriteHandoffFile(tempDat, handle));
    const std::string line = "-W- \"/songs/my song.bms\" -Q+";
    ASSERT_EQ(Send(name, ReadHandoffFile(tempDat), line), HandoffResult::Delivered);
    ASSERT_TRUE(PumpUntil([&] { return Caption() == "ReceiveCommand: " + line; })) << Caption();

    // Strips the "ReceiveCommand: " prefix, gives the rest to the callback and puts the old
    // caption back.
    first.CheckCaption();
    EXPECT_EQ(received, std::vector<std::string>{line});
    EXPECT_EQ(Caption(), "Before - Zeltrix v0.26 release");
    EXPECT_EQ(moves, 1);
    // Taken once: the next tick finds the caption it had before.
    first.CheckCaption();
    EXPECT_EQ(received.size(), 1u);
    EXPECT_EQ(ParseCommandLine(received[0]).actions.size(), 5u);
}

TEST_F(InstanceHandoffTest, UntrustedMessagesAreDroppedAndTheServerGoesOn) {
    const std::string h = handle;
    // h + " 2\n-S" would be taken; the rows depart from that form. In the NUL and non-UTF-8 rows
    // the count is right, 3 and 2 bytes, so the content alone gets them dropped. The two huge
    // counts come without any text, so they have to be refused from the header.
    const std::string cases[] = {
        "9" + h + " 2\n-S", // another window: a stale temp.dat
        "garbage without an end of line, longer than any header could ever be......",
        h + "\n-S",                               // no count
        h + " 2x\n-S",                            // count not a number
        h + " -2\n-S",                            // negative count
        h + " 300000\n",                          // beyond the limit
        h + " 99999999999999999999999\n",         // beyond any number
        h + " 2\n-S-and-more",                    // more than announced
        h + " 3\na" + std::string(1, '\0') + "b", // NUL
        h + " 2\n\xff\xfe",                       // not UTF-8
        std::string(1 << 20, 'x'),                // endless
    };
    for (const std::string& message : cases) {
        QLocalSocket client;
        client.connectToServer(name);
        ASSERT_TRUE(client.waitForConnected(5000));
        client.write(QByteArray::fromStdString(message));
        // Both ends live in this thread: the pump lets the server read and hang up, and lets the
        // client notice it.
        EXPECT_TRUE(PumpUntil([&] { return client.state() == QLocalSocket::UnconnectedState; }))
            << message.substr(0, 40);
        EXPECT_EQ(Caption(), "Before - Zeltrix v0.26 release") << message.substr(0, 40);
    }
    // A stale temp.dat: the running one answers, but does not take it.
    EXPECT_EQ(Send(name, "9" + handle, "-S"), HandoffResult::NotTaken);
    EXPECT_EQ(Caption(), "Before - Zeltrix v0.26 release");
    ASSERT_EQ(Send(name, handle, "-S"), HandoffResult::Delivered);
    EXPECT_EQ(Caption(), "ReceiveCommand: -S");
}

TEST_F(InstanceHandoffTest, SilentAndUnfinishedClientsNeverBlockTheHandOff) {
    // 50 ms until the server lets a quiet client go, so the wait at the end stays short.
    first.SetReadTimeout(50);
    QLocalSocket silent;
    QLocalSocket unfinished;
    for (QLocalSocket* client : {&silent, &unfinished}) {
        client->connectToServer(name);
        ASSERT_TRUE(client->waitForConnected(5000));
    }
    // Ten bytes announced, three sent: the server has to wait for the rest without holding up the
    // next sender.
    unfinished.write(QByteArray::fromStdString(handle + " 10\nabc"));
    QCoreApplication::processEvents();

    ASSERT_EQ(Send(name, handle, "a.bms"), HandoffResult::Delivered);
    EXPECT_EQ(Caption(), "ReceiveCommand: a.bms");
    // Both are let go in the end.
    EXPECT_TRUE(PumpUntil([&] {
        return silent.state() == QLocalSocket::UnconnectedState &&
               unfinished.state() == QLocalSocket::UnconnectedState;
    }));
}

TEST_F(InstanceHandoffTest, ASenderThatGaveUpIsNotServedBehindItsBack) {
    // Records each caption change, since a caption that was put up and then replaced would not
    // show in a look at the end.
    std::vector<QString> captions;
    QObject::connect(&window, &QWidget::windowTitleChanged,
                     [&](const QString& caption) { captions.push_back(caption); });
    // Its whole message is there, but it went away before this instance could answer: it has
    // told its user that nothing was handed over.
    QLocalSocket gaveUp;
    gaveUp.connectToServer(name);
    ASSERT_TRUE(gaveUp.waitForConnected(5000));
    gaveUp.write(QByteArray::fromStdString(handle + " 5\na.bms"));
    ASSERT_TRUE(gaveUp.waitForBytesWritten(5000));
    // No events ran since the connect, so the server has not seen this client yet. The kernel
    // holds the connection and its bytes, and the server will find a full message from a peer that
    // is gone.
    gaveUp.abort();
    ASSERT_EQ(Send(name, handle, "b.bms"), HandoffResult::Delivered);
    EXPECT_EQ(captions, std::vector<QString>{QStringLiteral("ReceiveCommand: b.bms")});
}

TEST(InstanceClaim, SocketLeftByACrashDoesNotStopTheNextStart) {
    test::TempDir dir;
    const std::string path = (dir.path() / "zeltra.instance").string();
    // A socket file nobody listens on, as a killed instance leaves it.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // One byte must stay free: copy() writes no terminating NUL, and the zeroed address supplies
    // it.
    ASSERT_LT(path.size(), sizeof address.sun_path);
    path.copy(address.sun_path, path.size());
    // bind() creates the socket file. Without listen() a connect is refused, and closing the
    // descriptor leaves the file in place.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);

    InstanceHandoff next(QString::fromStdString(path));
    EXPECT_EQ(next.Claim(), InstanceRole::First);
    EXPECT_TRUE(next.Listening());
    InstanceHandoff later(QString::fromStdString(path));
    EXPECT_EQ(later.Claim(), InstanceRole::Second);
}

TEST(InstanceClaim, NoAnswerMeansNoHandOff) {
    test::TempDir dir;
    const QString name = QString::fromStdString((dir.path() / "none.instance").string());
    EXPECT_EQ(SendHandoff(name, "1", "-S", 200), HandoffResult::NoAnswer);
    // The handle and the length are judged ahead of the connection: nobody listens here, yet the
    // result is not NoAnswer.
    EXPECT_EQ(SendHandoff(name, "not a handle", "-S"), HandoffResult::NoWindow);
    EXPECT_EQ(SendHandoff(name, "", "-S"), HandoffResult::NoWindow);
    EXPECT_EQ(SendHandoff(name, "1", std::string(kMaxHandoffBytes + 1, 'a')),
              HandoffResult::TooLong);
}

// A socket of this user that does not take the message: the later instance knows, within its
// deadline, and says why.
TEST(InstanceHandoffFailure, AHandOffThatIsNotTakenSaysSo) {
    const struct {
        const char* name;
        std::function<void(QLocalSocket&)> server; // what it does with a connection
        HandoffResult result;
    } cases[] = {
        {"accepts and never reads", [](QLocalSocket&) {}, HandoffResult::NoAnswer},
        {"reads and lets go", [](QLocalSocket& s) { s.abort(); }, HandoffResult::NotTaken},
        {"answers something else",
         [](QLocalSocket& s) {
             s.write("NO\n");
             s.flush();
         },
         HandoffResult::NotTaken},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const QString name = QString::fromStdString((dir.path() / "hung.instance").string());
        QLocalServer server;
        ASSERT_TRUE(server.listen(name));
        QObject::connect(&server, &QLocalServer::newConnection, [&] {
            while (QLocalSocket* socket = server.nextPendingConnection())
                QObject::connect(socket, &QLocalSocket::readyRead, [&c, socket] {
                    // Acts once a header can be there: for handle "1" and the 8 bytes of "-S
                    // a.bms" it is "1 8\n", 4 bytes.
                    if (socket->bytesAvailable() >= 4)
                        c.server(*socket);
                });
        });
        EXPECT_EQ(Send(name, "1", "-S a.bms", 300), c.result);
    }
    EXPECT_NE(HandoffFailureText(HandoffResult::NoAnswer, 300).find("did not answer within 300"),
              std::string::npos);
}

TEST(InstanceHandoffFailure, AFullBacklogIsNoAnswer) {
    test::TempDir dir;
    const std::string path = (dir.path() / "full.instance").string();
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof address.sun_path);
    path.copy(address.sun_path, path.size());
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 0), 0);
    // Nothing accepts: connect until the queue takes no more.
    std::vector<int> queued;
    for (int i = 0; i < 64; ++i) {
        // Non-blocking, because a blocking connect would wait for room in the full queue instead
        // of failing with EAGAIN.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
        // Stored before the connect, so the descriptor whose connect fails is closed at the end
        // too.
        queued.push_back(fd);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            break;
    }
    // errno still comes from the connect that ended the loop; a call put in between could change
    // it.
    ASSERT_EQ(errno, EAGAIN) << "the queue never filled";
    EXPECT_EQ(SendHandoff(QString::fromStdString(path), "1", "a.bms", 300),
              HandoffResult::NoAnswer);
    for (int fd : queued)
        ::close(fd);
    ::close(listener);
}

TEST(InstanceHandoffFile, HoldsTheHandleAsItsOnlyLine) {
    test::TempDir dir;
    const auto file = dir.path() / kHandoffFileName;
    ASSERT_TRUE(WriteHandoffFile(file, "123"));
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "123\r\n");
    // A crash's leftover is simply overwritten.
    ASSERT_TRUE(WriteHandoffFile(file, "77"));
    EXPECT_EQ(ReadHandoffFile(file), "77");

    struct Case {
        std::string content;
        std::string handle;
    };
    // Reading takes the first line, with or without its line end, and accepts digits alone. An
    // empty first line gives "" even if a number follows, and so do 21 digits, more than a 64-bit
    // value can have.
    const Case cases[] = {
        {"42\r\n", "42"},
        {"42\nrest", "42"},
        {"42", "42"},
        {"", ""},
        {"\r\n42\r\n", ""},
        {"4x2\r\n", ""},
        {std::string(21, '9') + "\r\n", ""},
        {std::string(100000, '1'), ""},
    };
    for (const Case& c : cases) {
        dir.Write("case.dat", c.content);
        EXPECT_EQ(ReadHandoffFile(dir.path() / "case.dat"), c.handle) << c.content.substr(0, 30);
    }
    // A missing file also reads as "", which SendHandoff answers with NoWindow.
    EXPECT_EQ(ReadHandoffFile(dir.path() / "missing.dat"), "");
}

// An absolute path with the user's ID in it, so that two users of one machine get separate
// sockets.
TEST(InstanceSocket, NameHoldsProgramAndUser) {
    const QString name = InstanceSocketName(QStringLiteral("zeltra"));
    EXPECT_TRUE(name.startsWith(QLatin1Char('/')));
    EXPECT_TRUE(name.endsWith(QStringLiteral("/zeltra-%1.instance").arg(::getuid())))
        << name.toStdString();
}

} // namespace
} // namespace zeltra
