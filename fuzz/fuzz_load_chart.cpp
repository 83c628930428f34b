#include "chart/chart_loader.h"
#include "chart/timing_definitions.h"

#include <array>
#include <cmath>
#include <memory>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zeltra;
    static auto chart = std::make_unique<Chart>();
    Log log;
    NullChartResources devices;
    ChartLoadContext context{*chart, log, devices};
    // Random branches and the options that skip sounds and pictures: the same input always
    // takes the same ones, and different inputs reach different ones.
    context.options.Random = RandomChoice::Fixed(static_cast<int32_t>(size % 3) + 1);
    context.options.NoWAV = size / 3 % 2 == 1;
    context.options.NoBGA = size / 6 % 2 == 1;
    // Read from memory, as a chart in a small folder whose files its sound and picture names may
    // find.
    static const std::string path = ZELTRA_FUZZ_CHART_FOLDER "/fuzz.bms";
    LoadChartBytes(context, path, std::string_view(reinterpret_cast<const char*>(data), size));
    // Invariants every caller relies on.
    if (chart->SlotCount != kHexSlotCount && chart->SlotCount != kSlotCount)
        __builtin_trap();
    std::array<int32_t, 2> notes{};
    for (int32_t k = 0; k < chart->ObjectCount(); ++k) {
        const ChartObject& object = chart->Objects[k];
        // Tempo changes and stops name #BPMxx / #STOPxx indexes, and only defined ones stay.
        const bool indexed =
            object.Channel == kChannelExtendedTempo || object.Channel == kChannelStop;
        if (object.Value < 0 || object.Value >= (indexed ? kTimingSlotCount : chart->SlotCount))
            __builtin_trap();
        if (IsNoteChannel(object.Channel))
            ++notes[static_cast<size_t>(SideOfChannel(object.Channel) - 1)];
        if (!TimingObjectIsValid(object, chart->Timing))
            __builtin_trap();
        if (!std::isfinite(object.Position) ||
            (k > 0 && object.Position < chart->Objects[k - 1].Position))
            __builtin_trap();
    }
    // Every note is counted once; long-note ends are not notes.
    if (chart->header.Player != 3 && notes != chart->TotalNotes)
        __builtin_trap();
    return 0;
}
