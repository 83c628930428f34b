#pragma once
// Picture1: the window-size buttons L and M, the auto-hide box, and the title picture with the
// debug box behind it at the same place; a double-click on either shows the other.

#include "app/debug_box.h"
#include "app/song_info_view.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QWidget>

#include <functional>

namespace zeltra {

class TitlePanel final : public QWidget {
public:
    explicit TitlePanel(QWidget* parent);

    QRadioButton* windowSizeButtons[2] = {};
    QCheckBox* autoHideBox = nullptr;
    SongInfoView* songInfo = nullptr;
    DebugBox* debugBox = nullptr;

    // The title picture in front (true), or the debug box.
    void ShowTitlePicture(bool shown);
    bool TitlePictureShown() const { return !songInfo->isHidden(); }

    std::function<void(int index)> onWindowSize;
    std::function<void(bool on)> onAutoHide;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // A double-click on the title picture uncovers the debug box.
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace zeltra
