#pragma once
// Qt's readers on files opened by OpenRegularFile, so that a pipe or a device under a picture's
// name is refused at once instead of holding the thread; the QFile takes over the checked
// descriptor, so the name cannot change in between.

#include <QFile>
#include <QImage>

#include <string>

namespace zeltra {

// Opens `file` read-only on the regular file at `path`; false (and `file` closed) otherwise.
bool OpenRegularQFile(QFile& file, const std::string& path);

// The picture in the regular file at `path`, decoded as `format` or, without one, by its
// content; a null image when there is none.
QImage ReadImageFile(const std::string& path, const char* format = nullptr);

} // namespace zeltra
