/*
 * Keeps the play list's entries, their summed length and the current index, and passes changes on
 * to an optional view. Folder adds run as one job at a time with further groups queued behind it;
 * PollAdds moves finished headers into the list, starts the next group and, once none is left,
 * runs the callbacks that waited. Loading or clearing a list drops pending adds, while saving
 * first completes them. Playing goes out through the ports, and ListUpdateNow brings the loaded
 * chart's header back into the current entry. The total is adjusted wherever entries come, go or
 * change, because the caption is built from it.
 */
#include "playlist/play_list_model.h"

#include "chart/chart_summary_reader.h"
#include "chart/file_write.h"
#include "chart/unreadable_file.h"
#include "playlist/list_file.h"

#include <cstdio>

namespace zeltra {

std::string EntryLine(const ChartSummary& entry) {
    char time[32];
    // Whole seconds, rounded down: 125999 ms gives 2 minutes and 125 % 60 = 5 seconds, shown as
    // "2:05".
    std::snprintf(time, sizeof time, "%d:%02d", entry.LengthMs / 60000, entry.LengthMs / 1000 % 60);
    return entry.Artist + " - " + entry.Title + "\t" + time;
}

std::string ListCaption(int32_t count, int64_t totalMs, const std::string& listFileName) {
    const long long seconds = totalMs / 1000;
    char text[96];
    std::snprintf(text, sizeof text, "PlayList [%dsongs/%02lld:%02lld:%02lld] - ", count,
                  seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text + (listFileName.empty() ? std::string("New List") : listFileName);
}

PlayListModel::~PlayListModel() = default;

std::string PlayListModel::Caption() const {
    return ListCaption(LastIndex() + 1, totalMs_, ListFileName);
}

void PlayListModel::UpCap() {
    if (view_)
        view_->SetCaption(Caption());
}

void PlayListModel::ListClear() {
    // Asked before running_ is reset, since Adding() looks at that pointer. The view needs the
    // closing 0 of 0 progress just when an add was cut short.
    const bool wasAdding = Adding();
    running_.reset();
    queued_.clear();
    waiters_.clear();
    entries_.clear();
    totalMs_ = 0;
    currentIndex_ = 0;
    ListFileName.clear();
    if (view_) {
        view_->ClearLines();
        if (wasAdding)
            view_->AddProgress(0, 0);
    }
    UpCap();
}

void PlayListModel::ListAdd(const std::string& Filename) {
    SummaryResult result;
    // A file that is not there still gets an entry and a line, with result.entry left as it was
    // constructed.
    if (ports_.log.FileExists(Filename))
        result.read = loadBMS(Filename, result.entry);
    std::vector<SummaryResult> one;
    one.push_back(std::move(result));
    Append(std::move(one));
}

void PlayListModel::Append(std::vector<SummaryResult> results) {
    if (results.empty())
        return;
    std::vector<std::string> lines;
    lines.reserve(results.size());
    for (SummaryResult& result : results) {
        totalMs_ += result.entry.LengthMs;
        // The line is built before the entry is moved out on the next step; the other way round it
        // would read a moved-from entry.
        lines.push_back(EntryLine(result.entry));
        entries_.push_back(std::move(result.entry));
    }
    if (view_)
        view_->AppendLines(lines);
    // One caption for the whole run: the same text as after its last entry.
    UpCap();
}

void PlayListModel::ListAddMany(std::vector<std::string> files) {
    if (files.empty())
        return;
    queued_.push_back(std::move(files));
    if (!running_)
        StartNextAdd();
}

void PlayListModel::StartNextAdd() {
    // The finished job goes first, so with an empty queue Adding() turns false and waiting
    // callbacks may run.
    running_.reset();
    if (queued_.empty())
        return;
    running_ = std::make_unique<SummaryJob>(std::move(queued_.front()));
    queued_.pop_front();
    ReportProgress();
}

void PlayListModel::ReportProgress() {
    if (view_ && running_)
        view_->AddProgress(running_->Taken(), running_->Total());
}

bool PlayListModel::PollAdds() {
    while (running_) {
        std::vector<SummaryResult> results = running_->Take();
        // A file the workers could not read logs its line here, on this thread.
        for (size_t k = 0; k < results.size(); ++k)
            if (!results[k].read)
                ports_.log.FileExists(running_->Path(running_->Taken() - results.size() + k));
        Append(std::move(results));
        // Reported while running_ is still this job; StartNextAdd below replaces it and reports
        // the new job's numbers.
        ReportProgress();
        if (!running_->Finished())
            return true;
        StartNextAdd();
    }
    RunWaiters();
    return false;
}

// PollAdds starts the next queued group itself, so the loop goes on until the queue is empty too.
// Waiting callbacks run inside that last PollAdds, before this returns.
void PlayListModel::FinishAdds() {
    while (running_) {
        running_->Wait();
        PollAdds();
    }
}

void PlayListModel::WhenAdded(std::function<void()> then) {
    // An empty function is refused here because calling it later would throw.
    if (!then)
        return;
    waiters_.push_back(std::move(then));
    if (!Adding())
        RunWaiters();
}

void PlayListModel::RunWaiters() {
    std::vector<std::function<void()>> waiters;
    // The callbacks are moved to a local list first. One that calls WhenAdded or ListClear changes
    // waiters_, which would upset a loop running over it; the callbacks already swapped out still
    // run.
    waiters.swap(waiters_);
    for (auto& waiter : waiters)
        waiter();
}

void PlayListModel::ListRemove(int32_t Index) {
    if (Index < 0 || Index > LastIndex())
        return;
    // Must come before the erase, while the entry's length can still be read.
    totalMs_ -= entries_[static_cast<size_t>(Index)].LengthMs;
    if (view_)
        view_->RemoveLine(Index);
    entries_.erase(entries_.begin() + Index);
    UpCap();
}

void PlayListModel::ListSwap(int32_t item1, int32_t item2) {
    if (item1 == item2 || item1 < 0 || item2 < 0 || item1 > LastIndex() || item2 > LastIndex())
        return;
    // Count and total stay the same, so the caption needs no update.
    std::swap(entries_[static_cast<size_t>(item1)], entries_[static_cast<size_t>(item2)]);
}

void PlayListModel::ListSort(
    const std::function<bool(const ChartSummary&, const ChartSummary&)>& before) {
    // Positions are sorted rather than entries, so the current entry can be followed to its new
    // place. With C, A, B and C current at 0, order becomes 1, 2, 0; C is met at i = 2, and 2
    // becomes the current index.
    std::vector<size_t> order(entries_.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return before(entries_[a], entries_[b]); });
    std::vector<ChartSummary> sorted;
    sorted.reserve(entries_.size());
    int32_t current = currentIndex_;
    for (size_t i = 0; i < order.size(); ++i) {
        if (static_cast<int32_t>(order[i]) == currentIndex_)
            current = static_cast<int32_t>(i);
        sorted.push_back(std::move(entries_[order[i]]));
    }
    entries_ = std::move(sorted);
    currentIndex_ = current;
    if (!view_)
        return;
    std::vector<std::string> lines;
    lines.reserve(entries_.size());
    for (const ChartSummary& entry : entries_)
        lines.push_back(EntryLine(entry));
    view_->ClearLines();
    view_->AppendLines(lines);
    if (!entries_.empty())
        view_->SelectLine(currentIndex_);
}

bool PlayListModel::ListLoad(const std::string& Filename, bool IgnoreError) {
    // Checked before anything is cleared, so a missing file leaves the present list as it is.
    if (!ports_.log.FileExists(Filename)) {
        if (!IgnoreError && view_)
            view_->ShowMessage("listfile " + Filename + "is not exist.", "error",
                               MessageIcon::Exclamation);
        return false;
    }
    // Also drops running adds, whose results would otherwise be appended to the loaded list, and
    // zeroes the total summed below. It empties ListFileName as well, so the name is set after it.
    ListClear();
    ListFileRead read = ReadListFile(Filename);
    std::vector<std::string> lines;
    lines.reserve(read.entries.size());
    for (const ChartSummary& entry : read.entries) {
        totalMs_ += entry.LengthMs;
        lines.push_back(EntryLine(entry));
    }
    // Entries read before a failure are kept; the return value tells whether the file was whole.
    entries_ = std::move(read.entries);
    if (view_) {
        view_->AppendLines(lines);
        if (!read.complete && !IgnoreError)
            view_->ShowMessage("an error occured in list loading process!", "error",
                               MessageIcon::Critical);
    }
    ListFileName = Filename;
    UpCap();
    return read.complete;
}

bool PlayListModel::ListSave(const std::string& Filename, bool IgnoreError) {
    // Charts still being added belong to the list the user sees.
    FinishAdds();
    const bool written = WriteListFile(Filename, entries_);
    if (!written) {
        ports_.log.WriteLog(WriteFailedLine(Filename));
        if (!IgnoreError && view_)
            view_->ShowMessage("an error occured in list saving process!", "error",
                               MessageIcon::Critical);
    }
    ListFileName = Filename;
    UpCap();
    return written;
}

void PlayListModel::ListPlay(int32_t Index) {
    // An index outside the list stops play where a stop port is set, and leaves currentIndex_
    // unchanged.
    if (Index < 0 || Index > LastIndex()) {
        if (ports_.stop)
            ports_.stop();
        ports_.log.WriteLog("error: no entry " + std::to_string(Index) + " in the play list (" +
                            std::to_string(LastIndex() + 1) + " entries)");
        return;
    }
    if (ports_.play)
        ports_.play(entries_[static_cast<size_t>(Index)].ChartPath);
    currentIndex_ = Index;
    if (view_)
        view_->SelectLine(Index);
}

void PlayListModel::ListNext() {
    // Repeating one entry takes precedence over repeating the list. With three entries and index 2
    // current, repeat[1] leads back to 0; with neither box set, nothing is played.
    if (repeat[0])
        ListPlay(currentIndex_);
    else if (currentIndex_ < LastIndex())
        ListPlay(currentIndex_ + 1);
    else if (repeat[1])
        ListPlay(0);
}

void PlayListModel::ListPrev() {
    // Stops at the first entry; unlike ListNext, it does not look at the repeat boxes.
    if (currentIndex_ > 0)
        ListPlay(currentIndex_ - 1);
}

void PlayListModel::ListUpdateNow() {
    if (entries_.empty() || currentIndex_ < 0 || currentIndex_ > LastIndex())
        return;
    const ChartSummary* loaded = ports_.loadedHeader ? ports_.loadedHeader() : nullptr;
    ChartSummary& entry = entries_[static_cast<size_t>(currentIndex_)];
    // A chart opened some other way (open button, editor link, command line) must not
    // overwrite the entry the list last played.
    if (!loaded || loaded->ChartPath != entry.ChartPath)
        return;
    // The old length leaves the total before the entry is overwritten, and the new one is added
    // after. Going from 120000 to 125000 ms raises the total by 5000.
    totalMs_ -= entry.LengthMs;
    entry = *loaded;
    if (view_)
        view_->SetLine(currentIndex_, EntryLine(entry));
    totalMs_ += entry.LengthMs;
    UpCap();
}

void PlayListModel::LoadDefaultList(const std::string& path) {
    // ListLoad clears only once it has found the file, so this call is what empties the list when
    // the file is missing.
    ListClear();
    ports_.log.WriteLog("loading default.zxl...");
    // The entries that could be read stay in the list and are saved at exit; the file is kept
    // aside first, with whatever the rest of it held.
    if (!ListLoad(path, true))
        KeepUnreadableFile(path, "no whole list file", ports_.log);
    ports_.log.WriteLog("load complete.");
}

bool PlayListModel::SaveDefaultList(const std::string& path) {
    ports_.log.WriteLog("saving default.zxl...");
    // True suppresses the message box; ListSave still logs a failed write. Pending adds are
    // completed there first, so this may block.
    if (!ListSave(path, true))
        return false;
    ports_.log.WriteLog("save complete.");
    return true;
}

} // namespace zeltra
