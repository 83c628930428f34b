#pragma once
// The files the program writes as it ends: the key file, the settings and the default list. A
// write that fails keeps the old file; the user is told which files, while the program can still
// write them again (once some space is free, say), and decides when to give up. Plain C++.

#include <functional>
#include <string>
#include <vector>

namespace zeltra {

struct ExitSave {
    std::string file;            // its path, as the user is shown it
    std::function<bool()> write; // logs its own lines; false when the file was not written
};

// What the user is asked when files could not be saved. The window shows a message box; tests
// answer from a script.
class SaveFailureNotice {
public:
    virtual ~SaveFailureNotice() = default;
    // `files`: those not written. True: write them again; false: end without them.
    virtual bool AskRetry(const std::vector<std::string>& files) = 0;
};

// Runs every write once, then the failed ones again for as long as `notice` asks (never without
// one). Returns the files that stayed unwritten.
std::vector<std::string> RunExitSaves(const std::vector<ExitSave>& saves,
                                      SaveFailureNotice* notice);

} // namespace zeltra
