#include "app/numeric_entry_filter.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace zeltra {

namespace {

// Whether the key press may reach the text: no character (a cursor or editing key), a digit,
// ".", backspace, or a focus move.
bool Passes(const QKeyEvent& event) {
    // Tab moves the focus, and Delete never was a typed character.
    if (event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab ||
        event.key() == Qt::Key_Delete)
        return true;
    const QString text = event.text();
    if (text.isEmpty())
        return true;
    if (text.size() != 1)
        return false;
    const QChar c = text.front();
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') ||
           c == QChar(8);
}

} // namespace

void NumericEntryFilter::InstallOn(QComboBox* combo) {
    auto* filter = new NumericEntryFilter(combo);
    combo->installEventFilter(filter);
    // An input method would commit text without key presses.
    combo->setAttribute(Qt::WA_InputMethodEnabled, false);
    if (QLineEdit* edit = combo->lineEdit()) {
        edit->installEventFilter(filter);
        edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    }
}

bool NumericEntryFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && !Passes(*static_cast<QKeyEvent*>(event)))
        return true;
    return QObject::eventFilter(watched, event);
}

} // namespace zeltra
