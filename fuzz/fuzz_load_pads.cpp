// The controller bindings' file is whatever lies under its name: any bytes must load without a
// crash, and what loads must write out as a file that loads back to itself, without problems.

#include "fuzz/fuzz_input_file.h"
#include "input/pad_bindings_file.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zeltra;
    const PadBindingsLoad loaded = LoadPadBindings(fuzz::WriteInput(data, size));
    const std::string text = PadBindingsText(loaded.bindings);
    const PadBindingsLoad again = ParsePadBindings(text);
    if (!again.problems.empty() || PadBindingsText(again.bindings) != text)
        std::abort();
    return 0;
}
