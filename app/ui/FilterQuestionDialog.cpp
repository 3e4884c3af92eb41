#include "FilterQuestionDialog.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>

#include "UiText.h"

// Asks in a modal message box over the window, with Continue as the default button, a Stop button
// and a check box to not ask again.
FilterAnswer FilterQuestionDialog::askAboutFilters(const std::string& path) {
    QMessageBox box(m_Parent);
    box.setIcon(QMessageBox::Question);
    box.setWindowTitle(Text("FilterTitle"));
    box.setText(Text("FilterMessage", {QString::fromStdString(path)}));
    QPushButton* goOn = box.addButton(Text("ContinueButton"), QMessageBox::AcceptRole);
    box.addButton(Text("StopButton"), QMessageBox::RejectRole);
    box.setDefaultButton(goOn);
    auto* remember = new QCheckBox(Text("DontAskAgain"), &box);
    box.setCheckBox(remember);
    box.exec();
    // Any outcome other than Continue counts as cancel. The second field is the check box; the
    // third is left empty.
    return {box.clickedButton() != goOn, remember->isChecked(), {}};
}
