#pragma once
// A list view that keeps what the model shows, and a small chart writer for list tests.

#include "playlist/play_list_model.h"
#include "tests/support/temp_dir.h"

#include <string>
#include <vector>

namespace zeltra::test {

class FakeListView final : public PlayListView {
public:
    void ClearLines() override { lines.clear(); }
    void AppendLines(const std::vector<std::string>& more) override {
        lines.insert(lines.end(), more.begin(), more.end());
    }
    void SetLine(int32_t index, const std::string& line) override { lines.at(index) = line; }
    void RemoveLine(int32_t index) override { lines.erase(lines.begin() + index); }
    void SelectLine(int32_t index) override { selected = index; }
    void SetCaption(const std::string& text) override { caption = text; }
    void ShowMessage(const std::string& text, const std::string&, MessageIcon) override {
        messages.push_back(text);
    }
    void AddProgress(size_t done, size_t total) override { progress.push_back({done, total}); }

    std::vector<std::string> lines;
    std::vector<std::string> messages;
    std::vector<std::pair<size_t, size_t>> progress;
    std::string caption;
    int32_t selected = -1;
};

// A chart of measures 0 to `lastMeasure` at BPM 120: 1250 ms per measure before the last.
inline std::string ChartText(const std::string& title, const std::string& artist,
                             int lastMeasure = 3) {
    char channel[32];
    std::snprintf(channel, sizeof channel, "#%03d11:01\r\n", lastMeasure);
    return "#TITLE " + title + "\r\n#ARTIST " + artist + "\r\n#BPM 120\r\n" + channel;
}

// A model with a fake view whose play requests and stops are recorded.
struct ListFixture {
    ListFixture() {
        log.AddSink(&sink);
        model.SetView(&view);
    }
    std::string AddChart(const std::string& name, const std::string& title, int lastMeasure = 3) {
        const std::string path = dir.Write(name, ChartText(title, "A", lastMeasure));
        model.ListAdd(path);
        return path;
    }

    TempDir dir;
    Log log;
    CollectingLogSink sink;
    FakeListView view;
    std::vector<std::string> played;
    int stops = 0;
    ChartSummary loaded;
    PlayListModel model{PlayListPorts{log,
                                      [this](const std::string& path) { played.push_back(path); },
                                      [this] { ++stops; }, [this] { return &loaded; }}};
};

} // namespace zeltra::test
