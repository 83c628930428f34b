#pragma once
// The debug log, the window title and the file test that every part of the program reports
// through. Sinks attach to it: the debug box and status line, stderr for the tool, a list in tests.

#include <string>
#include <string_view>
#include <vector>

namespace zeltra {

inline constexpr std::string_view kProductCaption = "Zeltrix v0.26 release";

class LogSink {
public:
    virtual ~LogSink() = default;
    // One complete line, without its line break (debug box and status line).
    virtual void AppendLine(const std::string& line) = 0;
    // The whole debug box text is replaced (a chart load starts with six blank lines).
    virtual void ReplaceText(const std::string& text) { (void)text; }
    // Window caption and the pop-up menu's first item.
    virtual void SetCaption(const std::string& caption, const std::string& menuItem) {
        (void)caption;
        (void)menuItem;
    }
};

class Log {
public:
    void AddSink(LogSink* sink);
    void RemoveSink(LogSink* sink);

    void WriteLog(std::string_view text);
    void ReplaceLogText(std::string_view text);
    void SetTitle(std::string_view text);
    // True when `path` names a regular file that can be opened for reading; otherwise logs
    // "Err[not exist] :" with the file name and returns false.
    bool FileExists(const std::string& path);

private:
    std::vector<LogSink*> sinks_;
};

// Keeps every line and the last caption; used by tests and by the tool's JSON output.
class CollectingLogSink final : public LogSink {
public:
    void AppendLine(const std::string& line) override { lines.push_back(line); }
    void ReplaceText(const std::string&) override { lines.clear(); }
    void SetCaption(const std::string& newCaption, const std::string& newMenuItem) override {
        caption = newCaption;
        menuItem = newMenuItem;
    }

    std::vector<std::string> lines;
    std::string caption;
    std::string menuItem;
};

// Prints every line to stderr.
class StderrLogSink final : public LogSink {
public:
    void AppendLine(const std::string& line) override;
};

} // namespace zeltra
