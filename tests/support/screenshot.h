#pragma once
// Pictures a test made, kept for a person to look at: written to the folder ZELTRA_SCREENSHOTS
// names, and nowhere when it is unset.

#include <QDir>
#include <QImage>
#include <QString>

namespace zeltra::test {

inline void KeepScreenshot(const QImage& picture, const char* name) {
    const QString folder = qEnvironmentVariable("ZELTRA_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    picture.save(QDir(folder).filePath(QString::fromLatin1(name) + ".png"));
}

} // namespace zeltra::test
