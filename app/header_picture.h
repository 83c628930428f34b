#pragma once
// The pictures a chart's header names (#STAGEFILE, #BANNER), read from the chart's folder as its
// other files are found: "\" or "/" between folders, case ignored. Any thread: QImage only.

#include <QImage>
#include <QSize>

#include <string>

namespace zeltra {

// The picture `name` beside the chart file `chartPath`, scaled down (never up) to fit `most`
// with its proportions kept when `most` is valid; a null image when the name is empty, the file is
// missing or does not decode.
QImage ReadHeaderPicture(const std::string& chartPath, const std::string& name,
                         QSize most = QSize());

// `picture` scaled to fit `box` with its proportions kept, centred in it.
QRect FittedRect(QSize picture, const QRect& box);

} // namespace zeltra
