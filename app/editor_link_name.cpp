#include "app/editor_link_name.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace zeltra {

QString EditorLinkSocketName() {
    QString folder = QDir::tempPath();
    // The runtime folder keeps other users from even seeing the socket; use it only when it
    // really is private.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    struct stat info {};
    if (!runtime.isEmpty() && runtime.startsWith('/') && ::stat(runtime.constData(), &info) == 0 &&
        S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 077) == 0)
        folder = QFile::decodeName(runtime);
    return folder + QLatin1Char('/') + QLatin1String(kEditorLinkService) + QLatin1Char('-') +
           QLatin1String(kEditorLinkTopic) + QLatin1Char('-') + QString::number(::getuid());
}

} // namespace zeltra
