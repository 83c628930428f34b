/*
 * Builds three option buttons in a row and keeps exactly the frame of the chosen index visible. A
 * click and SelectPage both end in Clicked, which calls RefocusIfPlaying, stores the index in the
 * window's SettingPage and switches the frames. Load runs the other way, from the stored
 * SettingPage to the button and its frame, and leaves both alone when the stored value is outside
 * 0 to 2.
 */
#include "app/page_selector.h"

#include "app/option_pages_context.h"

#include <QRadioButton>

namespace zeltra {

namespace {

constexpr int kButtonWidth = 64;
constexpr int kButtonHeight = 16;

} // namespace

PageSelector::PageSelector(OptionPagesContext& context, const std::array<QWidget*, 3>& frames,
                           QWidget* parent)
    : QWidget(parent), context_(context), frames_(frames) {
    CreateWidgets();
    ConnectWidgets();
    // Last, because Load checks one of the buttons that CreateWidgets made.
    Load();
}

void PageSelector::CreateWidgets() {
    setObjectName(QStringLiteral("picSetBox"));
    resize(196, 20);
    const char* const captions[] = {"Setting", "NoteSet", "Other"};
    for (int i = 0; i < 3; ++i) {
        auto* button = new QRadioButton(QString::fromLatin1(captions[i]), this);
        button->setObjectName(ControlName("optSelSet", i));
        button->setProperty("tag", 20 + i);
        button->setGeometry(i * kButtonWidth, 0, kButtonWidth, kButtonHeight);
        pageButtons_[i] = button;
    }
}

void PageSelector::ConnectWidgets() {
    // clicked, not toggled: a click on the page already shown must still hand the focus back.
    for (int i = 0; i < 3; ++i)
        connect(pageButtons_[i], &QRadioButton::clicked, this, [this, i] { Clicked(i); });
}

void PageSelector::SelectPage(int index) {
    if (index < 0 || index > 2)
        return;
    // setChecked emits toggled but not clicked, so the handler is called by hand.
    pageButtons_[index]->setChecked(true);
    Clicked(index);
}

void PageSelector::Load() {
    const int page = context_.window.SettingPage;
    if (page < 0 || page > 2)
        return;
    pageButtons_[page]->setChecked(true);
    ShowFrame(page);
}

void PageSelector::Clicked(int index) {
    RefocusIfPlaying(context_);
    context_.window.SettingPage = static_cast<int16_t>(index);
    ShowFrame(index);
}

void PageSelector::ShowFrame(int index) {
    for (int i = 0; i < 3; ++i) {
        // A null frame is skipped, so a page may lack one.
        if (frames_[i])
            frames_[i]->setVisible(i == index);
    }
}

} // namespace zeltra
