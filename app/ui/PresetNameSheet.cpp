#include "PresetNameSheet.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "UiText.h"

PresetNameSheet::PresetNameSheet(QWidget* parent, const QString& proposed,
                                 std::function<PresetNameCheck(const std::string&)> check)
    : QDialog(parent), m_Name(new QLineEdit(proposed, this)), m_Check(std::move(check)) {
    setWindowTitle(Text("PresetNameTitle"));
    setWindowModality(Qt::WindowModal);
    auto* column = new QVBoxLayout(this);
    column->addWidget(new QLabel(Text("PresetNameLabel"), this));
    column->addWidget(m_Name);
    m_Name->setMinimumWidth(280);
    m_Name->selectAll();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_OK = buttons->button(QDialogButtonBox::Ok);
    m_OK->setText(Text("OKButton"));
    buttons->button(QDialogButtonBox::Cancel)->setText(Text("CancelButton"));
    column->addWidget(buttons);
    m_OK->setEnabled(!proposed.isEmpty());
    connect(m_Name, &QLineEdit::textChanged, this, [this](const QString& text) { m_OK->setEnabled(!text.isEmpty()); });
    connect(buttons, &QDialogButtonBox::accepted, this, &PresetNameSheet::okAction);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

QString PresetNameSheet::presetName() const { return m_Name->text(); }

void PresetNameSheet::refuse(const char* titleKey, const char* messageKey) {
    QMessageBox box(QMessageBox::Warning, Text("PresetNameTitle"), Text(titleKey), QMessageBox::Ok, this);
    if (messageKey != nullptr) box.setInformativeText(Text(messageKey));
    box.button(QMessageBox::Ok)->setText(Text("OKButton"));
    box.exec();
    m_Name->setFocus();
}

void PresetNameSheet::okAction() {
    const QString name = presetName();
    switch (m_Check(name.toStdString())) {
        case PresetNameCheck::Empty: refuse("InputPresetNameMessage", nullptr); return;
        case PresetNameCheck::Invalid: refuse("InvalidPresetNameTitle", "InvalidPresetNameMessage"); return;
        case PresetNameCheck::Default: refuse("OverwriteDefaultTitle", "OverwriteDefaultMessage"); return;
        case PresetNameCheck::Replaces: {
            QMessageBox box(QMessageBox::Question, Text("PresetNameTitle"), Text("OverwriteTitle", {name}),
                            QMessageBox::Cancel, this);
            box.setInformativeText(Text("OverwriteMessage"));
            box.button(QMessageBox::Cancel)->setText(Text("CancelButton"));
            QPushButton* replace = box.addButton(Text("ReplaceButton"), QMessageBox::AcceptRole);
            box.setDefaultButton(QMessageBox::Cancel);
            box.exec();
            if (box.clickedButton() == replace)
                accept();
            else
                reject();  // abandons the new preset
            return;
        }
        case PresetNameCheck::Accepted: accept(); return;
    }
}
