/*
 * Loads a chart's header picture through the chart folder's file finder, and works out where a
 * picture goes in a box.
 */
#include "app/header_picture.h"

#include "chart/file_lookup.h"

#include <filesystem>

namespace zeltra {

QImage ReadHeaderPicture(const std::string& chartPath, const std::string& name, QSize most) {
    if (name.empty() || chartPath.empty())
        return {};
    ChartFileFinder finder(std::filesystem::path(chartPath).parent_path());
    const auto file = finder.Find(name);
    if (!file)
        return {};
    QImage picture(QString::fromStdString(file->string()));
    if (picture.isNull())
        return {};
    // One side over the limit is enough: 800x600 with a limit of 400x400 becomes 400x300.
    if (most.isValid() && (picture.width() > most.width() || picture.height() > most.height()))
        picture = picture.scaled(most, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return picture.convertToFormat(QImage::Format_RGB32);
}

// Unlike the reading above, this also enlarges. A 200x100 picture in a 100x100 box becomes 100x50,
// placed 25 down.
QRect FittedRect(QSize picture, const QRect& box) {
    if (picture.isEmpty() || box.isEmpty())
        return {};
    const QSize fitted = picture.scaled(box.size(), Qt::KeepAspectRatio);
    return QRect(box.left() + (box.width() - fitted.width()) / 2,
                 box.top() + (box.height() - fitted.height()) / 2, fitted.width(), fitted.height());
}

} // namespace zeltra
