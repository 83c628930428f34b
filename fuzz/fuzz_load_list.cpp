// A list file is whatever lies under its name: any bytes must load without a crash, keep only
// whole entries, and what loads must write back to the same bytes' meaning.

#include "playlist/list_file.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zeltra;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const ListFileRead read = ParseListFile(bytes);
    if (read.entries.size() > size / kMinEntrySize)
        std::abort();
    // What loaded saves and loads again to as many whole entries.
    const ListFileRead again = ParseListFile(EncodeListFile(read.entries));
    if (!again.complete || again.entries.size() != read.entries.size())
        std::abort();
    return 0;
}
