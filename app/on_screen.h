#pragma once
// Where a restored window may stand: a place saved on a screen that is gone (or a file edited
// by hand) must not leave the window where the user cannot reach it.

#include <QList>
#include <QPoint>
#include <QRect>

namespace zeltra {

// The frame position for a window whose frame would be `frame`, given the screens' available
// areas: `frame`'s own when a screen shows its whole top strip (where the title bar is) and
// enough of its width to grab; otherwise moved, as little as it takes, into the screen nearest
// to its centre, its top left corner first when the window is larger than that screen.
QPoint FramePositionOnScreen(const QRect& frame, const QList<QRect>& screens);

} // namespace zeltra
