#include "chart/chart_loader.h"
#include "chart/timing_definitions.h"
#include "fuzz/fuzz_input_file.h"

#include <cmath>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zeltra;
    static auto chart = std::make_unique<Chart>();
    Log log;
    NullChartResources devices;
    ChartLoadContext context{*chart, log, devices};
    LoadChart(context, fuzz::WriteInput(data, size));
    // Invariants every caller relies on.
    if (chart->ObjectCount > kObjectCapacity ||
        chart->KeySoundChangeCount > kKeySoundChangeCapacity)
        __builtin_trap();
    for (int32_t k = 0; k < chart->ObjectCount; ++k) {
        const ChartObject& object = chart->Objects[k];
        // Tempo changes and stops name #BPMxx / #STOPxx indexes, and only defined ones stay.
        const bool indexed =
            object.Channel == kChannelExtendedTempo || object.Channel == kChannelStop;
        if (object.Value < 0 || object.Value >= (indexed ? kTimingSlotCount : 256))
            __builtin_trap();
        if (!TimingObjectIsValid(object, chart->Timing))
            __builtin_trap();
        if (!std::isfinite(object.Position) ||
            (k > 0 && object.Position < chart->Objects[k - 1].Position))
            __builtin_trap();
    }
    return 0;
}
