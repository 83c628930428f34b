/*
 * Feeds arbitrary bytes to loadBMS as a chart file, ignoring what it returns.
 */
#include "chart/chart_summary_reader.h"
#include "fuzz/fuzz_input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zeltra::ChartSummary entry;
    zeltra::loadBMS(zeltra::fuzz::WriteInput(data, size), entry);
    return 0;
}
