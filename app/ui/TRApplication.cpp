#include "TRApplication.h"

#include <QDesktopServices>

#include "DataFolders.h"

TRApplication::TRApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName("Trevasse");
    setOrganizationName("Norvane Software");
    setDesktopFileName("trevasse");
}

QUrl TRApplication::helpURL() {
    const auto page = ResourcesFolder() / "Help" / "index.html";
    return QUrl::fromLocalFile(QString::fromStdString(page.string()));
}

void TRApplication::showHelp() { QDesktopServices::openUrl(helpURL()); }
