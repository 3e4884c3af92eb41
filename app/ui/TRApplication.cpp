#include "TRApplication.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMessageBox>

#include "DataFolders.h"
#include "UiText.h"

TRApplication::TRApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName("Trevasse");
    setOrganizationName("Norvane Software");
    setDesktopFileName("trevasse");
}

QUrl TRApplication::helpURL() {
    const auto page = ResourcesFolder() / "Help" / "index.html";
    return QUrl::fromLocalFile(QString::fromStdString(page.string()));
}

bool TRApplication::openHelp(const QUrl& page, const UrlOpener& open, QWidget* parent) {
    const QString path = page.toLocalFile();
    const bool present = QFileInfo(path).isFile();
    if (present && open(page)) return true;
    // The launcher may be missing on a bare desktop; the page itself is
    // still there to open by hand, so its path can be selected and copied.
    QMessageBox box(QMessageBox::Information, Text("HelpCommand"),
                    Text(present ? "HelpNotOpenedTitle" : "HelpMissingTitle"), QMessageBox::Ok, parent);
    box.setInformativeText(Text(present ? "HelpNotOpenedMessage" : "HelpMissingMessage", {path}));
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    box.button(QMessageBox::Ok)->setText(Text("OKButton"));
    box.exec();
    return false;
}

void TRApplication::showHelp() { openHelp(helpURL(), &QDesktopServices::openUrl, activeWindow()); }
