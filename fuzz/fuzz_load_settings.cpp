// The settings file is the user's to edit: any bytes must read into settings without a crash,
// and whatever else the file holds, the values the settings write must read back as written.

#include "chart/text_decode.h"
#include "config/ini_file.h"
#include "config/settings_values.h"

#include <cstdint>
#include <string_view>

namespace {

// Every written value, as a fresh file holds it. The Rect name is left out: a name cut to the
// file's 127 bytes may come back decoded differently.
std::string Written(zeltra::SettingsValues values) {
    values.Options.Rect.clear();
    zeltra::IniFile ini;
    zeltra::WriteSettings(values, ini);
    return ini.Text();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zeltra;
    IniFile ini(std::string_view(reinterpret_cast<const char*>(data), size));
    const SettingsValues loaded = ReadSettings(ini);
    if (!IsValidUtf8(loaded.Options.Rect))
        __builtin_trap();
    WriteSettings(loaded, ini);
    const SettingsValues again = ReadSettings(IniFile(ini.Text()));
    if (Written(again) != Written(loaded))
        __builtin_trap();
    return 0;
}
