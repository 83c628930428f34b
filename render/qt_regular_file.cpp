/*
 * Hands the descriptor of a checked regular file to Qt, for reading or picture decoding.
 */
#include "render/qt_regular_file.h"

#include "base/regular_file.h"

#include <QImageReader>

namespace zeltra {

bool OpenRegularQFile(QFile& file, const std::string& path) {
    FileDescriptor fd = OpenRegularFile(path);
    if (!fd || !file.open(fd.get(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return false;
    // The QFile now closes the descriptor, so fd must let go, but only after open succeeded.
    fd.release();
    return true;
}

QImage ReadImageFile(const std::string& path, const char* format) {
    QFile file;
    if (!OpenRegularQFile(file, path))
        return {};
    QImageReader reader(&file, format);
    return reader.read();
}

} // namespace zeltra
