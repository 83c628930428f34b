#pragma once
// The charts of the last drop, played one after another: dropped chart files in their order,
// then the charts inside dropped folders, found recursively.

#include "engine/play_controller.h"

#include <functional>
#include <string>
#include <vector>

namespace zeltra {

class DroppedCharts final : public PlayListSteps {
public:
    // `play` makes the play request for one path.
    explicit DroppedCharts(std::function<void(const std::string&)> play) : play_(std::move(play)) {}

    // Replaces the list by the drop's charts; false when it holds none.
    bool Replace(const std::vector<std::string>& dropped);
    // Plays entry `index`, when there is one.
    void ListPlay(size_t index);

    void ListNext() override;
    void ListPrev() override;
    void ListUpdateNow() override {}

    const std::vector<std::string>& Entries() const { return entries_; }

private:
    std::function<void(const std::string&)> play_;
    std::vector<std::string> entries_;
    size_t current_ = 0;
};

// ".bms" or ".bme", in any case.
bool IsChartFileName(const std::string& path);

} // namespace zeltra
