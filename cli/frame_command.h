#pragma once

#include <string>
#include <vector>

namespace zeltra::cli {

// zeltra-cli frame CHART --at POS [--size WxH | --fit WxH] [--rect FILE] [--hispeed H] [--speed S]
//                  [--user] [--demo] [--vline]
//                  [--modes hidden,sudden,stealth,reverse,accel,nazo] OUT.png
int RunFrame(const std::vector<std::string>& args);

// A file shipped with the program: FindShipped beside the tool.
std::string ShippedFile(const std::string& name);

} // namespace zeltra::cli
