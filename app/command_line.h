#pragma once
// ProcessCommandLine: a command line (the program's own, or one handed over by a later
// instance) turned into actions. Switches set options or ask for play and stop, ".ZXL" and ".ZPL"
// files replace the play list, any other token names a file for a new list that then plays.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zeltra {

// Splits at spaces; a double-quoted part keeps its spaces and loses its quotes. Consecutive
// spaces give empty tokens. An empty text gives none.
std::vector<std::string> TokenizeCommandLine(std::string_view text);

enum class CommandKind {
    Play,             // -P: arm the play timer
    Stop,             // -S: StopRequest
    SetBga,           // -B / -B-: the BGA box ticked or clear
    SetWav,           // -W / -W-: the WAV box ticked or clear
    SetQuitAfterPlay, // -Q / -Q-
    ListLoad,         // a ".ZXL" or ".ZPL" file, in any case
    ListClear,        // before the first other file
    ListAdd,          // any other file, existing or not
    ListPlay,         // after the last token, when a file was added: play from entry 0
    Calibrate,        // --calibrate: the calibration in the drawing area
};

struct CommandAction {
    CommandAction(CommandKind k, bool o = false, std::string f = {})
        : kind(k), on(o), file(std::move(f)) {}

    CommandKind kind;
    bool on = false;  // SetBga, SetWav, SetQuitAfterPlay
    std::string file; // ListLoad, ListAdd

    bool operator==(const CommandAction&) const = default;
};

struct CommandLine {
    std::vector<CommandAction> actions;
};

// The actions of `text`, strictly in token order.
CommandLine ParseCommandLine(std::string_view text);

// What the command line acts on: the controller, the load check boxes and the play list.
class CommandTarget {
public:
    virtual ~CommandTarget() = default;
    virtual void EnablePlayTimer() = 0;
    virtual void RequestStop() = 0;
    // Through the check box, so its click handler updates NoBGA / NoWAV.
    virtual void SetBgaBox(bool ticked) = 0;
    virtual void SetWavBox(bool ticked) = 0;
    virtual void SetQuitAfterPlay(bool on) = 0;
    virtual void ListLoad(const std::string& file) = 0;
    virtual void ListClear() = 0;
    virtual void ListAdd(const std::string& file) = 0;
    virtual void ListPlay(size_t index) = 0;
    virtual void Calibrate() = 0;
};

void CarryOut(const CommandLine& commandLine, CommandTarget& target);

inline void ProcessCommandLine(std::string_view text, CommandTarget& target) {
    CarryOut(ParseCommandLine(text), target);
}

// Whether `token` is one of the switches; a token that begins with "/" and holds another "/" is
// an absolute path, never a switch.
bool IsCommandSwitch(const std::string& token);

// The arguments with every relative file name made absolute against `workingFolder`, so that
// a command line handed to the running instance names the same files there.
std::vector<std::string> AbsoluteFileArguments(const std::vector<std::string>& arguments,
                                               const std::filesystem::path& workingFolder);

// The program's arguments (without the program itself) as one command line that tokenizes back
// into the same arguments: those that are empty or hold a space are quoted. A double quote
// inside an argument cannot be written in this syntax and is dropped.
std::string CommandLineFromArguments(const std::vector<std::string>& arguments);

// The hand-off message in a main window caption.
inline constexpr std::string_view kReceiveCommandPrefix = "ReceiveCommand: ";

// The command line carried by `caption`, when it begins with the prefix (exactly, in case).
bool ReceivedCommand(std::string_view caption, std::string& commandLine);

} // namespace zeltra
