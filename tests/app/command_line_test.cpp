/*
 * Follows a command line through its stages: text is split into tokens, tokens become a list of
 * actions, and the actions are carried out on a target. Around that path it checks the way a
 * command line is built from separate arguments, how relative files are made absolute, and how a
 * command is recognised in a window caption. Most tests are tables of input and expected result,
 * and a failure prints the input.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zeltra {
namespace {

using Tokens = std::vector<std::string>;

// A command line and the tokens it must give, empty ones included.
struct TokenCase {
    std::string text;
    Tokens tokens;
};

// Each single space ends a token, so two in a row leave an empty token between them, and a leading
// or trailing space leaves one at that end. A pair of quotes adds no characters: alone it equals
// the empty line and gives no tokens, while between spaces it gives an empty one.
TEST(CommandLineTokens, SplitAsWritten) {
    const TokenCase cases[] = {
        {"", {}},
        {"a.bms", {"a.bms"}},
        {"a.bms b.bms", {"a.bms", "b.bms"}},
        {"a.bms  b.bms", {"a.bms", "", "b.bms"}},
        {" a", {"", "a"}},
        {"a ", {"a", ""}},
        {"\"my song.bms\"", {"my song.bms"}},
        {"-W- \"C:/x y/a b.bme\" -Q+", {"-W-", "C:/x y/a b.bme", "-Q+"}},
        // Quotes only protect spaces; they join with what touches them.
        {"pre\"fix one\"post x", {"prefix onepost", "x"}},
        {"\"\"", {}},
        {"a \"\" b", {"a", "", "b"}},
        // An unclosed quote protects to the end.
        {"\"open to end", {"open to end"}},
        {"\"a  b\"", {"a  b"}},
    };
    for (const TokenCase& c : cases)
        EXPECT_EQ(TokenizeCommandLine(c.text), c.tokens) << c.text;
}

using K = CommandKind;
using Actions = std::vector<CommandAction>;

// An action without a file. `on` stays false for kinds that have no on or off state, which is why
// "-p-" must give the same action as "-P".
CommandAction Switch(K kind, bool on = false) {
    return {kind, on, {}};
}
// An action that carries a file name, kept exactly as it was written.
CommandAction File(K kind, const std::string& file) {
    return {kind, false, file};
}

struct ParseCase {
    std::string text;
    Actions actions;
};

// The second character picks the switch, and for those with a state a "-" right after it means off
// while anything else means on. So "-Bx" turns on and "-W-extra" turns off.
TEST(CommandLineSwitches, EveryFormInAnyCase) {
    const ParseCase cases[] = {
        {"-P", {Switch(K::Play)}},
        {"/p", {Switch(K::Play)}},
        {"-p-", {Switch(K::Play)}},
        {"-S", {Switch(K::Stop)}},
        {"/s", {Switch(K::Stop)}},
        {"-B", {Switch(K::SetBga, true)}},
        {"/b+", {Switch(K::SetBga, true)}},
        {"-Bx", {Switch(K::SetBga, true)}},
        {"-B-", {Switch(K::SetBga, false)}},
        {"/b-", {Switch(K::SetBga, false)}},
        {"-W", {Switch(K::SetWav, true)}},
        {"-w+", {Switch(K::SetWav, true)}},
        {"/W-", {Switch(K::SetWav, false)}},
        {"-Q", {Switch(K::SetQuitAfterPlay, true)}},
        {"/q+", {Switch(K::SetQuitAfterPlay, true)}},
        {"-QQ", {Switch(K::SetQuitAfterPlay, true)}},
        {"-q-", {Switch(K::SetQuitAfterPlay, false)}},
        // Only the first two characters decide; the rest is ignored.
        {"-Stop", {Switch(K::Stop)}},
        {"-W-extra", {Switch(K::SetWav, false)}},
        {"/Stop", {Switch(K::Stop)}},
        // An absolute path is a file even where it starts like a switch.
        {"/songs/a.bms",
         {Switch(K::ListClear), File(K::ListAdd, "/songs/a.bms"), Switch(K::ListPlay)}},
        {"/pub/list.zpl", {File(K::ListLoad, "/pub/list.zpl")}},
        // The calibration's switch is the whole word, in any case.
        {"--calibrate", {Switch(K::Calibrate)}},
        {"--CALIBRATE", {Switch(K::Calibrate)}},
        {"--calibrated",
         {Switch(K::ListClear), File(K::ListAdd, "--calibrated"), Switch(K::ListPlay)}},
    };
    for (const ParseCase& c : cases)
        EXPECT_EQ(ParseCommandLine(c.text).actions, c.actions) << c.text;
}

// The first chart puts one ListClear before its ListAdd, and a single ListPlay closes the whole
// line, after any later switches. In "-W- \"a b.bms\" -Q+" the quit switch therefore lands between
// ListAdd and ListPlay. A list file by itself gives only ListLoad, with neither clear nor play.
TEST(CommandLineFiles, ListsAndChartsInTokenOrder) {
    const ParseCase cases[] = {
        {"", {}},
        {"\"my song.bms\"",
         {Switch(K::ListClear), File(K::ListAdd, "my song.bms"), Switch(K::ListPlay)}},
        {"-W- \"a b.bms\" -Q+",
         {Switch(K::SetWav, false), Switch(K::ListClear), File(K::ListAdd, "a b.bms"),
          Switch(K::SetQuitAfterPlay, true), Switch(K::ListPlay)}},
        {"list.zpl", {File(K::ListLoad, "list.zpl")}},
        {"LIST.ZpL -P", {File(K::ListLoad, "LIST.ZpL"), Switch(K::Play)}},
        {"l.ZPL c.bms",
         {File(K::ListLoad, "l.ZPL"), Switch(K::ListClear), File(K::ListAdd, "c.bms"),
          Switch(K::ListPlay)}},
        {"a  b",
         {Switch(K::ListClear), File(K::ListAdd, "a"), File(K::ListAdd, ""), File(K::ListAdd, "b"),
          Switch(K::ListPlay)}},
        // Any extension, existing or not; a lone "-" or "/x" is a file too.
        {"readme.txt - /x",
         {Switch(K::ListClear), File(K::ListAdd, "readme.txt"), File(K::ListAdd, "-"),
          File(K::ListAdd, "/x"), Switch(K::ListPlay)}},
        {"zpl .zpl",
         {Switch(K::ListClear), File(K::ListAdd, "zpl"), File(K::ListLoad, ".zpl"),
          Switch(K::ListPlay)}},
    };
    for (const ParseCase& c : cases)
        EXPECT_EQ(ParseCommandLine(c.text).actions, c.actions) << c.text;
}

// The extension is matched without regard to case, but the file name passed on keeps its spelling.
TEST(CommandLineFiles, BothListExtensionsLoadAListInAnyCase) {
    for (const char* list : {"l.zpl", "l.ZXL", "/songs/l.zxl", "l.zXl"})
        EXPECT_EQ(ParseCommandLine(list).actions, (Actions{File(K::ListLoad, list)})) << list;
    // Only the name's end counts: "zxl" without its dot is a chart.
    EXPECT_EQ(ParseCommandLine("zxl").actions,
              (Actions{Switch(K::ListClear), File(K::ListAdd, "zxl"), Switch(K::ListPlay)}));
}

// Writes down each call as text in the order it arrives, so that one comparison checks which calls
// were made, their arguments and their sequence.
class RecordingTarget final : public CommandTarget {
public:
    std::vector<std::string> calls;
    void EnablePlayTimer() override { calls.push_back("timer"); }
    void RequestStop() override { calls.push_back("stop"); }
    void SetBgaBox(bool on) override { calls.push_back(on ? "bga on" : "bga off"); }
    void SetWavBox(bool on) override { calls.push_back(on ? "wav on" : "wav off"); }
    void SetQuitAfterPlay(bool on) override { calls.push_back(on ? "quit on" : "quit off"); }
    void ListLoad(const std::string& f) override { calls.push_back("load " + f); }
    void ListClear() override { calls.push_back("clear"); }
    void ListAdd(const std::string& f) override { calls.push_back("add " + f); }
    void ListPlay(size_t i) override { calls.push_back("play " + std::to_string(i)); }
    void Calibrate() override { calls.push_back("calibrate"); }
};

TEST(CommandLineCarryOut, EveryActionReachesItsTarget) {
    RecordingTarget target;
    // Uses each switch with a state both ways. "play 0" comes last although "--calibrate" is
    // written after the chart, because playing waits for the end of the line; 0 is the index of
    // the first list entry.
    ProcessCommandLine("-B- -b -W- -w -Q -Q- -S -P x.zpl \"a b.bms\" --calibrate", target);
    EXPECT_EQ(target.calls,
              (std::vector<std::string>{"bga off", "bga on", "wav off", "wav on", "quit on",
                                        "quit off", "stop", "timer", "load x.zpl", "clear",
                                        "add a b.bms", "calibrate", "play 0"}));
}

// Joining arguments and splitting them again must give the same list, with empty arguments and
// double spaces kept.
TEST(CommandLineArguments, QuoteWhatTheTokenizerWouldSplit) {
    const std::vector<Tokens> cases = {
        {}, {"a.bms"}, {"-W-", "/x y/a b.bms", "-Q"}, {"a", "", "b"}, {"two  spaces"},
    };
    for (const Tokens& arguments : cases)
        EXPECT_EQ(TokenizeCommandLine(CommandLineFromArguments(arguments)), arguments)
            << CommandLineFromArguments(arguments);
    // Outside the round trip: quotes within an argument are dropped, since the tokenizer has no
    // way to escape them, and only the outer pair that protects the spaces remains.
    EXPECT_EQ(CommandLineFromArguments({"say \"hi\" now"}), "\"say hi now\"");
}

// Only relative file names get the folder put in front: "d/x.zpl" becomes "/w/d/x.zpl". Switches,
// absolute paths and the empty argument pass through unchanged, so positions and count stay the
// same.
TEST(CommandLineArguments, RelativeFilesBecomeAbsolute) {
    EXPECT_EQ(AbsoluteFileArguments(
                  {"-S", "a b.bms", "", "/abs/c.bms", "d/x.zpl", "-q-", "--calibrate"}, "/w"),
              (Tokens{"-S", "/w/a b.bms", "", "/abs/c.bms", "/w/d/x.zpl", "-q-", "--calibrate"}));
}

// The prefix is case-sensitive, must open the caption and includes the space after the colon. With
// that space and nothing more, the caption carries an empty command, which still counts as
// received.
TEST(CommandLineCaption, OnlyTheExactPrefixCarriesACommand) {
    struct Case {
        std::string caption;
        bool carries;
        std::string commandLine;
    };
    const Case cases[] = {
        {"ReceiveCommand: -S", true, "-S"},
        {"ReceiveCommand: \"a b.bms\" -Q", true, "\"a b.bms\" -Q"},
        {"ReceiveCommand: ", true, ""},
        {"ReceiveCommand:", false, ""},
        {"receivecommand: -S", false, ""},
        {" ReceiveCommand: -S", false, ""},
        {"Demo - Zeltrix v0.26 release", false, ""},
    };
    for (const Case& c : cases) {
        // New for each case, so text from an earlier caption cannot remain; a caption that carries
        // no command must leave it empty.
        std::string commandLine;
        EXPECT_EQ(ReceivedCommand(c.caption, commandLine), c.carries) << c.caption;
        EXPECT_EQ(commandLine, c.commandLine) << c.caption;
    }
}

} // namespace
} // namespace zeltra
