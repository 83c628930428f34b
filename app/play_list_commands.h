#pragma once
// What a command line does to the play list, on the play list model.

#include "app/command_target.h"
#include "playlist/play_list_model.h"

namespace zeltra {

class PlayListCommands final : public CommandLineList {
public:
    explicit PlayListCommands(PlayListModel& list) : list_(list) {}
    void ListLoad(const std::string& file) override { list_.ListLoad(file, false); }
    void ListClear() override { list_.ListClear(); }
    void ListAdd(const std::string& file) override { list_.ListAdd(file); }
    void ListPlay(size_t index) override { list_.ListPlay(static_cast<int32_t>(index)); }

private:
    PlayListModel& list_;
};

} // namespace zeltra
