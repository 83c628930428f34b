#pragma once
// The page selector picSetBox: three option buttons pageButton (0) to (2) that choose which
// settings frame optionFrames of the main window is shown.

#include <QWidget>

#include <array>

class QRadioButton;

namespace zeltra {

struct OptionPagesContext;

class PageSelector final : public QWidget {
public:
    // `frames` are optionFrames (0) to (2); the one of the window's SettingPage is shown at once.
    PageSelector(OptionPagesContext& context, const std::array<QWidget*, 3>& frames,
                 QWidget* parent = nullptr);

    // Selects the page and runs the click handler, as a click on pageButton (index) does.
    void SelectPage(int index);
    // Shows the selected page from SettingPage, without the click's refocus.
    void Load();

    QRadioButton* pageButton(int index) const { return pageButtons_[index]; }

private:
    void CreateWidgets();
    void ConnectWidgets();
    void ShowFrame(int index);
    void Clicked(int index);

    OptionPagesContext& context_;
    std::array<QWidget*, 3> frames_;
    std::array<QRadioButton*, 3> pageButtons_{};
};

} // namespace zeltra
