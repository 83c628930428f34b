/*
 * Passes each message to the attached sinks in the order they were added. The list holds plain
 * pointers and owns nothing, so a sink must be removed before it is destroyed. A failed file test
 * reaches the sinks as a log line too.
 */
#include "base/log_service.h"

#include "base/file_name.h"
#include "base/regular_file.h"

#include <algorithm>
#include <cstdio>

namespace zeltra {

void Log::AddSink(LogSink* sink) {
    // Null or already attached sinks are ignored, so one RemoveSink undoes repeated adds.
    if (sink && std::find(sinks_.begin(), sinks_.end(), sink) == sinks_.end())
        sinks_.push_back(sink);
}

void Log::RemoveSink(LogSink* sink) {
    std::erase(sinks_, sink);
}

void Log::WriteLog(std::string_view text) {
    const std::string line = text.empty() ? std::string("Ready.") : std::string(text);
    // AppendLine must not add or remove sinks here: that would change the vector under the loop.
    for (LogSink* sink : sinks_)
        sink->AppendLine(line);
}

void Log::ReplaceLogText(std::string_view text) {
    const std::string whole(text);
    for (LogSink* sink : sinks_)
        sink->ReplaceText(whole);
}

void Log::SetTitle(std::string_view text) {
    const std::string menuItem(text);
    const std::string caption = menuItem + " - " + std::string(kProductCaption);
    for (LogSink* sink : sinks_)
        sink->SetCaption(caption, menuItem);
}

bool Log::FileExists(const std::string& path) {
    // Only regular files: a folder opens on Linux, and a pipe would wait for a writer.
    const bool readable = !path.empty() && OpenRegularFile(path);
    if (!readable)
        WriteLog("Err[not exist] :" + FileNameOf(path));
    return readable;
}

void StderrLogSink::AppendLine(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
}

} // namespace zeltra
