/*
 * Checks how a second start of the program hands its command line to the one already running. The
 * first instance claims a local socket and serves it for a window whose handle it writes to a
 * file; the second fails to become first, reads the handle and sends its line over the socket. The
 * line then waits as the window's caption until TimMoved takes it, puts the old caption back and
 * passes the line on. The server lives in the test's own thread, so the tests must pump events for
 * it to act.
 */
#include "app/instance_handoff.h"

#include "app/command_line.h"
#include "tests/support/temp_dir.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace zeltra {
namespace {

// Runs the event loop until `done` holds; a generous bound only keeps a broken build from
// hanging, nothing is timed.
template <typename Done> bool PumpUntil(Done done) {
    // Ten seconds in total, with each round waiting at most 10 ms for events.
    QDeadlineTimer bound(10000);
    while (!done() && !bound.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Asked once more, so that a condition met in the last round still counts; false means that
    // the time ran out.
    return done();
}

class InstanceHandoffTest : public ::testing::Test {
protected:
    // The order matters: the name is claimed before it is served, and the handle that Serve
    // receives is taken from the window first.
    void SetUp() override {
        window.setWindowTitle(QStringLiteral("Before - Zeltrix v0.26 release"));
        ASSERT_EQ(first.Claim(), InstanceRole::First);
        handle = WindowHandleText(window);
        first.Serve(
            window, handle, [this] { ++moves; },
            [this](const std::string& line) { received.push_back(line); });
    }

    std::string Caption() const { return window.windowTitle().toStdString(); }

    test::TempDir dir;
    // A full path in the test's own folder keeps the socket apart from a running program and from
    // other tests.
    QString name = QString::fromStdString((dir.path() / "zeltra.instance").string());
    // Members are built in the order declared, so `name`, and `dir` before it, must stay above
    // this one.
    InstanceHandoff first{name};
    QWidget window;
    std::string handle;
    int moves = 0;
    std::vector<std::string> received;
};

TEST_F(InstanceHandoffTest, SecondInstanceHandsItsCommandLineToTheFirst) {
    struct stat info {};
    ASSERT_EQ(::stat(name.toLocal8Bit().constData(), &info), 0);
    // The mask 077 picks the permission bits of the group and of others; all of them must be off.
    EXPECT_EQ(info.st_mode & 077, 0u) << "the socket is for this user only";

    InstanceHandoff second(name);
    EXPECT_EQ(second.Claim(), InstanceRole::Second);
    EXPECT_FALSE(second.Listening());

    const auto tempDat = dir.path() / kHandoffFileName;
    ASSERT_TRUE(WriteHandoffFile(tempDat, handle));
    const std::string line = "-W- \"/songs/my song.bms\" -Q+";
    // The handle is read back from the file and not taken from the fixture, so the file's round
    // trip is covered too.
    ASSERT_TRUE(SendHandoff(name, ReadHandoffFile(tempDat), line));
    ASSERT_TRUE(PumpUntil([&] { return Caption() == "ReceiveCommand: " + line; })) << Caption();

    // This one call delivers the line, restores the caption and reports the move.
    first.TimMoved();
    EXPECT_EQ(received, std::vector<std::string>{line});
    EXPECT_EQ(Caption(), "Before - Zeltrix v0.26 release");
    EXPECT_EQ(moves, 1);
    // Taken once: the next tick finds the caption it had before.
    first.TimMoved();
    EXPECT_EQ(received.size(), 1u);
    EXPECT_EQ(ParseCommandLine(received[0]).actions.size(), 5u);
}

TEST_F(InstanceHandoffTest, UntrustedMessagesAreDroppedAndTheServerGoesOn) {
    const std::string h = handle;
    // A good message is the handle, a space, the number of bytes, a line end and then just that
    // many bytes, such as the handle with " 2\n-S". Each case breaks one part of this. The NUL is
    // added as a std::string of one character, because inside a plain literal it would end the
    // text early.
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
        // The server closing the connection shows that it has finished with the message, so the
        // caption can be checked right after.
        EXPECT_TRUE(PumpUntil([&] { return client.state() == QLocalSocket::UnconnectedState; }))
            << message.substr(0, 40);
        EXPECT_EQ(Caption(), "Before - Zeltrix v0.26 release") << message.substr(0, 40);
    }
    ASSERT_TRUE(SendHandoff(name, handle, "-S"));
    EXPECT_TRUE(PumpUntil([&] { return Caption() == "ReceiveCommand: -S"; }));
}

TEST_F(InstanceHandoffTest, SilentAndUnfinishedClientsNeverBlockTheHandOff) {
    // Short, so that both clients are let go well within PumpUntil's ten seconds.
    first.SetReadTimeout(50);
    QLocalSocket silent;
    QLocalSocket unfinished;
    for (QLocalSocket* client : {&silent, &unfinished}) {
        client->connectToServer(name);
        ASSERT_TRUE(client->waitForConnected(5000));
    }
    // Announces 10 bytes but sends 3, which leaves the server waiting for the other 7.
    unfinished.write(QByteArray::fromStdString(handle + " 10\nabc"));
    QCoreApplication::processEvents();

    ASSERT_TRUE(SendHandoff(name, handle, "a.bms"));
    EXPECT_TRUE(PumpUntil([&] { return Caption() == "ReceiveCommand: a.bms"; }));
    // Both are let go in the end.
    EXPECT_TRUE(PumpUntil([&] {
        return silent.state() == QLocalSocket::UnconnectedState &&
               unfinished.state() == QLocalSocket::UnconnectedState;
    }));
}

TEST(InstanceClaim, SocketLeftByACrashDoesNotStopTheNextStart) {
    test::TempDir dir;
    const std::string path = (dir.path() / "zeltra.instance").string();
    // A socket file nobody listens on, as a killed instance leaves it.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Strictly less, to leave room for the NUL at the end; `address` starts zeroed, so the copied
    // path is terminated.
    ASSERT_LT(path.size(), sizeof address.sun_path);
    path.copy(address.sun_path, path.size());
    // bind creates the socket file, and closing the descriptor does not remove it. As listen is
    // never called, connecting to it is refused.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);

    InstanceHandoff next(QString::fromStdString(path));
    EXPECT_EQ(next.Claim(), InstanceRole::First);
    EXPECT_TRUE(next.Listening());
    // `next` is still alive and listening here, so the same path now counts as taken.
    InstanceHandoff later(QString::fromStdString(path));
    EXPECT_EQ(later.Claim(), InstanceRole::Second);
}

TEST(InstanceClaim, NoAnswerMeansNoHandOff) {
    test::TempDir dir;
    const QString name = QString::fromStdString((dir.path() / "none.instance").string());
    EXPECT_FALSE(SendHandoff(name, "1", "-S"));
    EXPECT_FALSE(SendHandoff(name, "not a handle", "-S"));
}

TEST(InstanceHandoffFile, HoldsTheHandleAsItsOnlyLine) {
    test::TempDir dir;
    const auto file = dir.path() / kHandoffFileName;
    ASSERT_TRUE(WriteHandoffFile(file, "123"));
    std::ifstream in(file, std::ios::binary);
    // Compared byte for byte, so the CR LF line end is part of the file's format.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "123\r\n");
    // A crash's leftover is simply overwritten.
    ASSERT_TRUE(WriteHandoffFile(file, "77"));
    // The second handle is shorter on purpose: if the old content were not cut off, "77" written
    // over "123" would leave a stray digit or line end behind.
    EXPECT_EQ(ReadHandoffFile(file), "77");

    struct Case {
        std::string content;
        std::string handle;
    };
    // Only the first line counts, with or without a line end, and it must be all digits. An empty
    // first line gives "" even when "42" follows, and 21 nines are more than a 64-bit number can
    // hold.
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
    EXPECT_EQ(ReadHandoffFile(dir.path() / "missing.dat"), "");
}

// The user id in the name gives each user of one machine a socket of their own.
TEST(InstanceSocket, NameHoldsProgramAndUser) {
    const QString name = InstanceSocketName(QStringLiteral("zeltra"));
    EXPECT_TRUE(name.startsWith(QLatin1Char('/')));
    EXPECT_TRUE(name.endsWith(QStringLiteral("/zeltra-%1.instance").arg(::getuid())))
        << name.toStdString();
}

} // namespace
} // namespace zeltra
