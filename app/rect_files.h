#pragma once
// The Rect files the main window's selector lists. Each is listed by its path relative to the
// folder it was found under ("wide.zxr", "skins/wide.zxr"), the name that the Rect option holds
// and FindShipped turns back into the file; a bare name, as older settings files hold it, still
// names a file in the program's folder. Plain C++, no Qt.

#include "app/data_folder.h"

#include <filesystem>
#include <string>
#include <vector>

namespace zeltra {

// Every Rect file in `folders` and their sub-folders, in search order, each once, by the
// shortest name under which FindShipped(name, folders) reads that very file. A file that no
// name reaches (one of the same name lies in an earlier folder) is left out.
std::vector<std::string> RectFileNames(const std::vector<std::filesystem::path>& folders);

} // namespace zeltra
