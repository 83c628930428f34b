#pragma once
// Drives Qt's own file dialogs from a test: acts on a dialog as soon as it shows, and closes any
// message box it raises instead, so that nothing waits for an answer.

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace zeltra::test {

// Runs `act` on the file dialog as soon as it is on screen. A message box the dialog raises
// instead of closing (a question, a "not found") is a failure and is closed.
inline void WhenDialogShows(std::function<void(QFileDialog&)> act) {
    QTimer::singleShot(0, [act] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QFileDialog*>(widget);
            if (!dialog || !dialog->isVisible())
                continue;
            QTimer::singleShot(0, [] {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                        ADD_FAILURE() << "the dialog asked: " << box->text().toStdString();
                        box->reject();
                    }
            });
            act(*dialog);
            return;
        }
        WhenDialogShows(act);
    });
}

// As the OK button does: QFileDialog hides its accept, QDialog's reaches it.
inline void Accept(QFileDialog& dialog) {
    static_cast<QDialog&>(dialog).accept();
}

// Types `text` into the name box and presses OK; a dialog that stays open is cancelled.
inline void Choose(QFileDialog& dialog, const QString& text) {
    dialog.selectFile(text);
    Accept(dialog);
    if (dialog.isVisible())
        dialog.reject();
}

} // namespace zeltra::test
