/*
 * Lists the unsaved files in a modal warning and turns the button pressed into the caller's
 * answer.
 */
#include "app/save_failure_box.h"

#include <QMessageBox>

namespace zeltra {

bool SaveFailureBox::AskRetry(const std::vector<std::string>& files) {
    QString names;
    for (const std::string& file : files)
        names += QStringLiteral("    ") + QString::fromStdString(file) + QLatin1Char('\n');
    // If the string resource is missing, the bare "%1" still shows the file names.
    const QString text =
        QString::fromStdString(LoadResString(kSaveFailedText, language_).value_or("%1")).arg(names);
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Zeltrix"), text,
                    QMessageBox::Retry | QMessageBox::Discard);
    box.setDefaultButton(QMessageBox::Retry);
    // Esc counts as Discard, so the answer is false.
    box.setEscapeButton(QMessageBox::Discard);
    return box.exec() == QMessageBox::Retry;
}

} // namespace zeltra
