#pragma once
// Settings page 1 (frSet (1), "NOTE DISPLAY"): what the playfield draws, the Rect file, the
// hi-speed and the note modifiers. Display check boxes chkSet (2), (3) and (7) to (10) live here;
// (7) to (10) only mean something where notes are drawn and are disabled without them.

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
    // Replaces cmbRect's list by the Rect files found; its text (the Rect option) stays.
    void SetRectItems(const QStringList& names);

    QComboBox* cmbRect() const { return cmbRect_; }
    QComboBox* cmbHispeed() const { return cmbHispeed_; }
    QCheckBox* chkUPSet(int index) const { return chkUPSet_[index]; }
    QLabel* lblCap(int index) const;

private:
    void CreateWidgets();
    void ConnectWidgets();
    void SaveRect();
    void SaveHispeed();
    void SaveNoteModifiers();

    OptionPagesContext& context_;
    QComboBox* cmbRect_ = nullptr;
    QComboBox* cmbHispeed_ = nullptr;
    // Hidden, Sudden, Stealth, Reverse, Accel, Nazo.
    std::array<QCheckBox*, 6> chkUPSet_{};
    QLabel* lblCap1_ = nullptr;
    QLabel* lblCap3_ = nullptr;
};

} // namespace zeltra
