#pragma once
// Settings page 1 (optionFrames (1), "NOTE DISPLAY"): what the playfield draws, the Rect file, the
// hi-speed and the note modifiers. Display check boxes displayBoxes (2), (3) and (7) to (10) live
// here; (7) to (10) only mean something where notes are drawn and are disabled without them.

#include <QFrame>
#include <QStringList>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;

namespace zeltra {

struct OptionPagesContext;

class NoteDisplayPage final : public QFrame {
public:
    explicit NoteDisplayPage(OptionPagesContext& context, QWidget* parent = nullptr);

    // Shows the option fields in the controls without running their handlers.
    void Load();
    // Replaces rectCombo's list by the Rect files found; its text (the Rect option) stays.
    void SetRectItems(const QStringList& names);

    QComboBox* rectCombo() const { return rectCombo_; }
    QComboBox* hiSpeedCombo() const { return hiSpeedCombo_; }
    QCheckBox* noteModifierBox(int index) const { return noteModifierBoxes_[index]; }
    QLabel* captionLabel(int index) const;

private:
    void CreateWidgets();
    void ConnectWidgets();
    void SaveRect();
    void SaveHispeed();
    void SaveNoteModifiers();

    OptionPagesContext& context_;
    QComboBox* rectCombo_ = nullptr;
    QComboBox* hiSpeedCombo_ = nullptr;
    // Hidden, Sudden, Stealth, Reverse, Accel, Nazo.
    std::array<QCheckBox*, 6> noteModifierBoxes_{};
    QLabel* captionLabel1_ = nullptr;
    QLabel* captionLabel3_ = nullptr;
};

} // namespace zeltra
