#pragma once
// Where a command line acts in the window: the play timer and StopRequest of the controller,
// the WAV and BGA boxes (displayBoxes 0 and 1, whose handler updates NoWAV and NoBGA),
// QuitAfterPlay, and the play list through its own small port.

#include "app/command_line.h"
#include "app/option_pages_context.h"
#include "engine/play_controller.h"

#include <functional>
#include <string>

namespace zeltra {

// The play list operations a command line uses.
class CommandLineList {
public:
    virtual ~CommandLineList() = default;
    // Loads a ".ZXL" or ".ZPL" list file, errors not ignored; does not play it.
    virtual void ListLoad(const std::string& file) = 0;
    virtual void ListClear() = 0;
    virtual void ListAdd(const std::string& file) = 0;
    virtual void ListPlay(size_t index) = 0;
};

class WindowCommandTarget final : public CommandTarget {
public:
    WindowCommandTarget(PlayController& controller, PlayFlags& flags, RequestTimer& playStartTimer,
                        OptionPagesContext& pages, CommandLineList& list)
        : controller_(controller), flags_(flags), playStartTimer_(playStartTimer), pages_(pages),
          list_(list) {}

    void EnablePlayTimer() override { playStartTimer_.Enable(); }
    void RequestStop() override { zeltra::RequestStop(flags_); }
    void SetBgaBox(bool ticked) override { SetBox(1, ticked); }
    void SetWavBox(bool ticked) override { SetBox(0, ticked); }
    void SetQuitAfterPlay(bool on) override { controller_.QuitAfterPlay = on; }
    void ListLoad(const std::string& file) override { list_.ListLoad(file); }
    void ListClear() override { list_.ListClear(); }
    void ListAdd(const std::string& file) override { list_.ListAdd(file); }
    void ListPlay(size_t index) override { list_.ListPlay(index); }
    void Calibrate() override {
        if (pages_.calibrate)
            pages_.calibrate();
    }

private:
    void SetBox(int element, bool ticked) {
        if (QCheckBox* box = pages_.displayBoxes[static_cast<size_t>(element)])
            SetCheckValue(box, ticked ? 1 : 0);
    }

    PlayController& controller_;
    PlayFlags& flags_;
    RequestTimer& playStartTimer_;
    OptionPagesContext& pages_;
    CommandLineList& list_;
};

} // namespace zeltra
