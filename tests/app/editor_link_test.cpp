// The editor link over a real local socket: the command table, the reports of a real
// controller, untrusted peers (silent, too long, in pieces, not text), the socket's access,
// and the zeltra-link client.

#include "app/application.h"
#include "app/editor_link.h"
#include "chart/chart_loader.h"

#include "tests/support/engine_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait_for.h"

#include <QApplication>
#include <QDir>
#include <QLocalSocket>
#include <QProcess>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace zeltra {
namespace {

// The socket round trips need nothing more than a few seconds.
bool WaitFor(const std::function<bool()>& done, int ms = 5000) {
    // Peer gathers its replies in a readyRead handler, which runs while events are handled, so a
    // test has to wait through here before it looks at them. A false result means that the time
    // ran out first.
    return test::WaitFor(done, ms);
}

// Every command becomes one text in a single list, so a test compares the calls, their arguments
// and their order at once.
class FakeCommands final : public EditorCommands {
public:
    void Load(const std::string& path) override { calls.push_back("Load " + path); }
    void Stop() override { calls.push_back("Stop"); }
    void Seek(int32_t measure) override { calls.push_back("Seek " + std::to_string(measure)); }
    void Pause() override { calls.push_back("Pause"); }
    void Close() override { calls.push_back("Close"); }
    void Quit() override {
        calls.push_back("Quit");
        // Calling an empty std::function throws, and most tests set no handler. When one is set it
        // runs inside the command, so it sees the link as it stands at that moment.
        if (onQuit)
            onQuit();
    }
    std::vector<std::string> calls;
    std::function<void()> onQuit;
};

// An editor: writes bytes, collects the reply lines.
class Peer {
public:
    // The handler holds `this`, so a Peer has to stay at its address for as long as the socket
    // lives.
    explicit Peer(const QString& name) {
        socket.connectToServer(name);
        QObject::connect(&socket, &QLocalSocket::readyRead, [this] {
            // One read may hold several replies or part of one. After "POK\nPNE" the list gains
            // "POK", and "PNE" stays in the buffer until its line end arrives.
            buffer.append(socket.readAll());
            for (qsizetype end; (end = buffer.indexOf('\n')) >= 0;) {
                replies.push_back(buffer.left(end).toStdString());
                buffer.remove(0, end + 1);
            }
        });
    }
    void Write(const QByteArray& bytes) {
        socket.write(bytes);
        // Hands the bytes to the system now instead of at a later turn of the event loop, so that
        // separate calls can arrive as separate pieces.
        socket.flush();
    }
    bool WaitReplies(size_t count) {
        // Satisfied by more replies than asked for as well, so tests that must rule out extra ones
        // compare the whole list afterwards.
        return WaitFor([&] { return replies.size() >= count; });
    }
    bool Connected() const { return socket.state() == QLocalSocket::ConnectedState; }

    QLocalSocket socket;
    QByteArray buffer;
    std::vector<std::string> replies;
};

// The socket lies in the rig's own temporary folder, so a rig meets neither another test's link
// nor a player that is running.
struct LinkRig {
    explicit LinkRig(std::chrono::milliseconds idleLimit = EditorLinkServer::kIdleLimit)
        : link(log, idleLimit) {
        log.AddSink(&sink);
        name = QString::fromStdString((dir.path() / "zeltra-Player").string());
        // ASSERT_TRUE cannot be used in a constructor because it returns from the function, so the
        // result is kept for the test body to check.
        listening = link.Listen(commands, name);
    }
    // A connected editor, once the link has taken it.
    std::unique_ptr<Peer> Connect() {
        // Works only while a new client raises the count: with all places taken, or with another
        // client leaving meanwhile, the wait below would run out.
        const int before = link.ClientCount();
        auto peer = std::make_unique<Peer>(name);
        EXPECT_TRUE(WaitFor([&] { return link.ClientCount() > before; }));
        return peer;
    }
    bool Logged(const std::string& prefix) const {
        // rfind with position 0 matches at the start of a line and nowhere else, so callers need
        // not know how the message goes on.
        for (const std::string& line : sink.lines)
            if (line.rfind(prefix, 0) == 0)
                return true;
        return false;
    }

    // The order of the members matters: the link is built from the log and listens with the
    // commands, so both are declared before it and outlive it. The folder comes first and is thus
    // removed last.
    test::TempDir dir;
    Log log;
    CollectingLogSink sink;
    FakeCommands commands;
    EditorLinkServer link;
    QString name;
    bool listening = false;
};

TEST(EditorLink, CommandTable) {
    // Each case is followed by "LCLOSE", whose "POK" shows that nothing else came back.
    const struct {
        const char* message;
        std::vector<std::string> calls;
        std::vector<std::string> replies;
        // Read only for rows that expect a reply, since without one there is no moment at which
        // the message is known to be handled.
        bool linkedBeforeClose;
    } cases[] = {
        {"LLOAD /charts/a song.bms", {"Load /charts/a song.bms"}, {"POK"}, true},
        {"LLOAD", {"Load LLOAD"}, {"POK"}, true}, // no space: the whole text
        {"LSTOP", {"Stop"}, {"POK"}, true},
        {"LSEEK 5", {"Seek 5"}, {"POK"}, true},
        {"LSEEK  12abc", {"Seek 12"}, {"POK"}, true},
        {"LSEEK -3", {"Seek -3"}, {"POK"}, true},
        {"LSEEK x", {"Seek 0"}, {"POK"}, true},
        {"LSEEK", {"Seek 0"}, {"POK"}, true},
        {"LSEEK 99999999999", {"Seek 2147483647"}, {"POK"}, true},
        {"LPAUS", {"Pause"}, {"POK"}, true},
        {"LCLOSEX", {}, {"POK"}, true}, // not exactly LCLOSE
        {"Lanything", {}, {"POK"}, true},
        {"L", {}, {"POK"}, true},
        {"LQUIT", {"Quit"}, {}, true},
        {"LCLOSE", {"Close"}, {"POK"}, false},
        {"PLAY", {}, {}, false},
        {"POK", {}, {}, false},
        {"lstop", {}, {}, false},
        {"", {}, {}, false},
        {" LSTOP", {}, {}, false},
    };
    // A fresh rig for each row starts unlinked, so no row can pass on the link state that an
    // earlier one left.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        LinkRig rig;
        ASSERT_TRUE(rig.listening);
        bool linkedAtQuit = false;
        // LQUIT brings no reply to wait for, and the LCLOSE that follows ends the linked state, so
        // the state is noted from inside the command.
        rig.commands.onQuit = [&] { linkedAtQuit = rig.link.EditorLinked(); };
        auto peer = rig.Connect();
        peer->Write(QByteArray(c.message) + "\n");
        if (!c.replies.empty()) {
            ASSERT_TRUE(peer->WaitReplies(c.replies.size()));
            EXPECT_EQ(rig.link.EditorLinked(), c.linkedBeforeClose);
        }
        // Lines are handled in order, so the answer to this one proves that the message before it
        // is done. "LSTOP" ends with the calls Stop, Close and two POKs; "PLAY" ends with Close
        // and one POK.
        peer->Write("LCLOSE\n");
        ASSERT_TRUE(peer->WaitReplies(c.replies.size() + 1));
        auto replies = c.replies;
        replies.push_back("POK");
        auto calls = c.calls;
        calls.push_back("Close");
        EXPECT_EQ(peer->replies, replies);
        EXPECT_EQ(rig.commands.calls, calls);
        EXPECT_FALSE(rig.link.EditorLinked());
        if (std::string(c.message) == "LQUIT") {
            EXPECT_TRUE(linkedAtQuit);
        }
    }
}

TEST(EditorLink, ReportsGoToEveryClientWhileLinkedWhoeverLinkedIt) {
    LinkRig rig;
    ASSERT_TRUE(rig.listening);
    auto silent = rig.Connect(); // connects and never writes
    auto editor = rig.Connect();
    // Had this been sent, a PCLOSE would stand ahead of the POK in the silent client's list, which
    // is compared in full below.
    rig.link.ReportClose(); // not linked: nothing
    editor->Write("LSTOP\n");
    ASSERT_TRUE(editor->WaitReplies(1));
    // The silent client wrote nothing and still gets the POK: answers go to every client, not just
    // to the one that gave the command.
    ASSERT_TRUE(silent->WaitReplies(1));
    // The link state outlives the connection that set it.
    editor->socket.disconnectFromServer();
    // The link has to notice the departure first; the one client left is the silent one.
    ASSERT_TRUE(WaitFor([&] { return rig.link.ClientCount() == 1; }));
    EXPECT_TRUE(rig.link.EditorLinked());
    auto later = rig.Connect();
    rig.link.Send("PNEXT");
    rig.link.ReportClose();
    // Two lines here but three for the silent client, because this one connected after the POK had
    // gone out.
    ASSERT_TRUE(later->WaitReplies(2));
    EXPECT_EQ(later->replies, (std::vector<std::string>{"PNEXT", "PCLOSE"}));
    ASSERT_TRUE(silent->WaitReplies(3));
    EXPECT_EQ(silent->replies, (std::vector<std::string>{"POK", "PNEXT", "PCLOSE"}));
    EXPECT_EQ(rig.link.ItemText(), "PCLOSE");
}

TEST(EditorLink, WhenAllPlacesAreTakenANewClientTakesThePlaceOfTheOneSilentLongest) {
    LinkRig rig;
    ASSERT_TRUE(rig.listening);
    // Connect waits until each client is taken before the next one starts, so the index is also
    // the order of arrival.
    std::vector<std::unique_ptr<Peer>> peers;
    for (int i = 0; i < EditorLinkServer::kMaxClients; ++i)
        peers.push_back(rig.Connect());
    // The first has spoken; the seven after it never say a word.
    peers[0]->Write("LSTOP\n");
    // The reply shows that the link has counted this client as one that spoke, which has to be
    // settled before a ninth one comes.
    ASSERT_TRUE(peers[0]->WaitReplies(1));
    // Connect cannot serve here: a newcomer replaces a client, the count stays at the limit, and
    // its wait for a higher count would fail.
    const auto connectOne = [&] {
        auto peer = std::make_unique<Peer>(rig.name);
        EXPECT_TRUE(WaitFor([&] { return peer->Connected(); }));
        return peer;
    };

    // The oldest of those that never spoke makes room, not the one that did.
    auto editor = connectOne();
    ASSERT_TRUE(WaitFor([&] { return !peers[1]->Connected(); }));
    // This line is newer than the one from peers[0], which decides who has to go in the second
    // round.
    editor->Write("LSTOP\n");
    ASSERT_TRUE(editor->WaitReplies(1));
    EXPECT_TRUE(peers[0]->Connected());
    EXPECT_EQ(rig.link.ClientCount(), EditorLinkServer::kMaxClients);
    EXPECT_TRUE(rig.Logged("Link: all 8 places were taken"));

    // Once every one has spoken, the one whose last line is oldest goes.
    for (size_t i = 2; i < peers.size(); ++i)
        peers[i]->Write("\n");
    // An empty line is enough to count as having spoken. The last lines now run from peers[0], the
    // oldest, through the editor to peers[2] and those after it, so peers[0] is the next to go.
    ASSERT_TRUE(WaitFor([&] { return rig.link.SilentClientCount() == 0; }));
    auto next = connectOne();
    ASSERT_TRUE(WaitFor([&] { return !peers[0]->Connected(); }));
    next->Write("LSTOP\n");
    ASSERT_TRUE(next->WaitReplies(1));
    EXPECT_TRUE(editor->Connected());
    for (size_t i = 2; i < peers.size(); ++i)
        EXPECT_TRUE(peers[i]->Connected()) << i;
}

TEST(EditorLink, AClientThatSaysNothingIsLetGoAfterTheIdleLimitAndOneThatSpokeStays) {
    LinkRig rig(std::chrono::milliseconds(200));
    ASSERT_TRUE(rig.listening);
    auto editor = rig.Connect();
    editor->Write("LSTOP\n");
    ASSERT_TRUE(editor->WaitReplies(1));
    // Connected after the editor's line: once they are gone, its limit has passed too.
    auto silent = rig.Connect();
    auto unfinished = rig.Connect();
    // Bytes without a line end do not count as speaking, so this client is let go just like the
    // one that sent nothing.
    unfinished->Write("LST");
    ASSERT_TRUE(WaitFor([&] { return !silent->Connected() && !unfinished->Connected(); }));
    EXPECT_TRUE(rig.Logged("Link: a client that sent no line within 200 ms was disconnected"));
    EXPECT_TRUE(editor->Connected());
    EXPECT_EQ(rig.link.ClientCount(), 1);
    // And it is still served, the reports included.
    editor->Write("LSTOP\n");
    // The second POK shows that the editor's commands are still carried out after its own limit
    // has passed; the third line will be the report.
    ASSERT_TRUE(editor->WaitReplies(2));
    rig.link.Send("PNEXT");
    ASSERT_TRUE(editor->WaitReplies(3));
    EXPECT_EQ(editor->replies, (std::vector<std::string>{"POK", "POK", "PNEXT"}));
}

TEST(EditorLink, MessagesInPiecesAndSeveralAtOnce) {
    LinkRig rig;
    auto peer = rig.Connect();
    // The cuts fall inside a command word and between the CR and the LF. Joined, the pieces give
    // "LSEEK 7", "LSTOP" and "LLOAD /a b", with the CR dropped, and leave "LPA" open.
    for (const char* piece : {"LSE", "EK 7\r", "\nLST", "OP\r\nLLOAD /a b\nLPA"}) {
        peer->Write(piece);
        // The condition can never hold, so this is a plain pause of 20 ms that keeps events
        // running, and its result is of no interest.
        WaitFor([] { return false; }, 20); // let the piece arrive alone
    }
    ASSERT_TRUE(peer->WaitReplies(3));
    EXPECT_EQ(rig.commands.calls, (std::vector<std::string>{"Seek 7", "Stop", "Load /a b"}));
    // The unfinished "LPA" waits for its line end.
    peer->Write("US\n");
    ASSERT_TRUE(peer->WaitReplies(4));
    EXPECT_EQ(rig.commands.calls.back(), "Pause");
}

TEST(EditorLink, BadLinesAreIgnoredOrDropTheConnection) {
    // "LLOAD " takes 6 bytes, so the line is exactly at the limit. The CR LF added in the first
    // row does not count towards it, while one more x in the second row goes over.
    const std::string longest = "LLOAD " + std::string(kMaxEditorLineBytes - 6, 'x');
    const struct {
        const char* name;
        // The NUL row passes its length, 10, because the constructor would otherwise stop at the
        // NUL and lose the rest of the line.
        QByteArray bytes;
        bool connected;
        // The start of the expected log line; an empty text means that the log is not checked.
        const char* log;
        std::vector<std::string> calls;
    } cases[] = {
        {"longest line", QByteArray::fromStdString(longest + "\r\n"), true, "", {"Load"}},
        {"one byte more",
         QByteArray::fromStdString(longest + "x\n"),
         false,
         "Link: a line longer",
         {}},
        {"endless line",
         QByteArray(3 * kMaxEditorLineBytes, 'L'),
         false,
         "Link: a line longer",
         {}},
        {"not UTF-8", QByteArray("LLOAD \xff\xfe.bms\n"), true, "Link: a message that is not", {}},
        {"NUL", QByteArray("LLOAD a\0b\n", 10), true, "Link: a message holding a NUL", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LinkRig rig;
        auto peer = rig.Connect();
        peer->Write(c.bytes);
        if (c.connected) {
            // Still served afterwards.
            peer->Write("LSTOP\n");
            // The longest line is answered and so is LSTOP, which makes two replies. A line that
            // is ignored gets no reply, so LSTOP's is the only one.
            ASSERT_TRUE(peer->WaitReplies(c.calls.size() + 1));
            EXPECT_TRUE(peer->Connected());
        } else {
            // The endless row holds no line end at all, so the link has to drop the client on the
            // length received so far, not on a finished line.
            ASSERT_TRUE(WaitFor([&] { return !peer->Connected(); }));
            EXPECT_EQ(rig.link.ClientCount(), 0);
        }
        // Only the word before the first space is compared, which spares the long path. "Stop" has
        // no space: find gives npos and substr then keeps the whole text.
        std::vector<std::string> heads;
        for (const std::string& call : rig.commands.calls)
            heads.push_back(call.substr(0, call.find(' ')));
        auto calls = c.calls;
        if (c.connected)
            calls.push_back("Stop");
        EXPECT_EQ(heads, calls);
        if (*c.log) {
            EXPECT_TRUE(rig.Logged(c.log));
        }
    }
}

TEST(EditorLink, SocketIsTheUsersAloneAndAStaleOneIsReplaced) {
    LinkRig rig;
    ASSERT_TRUE(rig.listening);
    struct stat info {};
    // The name given to Listen is a full path, so the socket can be examined as a file.
    ASSERT_EQ(::stat(rig.name.toLocal8Bit().constData(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_uid, ::getuid());
    // The mask 077 keeps the bits of the group and of others: mode 0700 leaves 0 and passes, while
    // 0660 leaves 060 and fails.
    EXPECT_EQ(info.st_mode & 077, 0u) << std::oct << info.st_mode;

    // A second player of the user leaves the running one its link.
    FakeCommands other;
    // It writes to the rig's log, so its refusal can be found in the same sink.
    EditorLinkServer second(rig.log);
    EXPECT_FALSE(second.Listen(other, rig.name));
    EXPECT_TRUE(rig.Logged("Link: another player holds"));

    // A socket file that nothing listens on any more (a crash) is taken over.
    const std::string stale = (rig.dir.path() / "stale").string();
    // Binding creates the socket file, and closing the descriptor does not remove it. That leaves
    // what a crashed player would: a file with no listener behind it.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path is a short fixed array; snprintf keeps within it and ends the text with a NUL.
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", stale.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    EditorLinkServer third(rig.log);
    EXPECT_TRUE(third.Listen(other, QString::fromStdString(stale)));
}

TEST(EditorLink, DefaultNameHoldsServiceTopicAndUser) {
    const QString name = EditorLinkSocketName();
    // The leading slash shows that the name sits in a folder, and the user id at its end keeps the
    // names of two users apart.
    EXPECT_TRUE(name.endsWith(QStringLiteral("/zeltra-Player-") + QString::number(::getuid())))
        << name.toStdString();
}

// At 120 beats a minute a measure of four beats lasts 4 x 500 = 2000 ms. Measures count from 0, so
// the note in measure 2 starts at 4000 ms, the number the test expects after PLENGTH.
constexpr const char* kChart = "#TITLE Song\r\n#BPM 120\r\n#WAV01 a.wav\r\n"
                               "#00111:01\r\n#00211:01\r\n";

// The player's own commands and a real controller on headless ports: the replies in order.
struct ControllerLinkRig : test::EngineRig {
    class View final : public ControllerView {
    public:
        void SetTransportEnabled(TransportButton, bool) override {}
        void SetPlayPicture(int) override {}
        void SetSeekRange(int16_t, int16_t) override {}
        int16_t SeekBarValue() override { return 0; }
        void SetSeekBarValue(int16_t) override {}
        void FocusDrawingArea() override {}
        void FocusDebugBox() override {}
        std::string ChooseChartFile() override { return {}; }
        void UpdateSongInfo() override {}
        void ClearSongInfo() override {}
        void Curtitle(const std::string&) override {}
        void CloseMainWindow() override {}
    };
    // Keeps no time of its own: it notes whether the controller wants ticks, and the test calls
    // TimerTick itself when the play is to run.
    class Timer final : public RequestTimer {
    public:
        void Enable() override { enabled = true; }
        void Disable() override { enabled = false; }
        bool enabled = false;
    };

    ControllerLinkRig() {
        options.DEMOMode = true;
        options.DontWait = true;
        options.Sleep = 0;
        name = QString::fromStdString((loaded.dir.path() / "link").string());
    }

    // Members are built in the order they are declared, so the ports have to stand before the
    // controller that receives them, and the controller before the commands that drive it.
    View view;
    Timer timer;
    ManualTimer nextTimer;
    NoPlayList list;
    EditorLinkServer link{log};
    PlayController controller{
        session,
        ControllerPorts{view, timer, nextTimer, list, link, [this](const std::string& path) {
                            // Each load gets a new context over the rig's one chart and session,
                            // so a test finds what was loaded in `chart`.
                            ChartLoadContext context{chart, log, loaded.resources, {}, &session};
                            return LoadChart(context, path);
                        }}};
    bool closed = false;
    // The callback is what LQUIT ends in: it marks the rig as closed and sends PCLOSE, where a
    // main window would close.
    ApplicationEditorCommands commands{controller, session, [this] {
                                           closed = true;
                                           link.ReportClose();
                                       }};
    QString name;
};

TEST(EditorLink, LoadPlaySeekAndQuitThroughTheController) {
    ControllerLinkRig rig;
    ASSERT_TRUE(rig.link.Listen(rig.commands, rig.name));
    const std::string path = rig.loaded.dir.Write("song.bms", kChart);
    Peer peer(rig.name);
    peer.Write(QByteArray::fromStdString("LLOAD " + path + "\n"));
    ASSERT_TRUE(peer.WaitReplies(1));
    // The load command does not play by itself. It asks for a stop and switches the timer on, and
    // the play starts with the next tick.
    EXPECT_TRUE(rig.session.flags.StopRequest);
    ASSERT_TRUE(rig.timer.enabled);
    // Returns after the play is over, so PLENGTH and PNEXT have both been sent by then and the
    // wait below only has to collect them.
    rig.controller.TimerTick(); // the play runs to its end
    ASSERT_TRUE(peer.WaitReplies(3));
    EXPECT_EQ(peer.replies, (std::vector<std::string>{"POK", "PLENGTH 4000", "PNEXT"}));
    EXPECT_EQ(rig.chart.header.ChartPath, path);

    // Measure 1 starts at 192; measure 9 lies beyond the chart.
    peer.Write("LSEEK 1\nLSEEK 9\nLPAUS\nLQUIT\n");
    // Three lines from before, a POK each for the two seeks and the pause, and the PCLOSE that
    // LQUIT brings instead of a POK.
    ASSERT_TRUE(peer.WaitReplies(7));
    EXPECT_EQ(std::vector<std::string>(peer.replies.begin() + 3, peer.replies.end()),
              (std::vector<std::string>{"POK", "POK", "POK", "PCLOSE"}));
    // Still the position from LSEEK 1: the seek to measure 9 is answered with POK too, but it is
    // refused and moves nothing.
    EXPECT_EQ(rig.session.clock.CurrentPosition, 192);
    EXPECT_EQ(std::count(rig.sink.lines.begin(), rig.sink.lines.end(), "Err: Range over"), 1);
    EXPECT_EQ(rig.window.caption, kPauseCaption);
    EXPECT_TRUE(rig.closed);
}

TEST(EditorLink, DrivesTheRealPlayer) {
    test::TempDir dir;
    Application app;
    app.Session().options.DontWait = true;
    app.Start(std::string());
    // Declared after the application, so the link and the commands are gone before the session,
    // log and controller they use.
    EditorLinkServer link(app.Session().ports.log);
    ApplicationEditorCommands commands(app.Controller(), app.Session(),
                                       [&] { app.Window().close(); });
    const QString name = QString::fromStdString((dir.path() / "link").string());
    ASSERT_TRUE(link.Listen(commands, name));
    const std::string path = dir.Write("song.bms", kChart);
    Peer peer(name);
    peer.Write(QByteArray::fromStdString("LLOAD " + path + "\nLPAUS\n"));
    ASSERT_TRUE(peer.WaitReplies(2));
    EXPECT_EQ(app.Window().windowTitle().toStdString(), kPauseCaption);
    // The play runs inside the play timer's tick; a timer there sends the stop mid-play.
    bool playedWhenStopped = false;
    // The callback refers to locals of this test, so the wait that follows has to last until it
    // has fired.
    QTimer::singleShot(200, [&] {
        playedWhenStopped = app.Session().flags.Playing;
        peer.Write("LSTOP\n");
    });
    // The reply alone does not show that the play is over, because LSTOP is handled while the play
    // is still running further up the stack. The wait therefore also asks for Playing to be
    // cleared.
    ASSERT_TRUE(WaitFor([&] { return peer.replies.size() >= 3 && !app.Session().flags.Playing; }));
    EXPECT_TRUE(playedWhenStopped);
    EXPECT_EQ(app.Session().chart.header.ChartPath, path);
    peer.Write("LQUIT\n");
    ASSERT_TRUE(WaitFor([&] { return !app.Window().isVisible(); }));
}

// The client beside the player, run against a link of this test.
TEST(EditorLink, ClientExitCodesAndReplies) {
    const QString program = QStringLiteral(ZELTRA_BINARY_DIR "/app/zeltra-link");
    if (!QFile::exists(program))
        GTEST_SKIP() << "zeltra-link is not built";
    LinkRig rig;
    ASSERT_TRUE(rig.listening);
    // A path in the rig's folder at which nothing listens, for the row in which the client cannot
    // connect.
    const QString missing = QString::fromStdString((rig.dir.path() / "none").string());
    const struct {
        QStringList arguments;
        // In these rows 1 goes with a socket that cannot be reached and 64 with arguments the
        // client turns down before anything reaches the link.
        int exitCode;
        const char* output;
        // Empty means that no command may arrive. In the load row the separate words "a" and
        // "b.bms" come out as one path with a space between them.
        std::string call;
    } cases[] = {
        {{"--socket", rig.name, "LSTOP"}, 0, "POK\n", "Stop"},
        // A relative path is made whole against the client's folder.
        {{"--socket", rig.name, "load", "a", "b.bms"},
         0,
         "POK\n",
         "Load " + QDir::currentPath().toStdString() + "/a b.bms"},
        {{"--socket", rig.name, "--until", "POK", "seek", "3"}, 0, "POK\n", "Seek 3"},
        {{"--socket", missing, "LSTOP"}, 1, "", ""},
        {{"--socket", rig.name}, 64, "", ""},
        {{"--socket", rig.name, "PLAY"}, 64, "", ""},
        {{"--socket", rig.name, "LLOAD"}, 64, "", ""},
        {{"--socket", rig.name, "--bogus", "LSTOP"}, 64, "", ""},
        {{"--socket", rig.name, "--watch", "LSTOP"}, 64, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        // All rows share one rig, so the calls of the row before have to go first.
        rig.commands.calls.clear();
        QProcess process;
        process.start(program, c.arguments);
        ASSERT_TRUE(process.waitForStarted());
        // A blocking waitForFinished would hold up this thread's events, which the link needs to
        // answer the client. The limit is longer because a whole program has to start.
        ASSERT_TRUE(WaitFor([&] { return process.state() == QProcess::NotRunning; }, 10000));
        EXPECT_EQ(process.exitCode(), c.exitCode);
        EXPECT_EQ(process.readAllStandardOutput().toStdString(), c.output);
        if (c.call.empty()) {
            EXPECT_TRUE(rig.commands.calls.empty());
        } else {
            EXPECT_EQ(rig.commands.calls, std::vector<std::string>{c.call});
        }
    }
}

// --watch says one empty line, so the player keeps it however long nothing happens.
TEST(EditorLink, TheClientsWatchOutlastsTheIdleLimit) {
    const QString program = QStringLiteral(ZELTRA_BINARY_DIR "/app/zeltra-link");
    if (!QFile::exists(program))
        GTEST_SKIP() << "zeltra-link is not built";
    LinkRig rig(std::chrono::milliseconds(200));
    ASSERT_TRUE(rig.listening);
    QProcess watch;
    watch.start(program, {"--socket", rig.name, "--watch"});
    // Both halves are needed: the silent count is also 0 before anyone has connected, and a count
    // of one client does not yet show that its empty line has come.
    ASSERT_TRUE(WaitFor(
        [&] { return rig.link.ClientCount() == 1 && rig.link.SilentClientCount() == 0; }, 10000));
    // Connected after the watcher spoke: once it is let go, the watcher's limit has passed too.
    auto silent = rig.Connect();
    ASSERT_TRUE(WaitFor([&] { return !silent->Connected(); }));
    EXPECT_EQ(rig.link.ClientCount(), 1);
    rig.link.Send("PNEXT");
    QByteArray out;
    // Each read returns only what is new, so the output is added up until the whole line is there.
    EXPECT_TRUE(WaitFor([&] {
        out += watch.readAllStandardOutput();
        return out == "PNEXT\n";
    }));
    // A report does not end the watch, so the process has to be killed here and waited for before
    // its QProcess goes.
    EXPECT_EQ(watch.state(), QProcess::Running);
    watch.kill();
    watch.waitForFinished();
}

} // namespace
} // namespace zeltra
