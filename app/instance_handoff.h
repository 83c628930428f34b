#pragma once
// One running instance per user. The first instance listens on a per-user local socket and
// writes its main window handle into "temp.dat"; a later instance finds the socket answering,
// sends the handle from "temp.dat" with its command line, and ends. The first instance puts
// "ReceiveCommand: " + that command line into its caption, and its 500-ms timer captionTimer takes
// it from there, so everything after the caption behaves the same as a command line typed at
// start-up.
//
// Wire format, one message per connection: "<window handle> <byte count>\n" followed by that
// many bytes of UTF-8; the running instance answers "OK\n" once the command line is in its
// caption, so a later instance knows whether it was taken. The peer is untrusted: the header is
// bounded, the body is limited to kMaxHandoffBytes, a connection that stays incomplete is
// dropped after a timeout, and a peer of another user is refused on both sides. UI thread only.

#include <QLocalServer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <string>

class QWidget;

namespace zeltra {

inline constexpr char kHandoffFileName[] = "temp.dat";
inline constexpr qint64 kMaxHandoffBytes = 256 * 1024;
inline constexpr int kCaptionCheckIntervalMs = 500;

// The per-user socket of `program`: in $XDG_RUNTIME_DIR when it is the user's private folder,
// else in the temporary folder; the name holds the program and the user id.
QString InstanceSocketName(const QString& program);

// "temp.dat": the handle as its only line, ended by CR LF. Written whole or not at all.
bool WriteHandoffFile(const std::filesystem::path& file, const std::string& handle);
// The handle in the first line of `file`; empty when the file is missing or the line is not a
// decimal number of at most 20 digits.
std::string ReadHandoffFile(const std::filesystem::path& file);

// The decimal handle of the window, as written into "temp.dat".
std::string WindowHandleText(QWidget& window);

inline constexpr int kHandoffTimeoutMs = 5000;

enum class HandoffResult {
    Delivered,
    NoWindow,  // temp.dat names no window
    TooLong,   // beyond kMaxHandoffBytes
    OtherUser, // the socket answers for another user
    NoAnswer,  // nothing answers, or not in time: the running instance is busy or hangs
    NotTaken,  // answered, but not taken: temp.dat names another window, or the text is bad
};

// The later instance's side: sends `commandLine` addressed to `handle` and waits, all within
// `timeoutMs`, for the running instance to take it. Anything but Delivered loses the line.
HandoffResult SendHandoff(const QString& socketName, const std::string& handle,
                          const std::string& commandLine, int timeoutMs = kHandoffTimeoutMs);
// Why a hand-off failed, for the later instance to tell the user.
std::string HandoffFailureText(HandoffResult result, int timeoutMs = kHandoffTimeoutMs);

enum class InstanceRole {
    First,               // listening: later instances hand over to this one
    Second,              // another instance of this user answers: hand over and end
    FirstWithoutHandoff, // runs, but the socket could not be taken; later instances run too
};

class InstanceHandoff final : public QObject {
public:
    explicit InstanceHandoff(QString socketName);
    ~InstanceHandoff() override;

    // Finds out whether another instance runs, and when none does takes the socket (a socket
    // file left by a crash is removed first). Starts of the same user are serialized by a lock
    // beside the socket, so two starts at once never both become the first.
    InstanceRole Claim();

    // Hand-offs addressed to `handle` go into `window`'s caption; captionTimer starts. `moved`
    // refreshes the drawing area's screen rectangle; `received` gets each handed-over command
    // line (the caller sets StopRequest and processes it).
    void Serve(QWidget& window, std::string handle, std::function<void()> moved,
               std::function<void(const std::string&)> received);

    // captionTimer's routine; the drawing area's resize and drag run it as well. A command taken
    // from the caption puts back the caption it replaced, so it is carried out once.
    void CheckCaption();

    const QString& SocketName() const { return name_; }
    bool Listening() const { return server_.isListening(); }
    // How long an incomplete message may take.
    void SetReadTimeout(int ms) { readTimeoutMs_ = ms; }

private:
    void Accept();
    void Deliver(const QString& commandLine);

    QString name_;
    QLocalServer server_;
    QTimer captionTimer_;
    QWidget* window_ = nullptr;
    std::string handle_;
    std::function<void()> moved_;
    std::function<void(const std::string&)> received_;
    QString savedCaption_;
    int readTimeoutMs_ = 2000;
    int connections_ = 0;
};

} // namespace zeltra
