#include "chart/chart_loader.h"
#include "fuzz/fuzz_input_file.h"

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
    for (int32_t k = 0; k < chart->ObjectCount; ++k)
        if (chart->Objects[k].Value < 0 || chart->Objects[k].Value > 255)
            __builtin_trap();
    return 0;
}
