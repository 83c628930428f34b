/*
 * Turns a drop into a flat list of chart paths and steps through it, handing the chosen path to
 * play_. Replace only fills the list and rewinds it; playing starts with ListPlay. Stepping stops
 * at either end without wrapping.
 */
#include "app/dropped_charts.h"

#include "chart/header_fields.h"

#include <algorithm>
#include <filesystem>

namespace zeltra {

namespace fs = std::filesystem;

bool IsChartFileName(const std::string& path) {
    const std::string extension = UpperAscii(fs::path(path).extension().string());
    return extension == ".BMS" || extension == ".BME";
}

bool DroppedCharts::Replace(const std::vector<std::string>& dropped) {
    std::vector<std::string> charts;
    for (const std::string& item : dropped) {
        std::error_code ec;
        if (fs::is_directory(item, ec)) {
            std::vector<std::string> inside;
            // An error other than a denied folder ends this walk, and the charts found so far are
            // kept.
            for (fs::recursive_directory_iterator it(item, fs::directory_options::skip_permission_denied,
                                                     ec),
                 end;
                 !ec && it != end; it.increment(ec))
                if (it->is_regular_file(ec) && IsChartFileName(it->path().string()))
                    inside.push_back(it->path().string());
            // Directory order is unspecified, so each folder is sorted by itself and takes the
            // folder's place in the drop.
            std::sort(inside.begin(), inside.end());
            charts.insert(charts.end(), inside.begin(), inside.end());
        } else if (IsChartFileName(item)) {
            charts.push_back(item);
        }
    }
    // A drop without charts leaves the old list and position untouched.
    if (charts.empty())
        return false;
    entries_ = std::move(charts);
    current_ = 0;
    return true;
}

void DroppedCharts::ListPlay(size_t index) {
    if (index >= entries_.size())
        return;
    current_ = index;
    play_(entries_[index]);
}

void DroppedCharts::ListNext() {
    if (current_ + 1 < entries_.size())
        ListPlay(current_ + 1);
}

void DroppedCharts::ListPrev() {
    // Testing for 0 first keeps the unsigned subtraction from wrapping round.
    if (current_ > 0 && current_ - 1 < entries_.size())
        ListPlay(current_ - 1);
}

} // namespace zeltra
