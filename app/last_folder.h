#pragma once
// LastFolder: the folder of the chart last opened. The file dialogs start there, since the next
// chart is usually picked beside the last one, and the settings file keeps it across runs.
// Plain C++, no Qt.

#include <string>
#include <utility>

namespace zeltra {

class LastFolder final {
public:
    // A chart was loaded for play or chosen in a dialog; an empty path changes nothing.
    void ChartOpened(const std::string& chartPath);

    // The folder as the settings file holds it; empty until a chart is opened or one is loaded.
    const std::string& Folder() const { return folder_; }
    void SetFolder(std::string folder) { folder_ = std::move(folder); }

    // Where a dialog starts: the folder while it still exists, else the current directory.
    std::string StartFolder() const;

private:
    std::string folder_;
};

} // namespace zeltra
