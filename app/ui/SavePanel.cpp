#include "SavePanel.h"

#include <QFileDialog>

QString AskSavePath(QWidget* parent, const QString& title, const QString& proposed, const QString& filter,
                    const QString& extension) {
    QFileDialog panel(parent, title, proposed, filter);
    panel.setAcceptMode(QFileDialog::AcceptSave);
    panel.setFileMode(QFileDialog::AnyFile);
    // Added before the panel asks about replacing a file, so it asks about
    // the file that will be written.
    panel.setDefaultSuffix(extension);
    if (panel.exec() != QDialog::Accepted) return {};
    const QStringList chosen = panel.selectedFiles();
    return chosen.isEmpty() ? QString() : chosen.first();
}
