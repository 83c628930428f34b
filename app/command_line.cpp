/*
 * Turns a command line into a list of actions and performs them on a target. ParseCommandLine cuts
 * the text into tokens and sorts them into switches, list files and plain files; CarryOut then
 * makes one target call per action, in list order. Parsing calls no target, so its result can be
 * compared or checked without side effects. The way back is here too: AbsoluteFileArguments and
 * CommandLineFromArguments write program arguments as text for this tokenizer, and ReceivedCommand
 * takes such text out of a caption.
 */
#include "app/command_line.h"

namespace zeltra {

namespace {

// Gives one piece more than there are separators: "a  b" split at spaces is "a", "", "b", and an
// empty text is one empty piece. For the last piece `end` is npos, and substr cuts the huge length
// down to what is left.
std::vector<std::string> SplitAt(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        pieces.emplace_back(text.substr(start, end - start));
        if (end == std::string_view::npos)
            return pieces;
        start = end + 1;
    }
}

char UpperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// `ending` must be in upper case already, since only the token's letters are folded.
bool EndsWithUpper(const std::string& token, std::string_view ending) {
    if (token.size() < ending.size())
        return false;
    for (size_t i = 0; i < ending.size(); ++i)
        if (UpperAscii(token[token.size() - ending.size() + i]) != ending[i])
            return false;
    return true;
}

bool EqualsUpper(const std::string& token, std::string_view upper) {
    return token.size() == upper.size() && EndsWithUpper(token, upper);
}

// ".zxl" is what the play list window writes; ".zpl" is still taken for older lists.
bool IsListFile(const std::string& token) {
    return EndsWithUpper(token, ".ZPL") || EndsWithUpper(token, ".ZXL");
}

// The switch a token writes, or false when it names a file.
bool ParseSwitch(const std::string& token, CommandAction& action) {
    // A lone "-" or "/" is passed on as a file name. From here on token[1] exists.
    if (token.size() < 2 || (token[0] != '-' && token[0] != '/'))
        return false;
    // Must come before the letter switch, where the second minus would match no case and the token
    // would become a file name.
    if (EqualsUpper(token, "--CALIBRATE")) {
        action = {CommandKind::Calibrate};
        return true;
    }
    // "/songs/a.bms" is an absolute path here, not the switch "/S".
    if (token[0] == '/' && token.find('/', 1) != std::string::npos)
        return false;
    // Anything but a minus after the letter is the on form, and so is nothing.
    const bool on = token.size() < 3 || token[2] != '-';
    // Only this letter selects the switch, so "-P", "/p" and "-play" all mean Play. "-b-" gives
    // SetBga with `on` false, "-b" with `on` true.
    switch (UpperAscii(token[1])) {
    case 'P':
        action = {CommandKind::Play};
        return true;
    case 'S':
        action = {CommandKind::Stop};
        return true;
    case 'B':
        action = {CommandKind::SetBga, on};
        return true;
    case 'W':
        action = {CommandKind::SetWav, on};
        return true;
    case 'Q':
        action = {CommandKind::SetQuitAfterPlay, on};
        return true;
    default:
        return false;
    }
}

} // namespace

std::vector<std::string> TokenizeCommandLine(std::string_view text) {
    if (text.empty())
        return {};
    std::string joined;
    if (text.find('"') == std::string_view::npos) {
        joined = text;
    } else {
        // Spaces inside quotes become NUL so that the split below keeps them.
        const std::vector<std::string> pieces = SplitAt(text, '"');
        for (size_t i = 0; i < pieces.size(); ++i) {
            std::string piece = pieces[i];
            // Pieces with an odd index lie between quotes: `x "b c" d` splits into `x `, `b c` and
            // ` d`, and only index 1 is protected. A quote that is never closed protects the rest
            // of the text.
            if (i % 2 == 1)
                for (char& c : piece)
                    if (c == ' ')
                        c = '\0';
            joined += piece;
        }
    }
    // Quotes alone join to nothing and give no token, where SplitAt would return one empty piece.
    if (joined.empty())
        return {};
    std::vector<std::string> tokens = SplitAt(joined, ' ');
    // The spaces may come back only now, after the split.
    for (std::string& token : tokens)
        for (char& c : token)
            if (c == '\0')
                c = ' ';
    return tokens;
}

CommandLine ParseCommandLine(std::string_view text) {
    CommandLine result;
    bool added = false;
    for (const std::string& token : TokenizeCommandLine(text)) {
        // A placeholder, as CommandAction has no default constructor; ParseSwitch overwrites it
        // whenever it returns true.
        CommandAction action{CommandKind::Play};
        if (ParseSwitch(token, action)) {
            result.actions.push_back(std::move(action));
        } else if (IsListFile(token)) {
            result.actions.push_back({CommandKind::ListLoad, false, token});
        } else {
            // Later files join the same new list: "a.bms -W b.bms" gives ListClear, ListAdd,
            // SetWav, ListAdd, ListPlay.
            if (!added)
                result.actions.push_back({CommandKind::ListClear});
            added = true;
            result.actions.push_back({CommandKind::ListAdd, false, token});
        }
    }
    // A list file does not set `added`, so on its own it is loaded without being played.
    if (added)
        result.actions.push_back({CommandKind::ListPlay});
    return result;
}

void CarryOut(const CommandLine& commandLine, CommandTarget& target) {
    for (const CommandAction& a : commandLine.actions) {
        // Without a default case, compilers can warn when a new CommandKind is not handled here.
        switch (a.kind) {
        case CommandKind::Play:
            target.EnablePlayTimer();
            break;
        case CommandKind::Stop:
            target.RequestStop();
            break;
        case CommandKind::SetBga:
            target.SetBgaBox(a.on);
            break;
        case CommandKind::SetWav:
            target.SetWavBox(a.on);
            break;
        case CommandKind::SetQuitAfterPlay:
            target.SetQuitAfterPlay(a.on);
            break;
        case CommandKind::ListLoad:
            target.ListLoad(a.file);
            break;
        case CommandKind::ListClear:
            target.ListClear();
            break;
        case CommandKind::ListAdd:
            target.ListAdd(a.file);
            break;
        case CommandKind::ListPlay:
            target.ListPlay(0);
            break;
        case CommandKind::Calibrate:
            target.Calibrate();
            break;
        }
    }
}

// Asks the parser itself, so that AbsoluteFileArguments and ParseCommandLine agree on what a
// switch is.
bool IsCommandSwitch(const std::string& token) {
    CommandAction action{CommandKind::Play};
    return ParseSwitch(token, action);
}

std::vector<std::string> AbsoluteFileArguments(const std::vector<std::string>& arguments,
                                               const std::filesystem::path& workingFolder) {
    std::vector<std::string> result;
    for (const std::string& argument : arguments) {
        // The empty test protects argument[0], and it also keeps an empty argument from turning
        // into the working folder's name. In "/home/u", "a.bms" becomes "/home/u/a.bms".
        if (argument.empty() || IsCommandSwitch(argument) || argument[0] == '/')
            result.push_back(argument);
        else
            result.push_back((workingFolder / argument).string());
    }
    return result;
}

std::string CommandLineFromArguments(const std::vector<std::string>& arguments) {
    std::string line;
    for (size_t i = 0; i < arguments.size(); ++i) {
        std::string argument;
        // A quote left inside would swap the quoted and unquoted parts for the tokenizer.
        for (char c : arguments[i])
            if (c != '"')
                argument += c;
        if (i > 0)
            line += ' ';
        // The arguments -P and my song.bms become `-P "my song.bms"`. An empty one is written as
        // `""` so that it keeps its place between its neighbours.
        if (argument.empty() || argument.find(' ') != std::string::npos)
            line += '"' + argument + '"';
        else
            line += argument;
    }
    return line;
}

// `commandLine` is left untouched when the result is false. A caption that is just the prefix
// gives true and an empty command line.
bool ReceivedCommand(std::string_view caption, std::string& commandLine) {
    if (caption.substr(0, kReceiveCommandPrefix.size()) != kReceiveCommandPrefix)
        return false;
    commandLine = caption.substr(kReceiveCommandPrefix.size());
    return true;
}

} // namespace zeltra
