#pragma once
// Settings page 0 (optionFrames (0)): which resources a load reads (WAV, BGA), which sounds a play
// makes (background, key, recorded), the sleep length of the play loop and the window size
// presets. Display check boxes displayBoxes (0), (1), (4), (5) and (6) live here.

#include <QFrame>

#include <array>

class QComboBox;
class QLabel;

namespace zeltra {

struct OptionPagesContext;

class LoadPlayPage final : public QFrame {
public:
    explicit LoadPlayPage(OptionPagesContext& context, QWidget* parent = nullptr);

    // Shows the option fields in the controls without running their handlers.
    void Load();
    // captionLabel (2): "x" at first; the display puts the drawing area's size there.
    void SetSizeCaption(const QString& text);
    // sizeCombo names a drawing area of this size without resizing it: as its factor of 256
    // ("2x", selecting that entry when the list has it) when the area is square, with no text
    // when it is not.
    void ShowSize(int width, int height);

    QComboBox* sleepCombo() const { return sleepCombo_; }
    QComboBox* sizeCombo() const { return sizeCombo_; }
    QLabel* captionLabel(int index) const;

private:
    void CreateWidgets();
    void ConnectWidgets();
    void SaveSleep();
    void SizeChanged();

    OptionPagesContext& context_;
    QComboBox* sleepCombo_ = nullptr;
    QComboBox* sizeCombo_ = nullptr;
    // By element: captionLabel (0), (2), (4) and (6) live here.
    std::array<QLabel*, 7> captionLabels_{};
};

} // namespace zeltra
