#pragma once
// A file of the program's own that it could not read at start (cut short, garbage): before the
// program starts afresh and writes a new one over it, the old one is moved aside as "NAME.bad",
// so that nothing the user had in it is lost.

#include "base/log_service.h"

#include <filesystem>
#include <string>

namespace zeltra {

// Renames `path` to "NAME.bad", or to "NAME.bad.2", "NAME.bad.3" ... when that is taken: an
// earlier one is never overwritten. Logs "  Err: NAME could not be read (`reason`); kept as
// PATH.bad". The program then finds no file under the name, as on a first run. False, with a log
// line saying so, when it could not be moved; a missing name or one that is no regular file is
// left alone and logs nothing.
bool KeepUnreadableFile(const std::filesystem::path& path, const std::string& reason, Log& log);

} // namespace zeltra
