#include "chart/bms_text.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text =
        zeltra::PrepareChartText(std::string_view(reinterpret_cast<const char*>(data), size));
    // Every line ends in CR LF and nothing follows the last one.
    if (text.size() < 2 || text.compare(text.size() - 2, 2, "\r\n") != 0)
        __builtin_trap();
    return 0;
}
