// trevasse: the desktop program. One runs per user: a second launch hands
// the files named on its command line to the running one and ends.
#include <QFileInfo>
#include <QMessageBox>

#include "DataFolders.h"
#include "MainWindow.h"
#include "Preset.h"
#include "SingleInstance.h"
#include "TRApplication.h"
#include "UiText.h"

namespace {

// The built-in preset until the parameters window keeps the set; an empty
// set (every value brought into range) when it cannot be read.
ParameterSet DefaultParameters() {
    auto preset = ReadPresetFile(BundledPresetsFolder() / "default.plist");
    if (!preset) return {};
    checkParams(preset->parameters);
    return preset->parameters;
}

}  // namespace

int main(int argc, char** argv) {
    TRApplication app(argc, argv);
    QStringList files;
    for (const QString& argument : app.arguments().mid(1))
        if (!argument.startsWith('-')) files << QFileInfo(argument).absoluteFilePath();

    SingleInstance instance(QStringLiteral("trevasse"));
    if (instance.sendToRunning(files)) return 0;
    instance.listen();

    MainWindow window;
    window.setParameters(DefaultParameters());
    QObject::connect(&instance, &SingleInstance::filesReceived, &window, [&window](const QStringList& paths) {
        window.takeFiles(paths, MainWindow::Route::Launch);
        window.raise();
        window.activateWindow();
    });
    window.show();
    if (!files.isEmpty()) window.takeFiles(files, MainWindow::Route::Launch);
    return app.exec();
}
