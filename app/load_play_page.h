#pragma once
// Settings page 0 (frSet (0)): which resources a load reads (WAV, BGA), which sounds a play
// makes (background, key, recorded), the sleep length of the play loop and the window size
// presets. Display check boxes chkSet (0), (1), (4), (5) and (6) live here.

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
    // lblCap (2): "x" at first; the display puts the drawing area's size there.
    void SetSizeCaption(const QString& text);
    // cmbSize names a drawing area of this size without resizing it: as its factor of 256
    // ("2x", selecting that entry when the list has it) when the area is square, with no text
    // when it is not.
    void ShowSize(int width, int height);

    QComboBox* cmbSleep() const { return cmbSleep_; }
    QComboBox* cmbSize() const { return cmbSize_; }
    QLabel* lblCap(int index) const;

private:
    void CreateWidgets();
    void ConnectWidgets();
    void SaveSleep();
    void SizeChanged();

    OptionPagesContext& context_;
    QComboBox* cmbSleep_ = nullptr;
    QComboBox* cmbSize_ = nullptr;
    // By element: lblCap (0), (2), (4) and (6) live here.
    std::array<QLabel*, 7> lblCap_{};
};

} // namespace zeltra
