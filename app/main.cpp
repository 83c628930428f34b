// zeltra: the player window. `zeltra CHART` opens the window and plays the chart.

#include "app/application.h"
#include "app/quit_signals.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zeltra"));
    zeltra::Application app;
    app.settingsFile = zeltra::SettingsFilePath();
    zeltra::CloseOnQuitSignals([&app] { app.mainWindow->close(); });
    const QStringList args = QApplication::arguments();
    app.Start(args.size() > 1 ? args.at(1).toStdString() : std::string());
    return QApplication::exec();
}
