// trevasse: the desktop program. One runs per display and settings folder:
// a second launch there hands the files named on its command line to the
// running one and ends.
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>

#include "DataFolders.h"
#include "MainWindow.h"
#include "PresetsFolder.h"
#include "SettingsController.h"
#include "SingleInstance.h"
#include "TRApplication.h"
#include "UiText.h"

int main(int argc, char** argv) {
    TRApplication app(argc, argv);
    app.setWindowIcon(QIcon(QString::fromStdString((ResourcesFolder() / "Icons" / "trevasse.png").string())));
    QStringList files;
    for (const QString& argument : app.arguments().mid(1))
        if (!argument.startsWith('-')) files << QFileInfo(argument).absoluteFilePath();

    SingleInstance instance(SingleInstance::SessionKey(QStringLiteral("trevasse")));
    if (instance.sendToRunning(files)) return 0;
    instance.listen();

    // Start-up order: the user's presets folder, then the window with the
    // state the last session left (task list, preferences, parameter set).
    const auto presets = PreparePresetsFolder(UserPresetsFolder(), BundledPresetsFolder());
    if (!presets) QMessageBox::critical(nullptr, Text("ErrorTitle"), Text("CantCopyPresetsMessage"));
    MainWindow window;
    SettingsController settings(window, UserDefaultsFile(), presets.value_or(std::filesystem::path()),
                                BundledPresetsFolder());
    QObject::connect(&instance, &SingleInstance::filesReceived, &window, [&window](const QStringList& paths) {
        window.takeFiles(paths, MainWindow::Route::Launch);
        window.raise();
        window.activateWindow();
    });
    window.show();
    settings.restoreWindows();
    if (!files.isEmpty()) window.takeFiles(files, MainWindow::Route::Launch);
    return app.exec();
}
