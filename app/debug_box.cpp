#include "app/debug_box.h"

#include <QFontDatabase>
#include <QScrollBar>
#include <QTextCursor>

namespace zeltra {

namespace {

// "Small Fonts" at 6 points where the system has it, else the smallest readable fixed font.
QFont DebugFont() {
    if (QFontDatabase::families().contains(QStringLiteral("Small Fonts")))
        return QFont(QStringLiteral("Small Fonts"), 6);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(7);
    return font;
}

} // namespace

DebugBox::DebugBox(QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setFont(DebugFont());
    setFrameStyle(QFrame::NoFrame);
    // A long session would grow without end: the oldest lines go first.
    setMaximumBlockCount(20000);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, QColor(0, 0, 128));
    colours.setColor(QPalette::Text, Qt::white);
    setPalette(colours);
}

void DebugBox::AppendLine(const std::string& line) {
    // At the end, whatever is selected; the user's selection is left alone.
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    if (!document()->isEmpty())
        end.insertBlock();
    end.insertText(QString::fromStdString(line));
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    if (isVisible())
        viewport()->repaint();
}

void DebugBox::ReplaceText(const std::string& text) {
    QString replaced = QString::fromStdString(text);
    replaced.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // The lines that follow start on a line of their own.
    if (replaced.endsWith(QLatin1Char('\n')))
        replaced.chop(1);
    setPlainText(replaced);
}

void DebugBox::mouseDoubleClickEvent(QMouseEvent* event) {
    QPlainTextEdit::mouseDoubleClickEvent(event);
    if (onDoubleClick)
        onDoubleClick();
}

} // namespace zeltra
