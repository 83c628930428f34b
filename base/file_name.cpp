/*
 * Splits a path at its last separator of either kind, so the two results joined give the input
 * back: "a/b\c.wav" becomes "a/b\" and "c.wav".
 */
#include "base/file_name.h"

namespace zeltra {

std::string FileNameOf(std::string_view path) {
    const size_t separator = path.find_last_of("\\/");
    return std::string(separator == std::string_view::npos ? path : path.substr(separator + 1));
}

std::string FolderOf(std::string_view path) {
    const size_t separator = path.find_last_of("\\/");
    return separator == std::string_view::npos ? std::string()
                                               : std::string(path.substr(0, separator + 1));
}

} // namespace zeltra
