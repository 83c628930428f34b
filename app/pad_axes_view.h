#pragma once
// picPads: the plugged pads' axes as they move, one bar each, so that the user sees a
// turntable or a stick is read before binding it.

#include "app/string_table.h"
#include "input/pad_capture.h"

#include <QWidget>

#include <vector>

namespace zeltra {

class PadAxesView final : public QWidget {
public:
    PadAxesView(UiLanguage language, QWidget* parent);

    void SetPads(const std::vector<PadState>& pads);
    const std::vector<PadState>& Pads() const { return pads_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<PadState> pads_;
    QString noPadText_;
};

} // namespace zeltra
