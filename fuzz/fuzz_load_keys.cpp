// The key file is whatever lies under its name: any bytes must load without a crash, and load
// exactly the lanes their first 512 bytes name.

#include "config/key_config_file.h"
#include "fuzz/fuzz_input_file.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zeltra;
    KeyTable table;
    // A regular file always loads; the defaults are only for a missing one.
    if (!LoadKeyConfig(fuzz::WriteInput(data, size), table))
        std::abort();
    for (size_t k = 0; k < table.size(); ++k) {
        int16_t expected = 0;
        if (2 * k + 1 < size) {
            const auto value = static_cast<int16_t>(data[2 * k] | (data[2 * k + 1] << 8));
            expected = IsKeyLane(value) ? value : 0;
        }
        if (table[k] != expected)
            std::abort();
    }
    return 0;
}
