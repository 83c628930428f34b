#pragma once
// The play list: its entries (chart header summaries), the operations the window, the main
// window, the command line and the controller call, and the list file and default list.
//
// UI thread only. The header reads of a folder add run on worker threads (SummaryJob); the
// results come back here through PollAdds, which the window calls from a timer.

#include "base/log_service.h"
#include "chart/chart.h"
#include "engine/play_controller.h"
#include "playlist/summary_job.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zeltra {

enum class MessageIcon { Exclamation, Critical };

// The play list window as the model keeps it in step: entryList's lines, the caption, the
// message boxes and the progress of a folder add.
class PlayListView {
public:
    virtual ~PlayListView() = default;
    virtual void ClearLines() = 0;
    // One line or many at once; a long run is drawn once, not once per line.
    virtual void AppendLines(const std::vector<std::string>& lines) = 0;
    virtual void SetLine(int32_t index, const std::string& line) = 0;
    virtual void RemoveLine(int32_t index) = 0;
    virtual void SelectLine(int32_t index) = 0;
    virtual void SetCaption(const std::string& caption) = 0;
    // An OK box titled `title`.
    virtual void ShowMessage(const std::string& text, const std::string& title,
                             MessageIcon icon) = 0;
    // `done` of `total` headers of the running add are in the list; done == total at its end.
    virtual void AddProgress(size_t done, size_t total) = 0;
};

struct PlayListPorts {
    Log& log;
    // The controller's play request: name the chart, set StopRequest, arm the play timer.
    std::function<void(const std::string& path)> play;
    // StopRequest alone, for a play of an index outside the list. May be empty.
    std::function<void()> stop;
    // The loaded chart's header, or null when none is loaded. May be empty.
    std::function<const ChartSummary*()> loadedHeader;
};

// "Artist - Title", a TAB, then m:ss of LengthMs.
std::string EntryLine(const ChartSummary& entry);
// "PlayList [3songs/00:12:07] - New List".
std::string ListCaption(int32_t count, int64_t totalMs, const std::string& listFileName);

class PlayListModel final : public PlayListSteps {
public:
    explicit PlayListModel(PlayListPorts ports) : ports_(std::move(ports)) {}
    ~PlayListModel() override;
    PlayListModel(const PlayListModel&) = delete;
    PlayListModel& operator=(const PlayListModel&) = delete;

    // Null: nothing is shown (tests, the tool).
    void SetView(PlayListView* view) { view_ = view; }

    void ListClear();
    // Reads the header on this thread: for a few files.
    void ListAdd(const std::string& Filename);
    // Appends the charts in this order, their headers read on worker threads; each is in the
    // list once PollAdds has taken it. Adds queue behind one another.
    void ListAddMany(std::vector<std::string> files);
    // Takes what the workers have finished; false once no add is pending.
    bool PollAdds();
    // Blocks until every pending add is in the list.
    void FinishAdds();
    bool Adding() const { return running_ != nullptr; }
    // Runs `then` once every pending add is in the list (at once when none is). ListClear
    // drops both the adds and what waited for them.
    void WhenAdded(std::function<void()> then);

    void ListRemove(int32_t Index);
    void ListSwap(int32_t item1, int32_t item2);
    // Orders the entries by `before`, equal ones staying in their order; the lines follow, and
    // the current entry stays current.
    void ListSort(const std::function<bool(const ChartSummary&, const ChartSummary&)>& before);
    // True when the file was there and read whole.
    bool ListLoad(const std::string& Filename, bool IgnoreError);
    // True when the file was written; a failure logs the file's name and keeps the old file.
    bool ListSave(const std::string& Filename, bool IgnoreError);
    void ListPlay(int32_t Index);
    void ListNext() override;
    void ListPrev() override;
    void ListUpdateNow() override;
    void UpCap();

    // The default list: the window's load and its unload at shutdown. A file that cannot be read
    // whole is kept aside as "default.zxl.bad" after its entries are taken. The save is true
    // when the file was written; only then does it log "save complete.".
    void LoadDefaultList(const std::string& path);
    bool SaveDefaultList(const std::string& path);

    const std::vector<ChartSummary>& Entries() const { return entries_; }
    int32_t LastIndex() const { return static_cast<int32_t>(entries_.size()) - 1; }
    int64_t TotalMs() const { return totalMs_; }
    int32_t CurrentIndex() const { return currentIndex_; }
    std::string Caption() const;

    // Path of the list file last loaded or saved; the window's file menu writes it too.
    std::string ListFileName;
    // The repeat boxes: element 0 "Rep 1", element 1 "Rep All"; the window keeps them in step.
    std::array<bool, 2> repeat{};

private:
    void Append(std::vector<SummaryResult> results);
    void ReportProgress();
    void StartNextAdd();
    void RunWaiters();

    PlayListPorts ports_;
    PlayListView* view_ = nullptr;
    std::vector<ChartSummary> entries_;
    int64_t totalMs_ = 0;
    int32_t currentIndex_ = 0;
    // The add whose headers are being read, and those waiting behind it.
    std::unique_ptr<SummaryJob> running_;
    std::deque<std::vector<std::string>> queued_;
    std::vector<std::function<void()>> waiters_;
};

} // namespace zeltra
